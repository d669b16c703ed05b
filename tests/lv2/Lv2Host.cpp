// Our own small LV2 host on lilv: world, URID map, instances, and the patch messages in and out.
#include "Lv2Host.h"

#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace lv2host
{
namespace
{
// The sample rate every instance is created at.
constexpr double kRate = 48000.0;
// Bytes of the host's atom input buffer; the buffers are vectors of 64-bit words (bytes / 8) so
// that atoms start 8-byte aligned.
constexpr uint32_t kControlBytes = 16384;

// Owns one LilvNode and frees it when it goes out of scope; copying is deleted so a node is never
// freed twice.
struct Node
{
    explicit Node (LilvNode* n) : node (n) {}
    ~Node() { lilv_node_free (node); }
    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;
    LilvNode* node;
};
} // namespace

// Both callback structs carry this object's address as their handle, so the map and unmap features
// stay valid only while this object lives at that address.
UridMap::UridMap()
{
    mapData.handle = this;
    mapData.map = [] (LV2_URID_Map_Handle handle, const char* uri)
    { return static_cast<UridMap*> (handle)->map (uri); };
    unmapData.handle = this;
    unmapData.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID urid)
    { return static_cast<UridMap*> (handle)->unmap (urid); };
}

// A URID is the URI's index plus one, so 0 is never handed out: the first new URI maps to 1, the
// next to 2, and the first again to 1. The search is linear, and the lock lets plug-in threads map
// URIs at the same time.
LV2_URID UridMap::map (const char* uri)
{
    const std::lock_guard<std::mutex> guard (lock);
    for (size_t i = 0; i < uris.size(); ++i)
        if (*uris[i] == uri)
            return (LV2_URID) (i + 1);
    // Each string is held through its own pointer, so the c_str() returned by unmap stays valid
    // when the vector grows.
    uris.push_back (std::make_unique<std::string> (uri));
    return (LV2_URID) uris.size();
}

const char* UridMap::unmap (LV2_URID urid)
{
    const std::lock_guard<std::mutex> guard (lock);
    // 0, or any URID never handed out, gives null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1]->c_str() : nullptr;
}

// Loads every bundle on the LV2 path; an unknown URI leaves the plug-in null, which the other
// members check before using it. The plug-in pointer belongs to the world.
World::World (const std::string& uri)
{
    lilvWorld = lilv_world_new();
    lilv_world_load_all (lilvWorld);
    const Node pluginUri (lilv_new_uri (lilvWorld, uri.c_str()));
    lilvPlugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (lilvWorld), pluginUri.node);
}

// Freeing the world also ends the plug-in pointer taken from it.
World::~World()
{
    lilv_world_free (lilvWorld);
}

// The plug-in's patch:writable values as URI strings, empty when there is no plug-in.
std::vector<std::string> World::writableProperties() const
{
    std::vector<std::string> properties;
    if (lilvPlugin == nullptr)
        return properties;
    const Node writable (lilv_new_uri (lilvWorld, LV2_PATCH__writable));
    LilvNodes* nodes = lilv_plugin_get_value (lilvPlugin, writable.node);
    LILV_FOREACH (nodes, i, nodes)
    properties.emplace_back (lilv_node_as_uri (lilv_nodes_get (nodes, i)));
    lilv_nodes_free (nodes);
    return properties;
}

// Pairs of preset URI and rdfs:label; each preset's resource is loaded first so its label can be
// read, and a preset without a label gets an empty name.
std::vector<std::pair<std::string, std::string>> World::presets() const
{
    std::vector<std::pair<std::string, std::string>> result;
    if (lilvPlugin == nullptr)
        return result;
    const Node presetClass (lilv_new_uri (lilvWorld, LV2_PRESETS__Preset));
    const Node label (lilv_new_uri (lilvWorld, LILV_NS_RDFS "label"));
    LilvNodes* presets = lilv_plugin_get_related (lilvPlugin, presetClass.node);
    LILV_FOREACH (nodes, i, presets)
    {
        const LilvNode* preset = lilv_nodes_get (presets, i);
        // Loads the preset's own description so that its label can be read.
        lilv_world_load_resource (lilvWorld, preset);
        LilvNode* name = lilv_world_get (lilvWorld, preset, label.node, nullptr);
        result.emplace_back (lilv_node_as_uri (preset), name != nullptr ? lilv_node_as_string (name) : "");
        lilv_node_free (name);
    }
    lilv_nodes_free (presets);
    return result;
}

// When the plug-in is missing or does not instantiate, `instance` stays null and process, reports,
// save and restore return early.
Instance::Instance (World& w, uint32_t notifyBytes) : world (w), notifyCapacity (notifyBytes), notifyRoom (notifyBytes)
{
    const auto* plugin = world.plugin();
    if (plugin == nullptr)
        return;
    auto& urids = world.urids();

    // Static, so the option values outlive this constructor; they give the block bounds 1 to 256
    // frames.
    static const int32_t maxBlock = 256, minBlock = 1;
    const LV2_URID intType = urids.map (LV2_ATOM__Int);
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, urids.mapFeature() };
    const LV2_Feature unmapFeature { LV2_URID__unmap, urids.unmapFeature() };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };
    instance = lilv_plugin_instantiate (plugin, kRate, features);
    if (instance == nullptr)
        return;

    const uint32_t ports = lilv_plugin_get_num_ports (plugin);
    LilvWorld* lw = world.world();
    const Node audioPort (lilv_new_uri (lw, LV2_CORE__AudioPort)),
        controlPort (lilv_new_uri (lw, LV2_CORE__ControlPort)), atomPort (lilv_new_uri (lw, LV2_ATOM__AtomPort)),
        inputPort (lilv_new_uri (lw, LV2_CORE__InputPort));
    audio.resize (ports);
    controls.assign (ports, 0.0f);
    // 16384 / 8 = 2048 words for the control sequence.
    controlBuffer.assign (kControlBytes / 8, 0);
    // The extra word keeps room for at least notifyCapacity bytes when it is not a multiple of 8:
    // 100 bytes give 13 words, 104 bytes.
    notifyBuffer.assign (notifyCapacity / 8 + 1, 0);
    for (uint32_t p = 0; p < ports; ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, p);
        if (lilv_port_is_a (plugin, port, audioPort.node))
        {
            // The port buffers hold one block; `controls` is sized once before this loop, so the
            // addresses connected here do not move.
            audio[p].assign (blockSize, 0.0f);
            lilv_instance_connect_port (instance, p, audio[p].data());
        }
        else if (lilv_port_is_a (plugin, port, controlPort.node))
        {
            LilvNode* def = nullptr;
            // A control port starts at its declared default, or 0 when there is none.
            lilv_port_get_range (plugin, port, &def, nullptr, nullptr);
            controls[p] = def != nullptr ? lilv_node_as_float (def) : 0.0f;
            lilv_node_free (def);
            lilv_instance_connect_port (instance, p, &controls[p]);
        }
        else if (lilv_port_is_a (plugin, port, atomPort.node))
            lilv_instance_connect_port (instance, p,
                                        lilv_port_is_a (plugin, port, inputPort.node) ? controlBuffer.data()
                                                                                      : notifyBuffer.data());
        else
            lilv_instance_connect_port (instance, p, nullptr);
    }
    sequenceType = urids.map (LV2_ATOM__Sequence);
    chunkType = urids.map (LV2_ATOM__Chunk);
    // The control sequence is emptied before activation, so the first run sees no events.
    resetControl();
    lilv_instance_activate (instance);
}

// The instance is deactivated before it is freed, and the folder made by save is removed, any
// error being ignored.
Instance::~Instance()
{
    if (instance != nullptr)
    {
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
    if (! stateFolder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all (stateFolder, ignored);
    }
}

// Makes the control sequence empty: its size covers only the body header (unit and pad), so no
// events follow.
void Instance::resetControl()
{
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (controlBuffer.data());
    sequence->atom.type = sequenceType;
    sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
    sequence->body.unit = 0;
    sequence->body.pad = 0;
}

namespace
{
// Appends one object event at frame 0 to the host's control sequence, written by `write` with a forge.
template <typename Write>
void appendEvent (std::vector<uint64_t>& buffer, UridMap& urids, Write&& write)
{
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (buffer.data());
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, urids.mapFeature());
    const uint32_t used = (uint32_t) sizeof (LV2_Atom) + sequence->atom.size;
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (buffer.data()) + used, buffer.size() * 8 - used);
    // Every event is stamped at frame 0, the start of the next block.
    lv2_atom_forge_frame_time (&forge, 0);
    write (forge);
    sequence->atom.size += forge.offset;
}
} // namespace

// Queues a patch:Set of `property` to a float value, which the plug-in sees on the next process().
void Instance::set (const std::string& property, float value)
{
    auto& urids = world.urids();
    appendEvent (controlBuffer, urids,
                 [&] (LV2_Atom_Forge& forge)
                 {
                     LV2_Atom_Forge_Frame frame;
                     lv2_atom_forge_object (&forge, &frame, 0, urids.map (LV2_PATCH__Set));
                     lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
                     lv2_atom_forge_urid (&forge, urids.map (property.c_str()));
                     lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
                     lv2_atom_forge_float (&forge, value);
                     lv2_atom_forge_pop (&forge, &frame);
                 });
}

// Queues a patch:Get, naming a property only when one is given.
void Instance::get (const std::optional<std::string>& property)
{
    auto& urids = world.urids();
    appendEvent (controlBuffer, urids,
                 [&] (LV2_Atom_Forge& forge)
                 {
                     LV2_Atom_Forge_Frame frame;
                     lv2_atom_forge_object (&forge, &frame, 0, urids.map (LV2_PATCH__Get));
                     if (property.has_value())
                     {
                         lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
                         lv2_atom_forge_urid (&forge, urids.map (property->c_str()));
                     }
                     lv2_atom_forge_pop (&forge, &frame);
                 });
}

// The notify port is given as an empty Chunk whose size is the room the plug-in may write; after
// the run the control sequence is emptied, so each queued event is delivered once.
void Instance::process()
{
    if (instance == nullptr)
        return;
    auto* notify = reinterpret_cast<LV2_Atom_Sequence*> (notifyBuffer.data());
    notify->atom.type = chunkType;
    notify->atom.size = notifyRoom;
    lilv_instance_run (instance, blockSize);
    resetControl();
}

// Reads what the last run wrote: the output must be a Sequence that fits in notifyRoom, or
// wellFormed turns false and nothing is reported. Only patch:Set objects become reports.
std::vector<Report> Instance::reports()
{
    std::vector<Report> reports;
    if (instance == nullptr)
        return reports;
    auto& urids = world.urids();
    const auto* notify = reinterpret_cast<const LV2_Atom_Sequence*> (notifyBuffer.data());
    wellFormed =
        notify->atom.type == urids.map (LV2_ATOM__Sequence) && sizeof (LV2_Atom) + notify->atom.size <= notifyRoom;
    if (! wellFormed)
        return reports;
    const LV2_URID object = urids.map (LV2_ATOM__Object), patchSet = urids.map (LV2_PATCH__Set),
                   patchProperty = urids.map (LV2_PATCH__property), patchValue = urids.map (LV2_PATCH__value),
                   uridType = urids.map (LV2_ATOM__URID), floatType = urids.map (LV2_ATOM__Float);
    int64_t lastTime = 0;
    for (const auto* event = lv2_atom_sequence_begin (&notify->body);
         ! lv2_atom_sequence_is_end (&notify->body, notify->atom.size, event); event = lv2_atom_sequence_next (event))
    {
        // Once false, wellFormed stays false: event times must not decrease and must fall inside
        // the block.
        wellFormed = wellFormed && event->time.frames >= lastTime && event->time.frames < (int64_t) blockSize;
        lastTime = event->time.frames;
        if (event->body.type != object)
            continue;
        const auto* body = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (body->body.otype != patchSet)
            continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get (body, patchProperty, &property, patchValue, &value, 0);
        Report report;
        // The property and value types are always kept, but their contents only for a URID
        // property and a float value, so a report of another type shows in its type fields.
        if (property != nullptr)
        {
            report.propertyType = property->type;
            if (property->type == uridType)
            {
                const char* uri = urids.unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
                report.property = uri != nullptr ? uri : "";
            }
        }
        if (value != nullptr)
        {
            report.valueType = value->type;
            if (value->type == floatType)
                report.value = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
        }
        reports.push_back (report);
    }
    return reports;
}

namespace
{
// The context portValue needs to find a port's host-side control value.
struct PortValues
{
    const LilvPlugin* plugin;
    std::vector<float>* controls;
    LV2_URID floatType;
};

// Called by lilv for each port symbol while saving; finds the port by a linear search over the
// ports and answers with its control value as a float, or null with size and type 0 for an unknown
// symbol.
const void* portValue (const char* symbol, void* userData, uint32_t* size, uint32_t* type)
{
    auto* values = static_cast<PortValues*> (userData);
    for (uint32_t p = 0; p < lilv_plugin_get_num_ports (values->plugin); ++p)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (values->plugin, p);
        if (std::strcmp (lilv_node_as_string (lilv_port_get_symbol (values->plugin, port)), symbol) == 0)
        {
            *size = sizeof (float);
            *type = values->floatType;
            return &(*values->controls)[p];
        }
    }
    *size = 0;
    *type = 0;
    return nullptr;
}
} // namespace

// Saves the instance's state, with port values from `controls`, into a new LilvState that the
// caller frees; one temporary folder per instance is made on first use and removed by the
// destructor.
LilvState* Instance::save()
{
    if (instance == nullptr)
        return nullptr;
    if (stateFolder.empty())
    {
        // Shared by all instances; together with the process id it keeps the folder names apart
        // within and across test processes.
        static int made = 0;
        const auto name = "velmor-lv2-state-" + std::to_string (getpid()) + "-" + std::to_string (++made);
        stateFolder = (std::filesystem::temp_directory_path() / name).string();
        std::filesystem::create_directories (stateFolder);
    }
    PortValues values { world.plugin(), &controls, world.urids().map (LV2_ATOM__Float) };
    return lilv_state_new_from_instance (world.plugin(), instance, world.urids().mapFeature(), nullptr,
                                         stateFolder.c_str(), stateFolder.c_str(), stateFolder.c_str(), portValue,
                                         &values, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
}

// Does nothing when either the instance or the state is null; no port-value callback is given.
void Instance::restore (const LilvState* state)
{
    if (instance != nullptr && state != nullptr)
        lilv_state_restore (state, instance, nullptr, nullptr, 0, nullptr);
}
} // namespace lv2host
