// The LV2 plug-in's entry points: the framework's LV2 wrapper, with every parameter's value reported to the
// host on the notify port wherever the wrapper reports none.
//
// The wrapper sends a patch:Set for a parameter only when the processor reports a change, and answers no
// patch:Get. A host that builds its controls from patch:Set (jalv, Ardour) then shows the declared defaults
// or zeros instead of the sound the instance plays. This layer exports lv2_descriptor itself (the wrapper's
// unit is compiled with its entry points named velmor_juce_lv2_descriptor and velmor_juce_lv2ui_descriptor),
// forwards every call to the wrapper, and after the wrapper's run appends to the notify sequence one
// patch:Set per parameter to report:
// - all of them at the first run, and at the first run after a state restore (a preset load is one: a
//   program preset restores the Program property, the wrapper then sets the program);
// - those a patch:Get on the control port asks for: its patch:property, or all without one.
// The reports carry the values the processor holds after the wrapper's run has applied the host's own
// patch:Set of that cycle, so a report never takes back what the host set. They have the form of the
// wrapper's own: patch:property an atom:URID of PLUGIN_URI:PARAMETER_ID, patch:value an atom:Float in the
// parameter's own units. What does not fit the host's buffer is reported in the next run.
//
// The handle a host holds is this layer's; the editor, which reaches the wrapper's instance through the
// host's instance-access feature, is given the wrapper's handle instead (lv2ui_descriptor).
#include "LastMadeProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses", "-Wcast-align", "-Wsign-conversion")
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

extern "C" const LV2_Descriptor* velmor_juce_lv2_descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* velmor_juce_lv2ui_descriptor (uint32_t index);

namespace
{
// The wrapper's extension data that takes no instance handle: what its LV2 helper asks for to write the
// bundle's description.
constexpr const char* kTurtleRecall = "https://lv2-extensions.juce.com/turtle_recall";

// One patch:Set event as the forge writes it: the event's time and atom header, the object's id and type, two
// properties (key, context, value atom header) with a URID and a float body, each padded to 8 bytes.
constexpr uint32_t kReportBytes =
    sizeof (LV2_Atom_Event) + sizeof (LV2_Atom_Object_Body) + 2 * (sizeof (LV2_Atom_Property_Body) + 8);
static_assert (kReportBytes == 72);

const LV2_Descriptor& wrapper()
{
    return *velmor_juce_lv2_descriptor (0);
}

template <typename Data>
Data featureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return static_cast<Data> ((*f)->data);
    return nullptr;
}

class ValueReports
{
public:
    // The wrapper's instance, made by the wrapper, and the processor it holds.
    ValueReports (LV2_Handle wrapperInstance, juce::AudioProcessor& processor, const LV2_URID_Map& map)
        : inner (wrapperInstance)
    {
        const auto urid = [&map] (const char* uri) { return map.map (map.handle, uri); };
        lv2_atom_forge_init (&forge, const_cast<LV2_URID_Map*> (&map));
        sequenceType = urid (LV2_ATOM__Sequence);
        objectType = urid (LV2_ATOM__Object);
        uridType = urid (LV2_ATOM__URID);
        patchGet = urid (LV2_PATCH__Get);
        patchSet = urid (LV2_PATCH__Set);
        patchSubject = urid (LV2_PATCH__subject);
        patchProperty = urid (LV2_PATCH__property);
        patchValue = urid (LV2_PATCH__value);
        pluginUrid = urid (JucePlugin_LV2URI);

        for (auto* parameter : processor.getParameters())
        {
            const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter);
            if (withId == nullptr)
                continue;
            const auto uri = juce::String (JucePlugin_LV2URI) + ":" + juce::URL::addEscapeChars (withId->paramID, true);
            reported.push_back (
                { parameter, dynamic_cast<const juce::RangedAudioParameter*> (parameter), urid (uri.toRawUTF8()) });
        }
        byProperty.reserve (reported.size());
        for (size_t i = 0; i < reported.size(); ++i)
            byProperty.emplace_back (reported[i].property, i);
        std::sort (byProperty.begin(), byProperty.end());
        pending.assign (reported.size(), 0);

        // The audio ports come first, then the control and the notify sequence (the order the description
        // gives their lv2:index in).
        const auto audioPorts =
            (uint32_t) (processor.getTotalNumInputChannels() + processor.getTotalNumOutputChannels());
        controlPort = audioPorts;
        notifyPort = audioPorts + 1;
    }

    LV2_Handle wrapperInstance() const { return inner; }

    void connect (uint32_t port, void* data)
    {
        if (port == controlPort)
            control = static_cast<const LV2_Atom_Sequence*> (data);
        else if (port == notifyPort)
            notify = static_cast<LV2_Atom_Sequence*> (data);
        wrapper().connect_port (inner, port, data);
    }

    // Reports every value at the next run (after the instance is made and after a state restore).
    void reportAllAtNextRun() { reportAll.store (true, std::memory_order_release); }

    void run (uint32_t frames)
    {
        // The wrapper rewrites the notify port's header: what the host gave is read before.
        const uint32_t capacity = notify != nullptr ? notify->atom.size : 0;
        takeRequests();
        wrapper().run (inner, frames);
        if (reportAll.exchange (false, std::memory_order_acq_rel))
            std::fill (pending.begin(), pending.end(), (char) 1);
        appendReports (capacity);
    }

private:
    struct Reported
    {
        const juce::AudioProcessorParameter* parameter;
        const juce::RangedAudioParameter* ranged;
        LV2_URID property;
    };

    // The patch:Get objects on the control port: each asks for its property's value, or for all.
    void takeRequests()
    {
        if (control == nullptr || control->atom.type != sequenceType)
            return;
        for (const auto* event = lv2_atom_sequence_begin (&control->body);
             ! lv2_atom_sequence_is_end (&control->body, control->atom.size, event);
             event = lv2_atom_sequence_next (event))
        {
            if (event->body.type != objectType)
                continue;
            const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
            if (object->body.otype != patchGet)
                continue;
            const LV2_Atom* subject = nullptr;
            const LV2_Atom* property = nullptr;
            lv2_atom_object_get (object, patchSubject, &subject, patchProperty, &property, 0);
            if (subject != nullptr
                && (subject->type != uridType || reinterpret_cast<const LV2_Atom_URID*> (subject)->body != pluginUrid))
                continue;
            if (property == nullptr)
                std::fill (pending.begin(), pending.end(), (char) 1);
            else if (property->type == uridType)
            {
                const auto urid = reinterpret_cast<const LV2_Atom_URID*> (property)->body;
                const auto found =
                    std::lower_bound (byProperty.begin(), byProperty.end(), std::make_pair (urid, (size_t) 0));
                if (found != byProperty.end() && found->first == urid)
                    pending[found->second] = 1;
            }
        }
    }

    // The time of the sequence's last event: the reports follow it, keeping the events in time order.
    int64_t lastEventTime() const
    {
        int64_t time = 0;
        for (const auto* event = lv2_atom_sequence_begin (&notify->body);
             ! lv2_atom_sequence_is_end (&notify->body, notify->atom.size, event);
             event = lv2_atom_sequence_next (event))
            time = std::max (time, event->time.frames);
        return time;
    }

    void appendReports (uint32_t capacity)
    {
        if (notify == nullptr || notify->atom.type != sequenceType
            || std::find (pending.begin(), pending.end(), (char) 1) == pending.end())
            return;
        const uint32_t used = (uint32_t) sizeof (LV2_Atom) + notify->atom.size;
        if (used >= capacity)
            return;
        const auto time = lastEventTime();
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (notify) + used, capacity - used);
        for (size_t i = 0; i < reported.size(); ++i)
        {
            if (pending[i] == 0)
                continue;
            if (capacity - used - forge.offset < kReportBytes)
                break; // the rest at the next run
            const auto start = forge.offset;
            if (! appendReport (reported[i], time))
            {
                forge.offset = start;
                break;
            }
            pending[i] = 0;
        }
        notify->atom.size += forge.offset;
    }

    bool appendReport (const Reported& r, int64_t time)
    {
        const float value =
            r.ranged != nullptr ? r.ranged->convertFrom0to1 (r.ranged->getValue()) : r.parameter->getValue();
        LV2_Atom_Forge_Frame frame;
        bool written = lv2_atom_forge_frame_time (&forge, time) != 0;
        written = written && lv2_atom_forge_object (&forge, &frame, 0, patchSet) != 0;
        if (! written)
            return false;
        written = lv2_atom_forge_key (&forge, patchProperty) != 0 && lv2_atom_forge_urid (&forge, r.property) != 0
            && lv2_atom_forge_key (&forge, patchValue) != 0 && lv2_atom_forge_float (&forge, value) != 0;
        lv2_atom_forge_pop (&forge, &frame);
        return written;
    }

    LV2_Handle inner;
    std::vector<Reported> reported;
    std::vector<std::pair<LV2_URID, size_t>> byProperty; // sorted by URID
    std::vector<char> pending;                           // the audio thread's: 1 = to report
    std::atomic<bool> reportAll { true };

    uint32_t controlPort = 0, notifyPort = 0;
    const LV2_Atom_Sequence* control = nullptr;
    LV2_Atom_Sequence* notify = nullptr;
    LV2_Atom_Forge forge {};
    LV2_URID sequenceType = 0, objectType = 0, uridType = 0, patchGet = 0, patchSet = 0, patchSubject = 0,
             patchProperty = 0, patchValue = 0, pluginUrid = 0;
};

ValueReports& reports (LV2_Handle handle)
{
    return *static_cast<ValueReports*> (handle);
}

LV2_Handle instantiate (const LV2_Descriptor*, double rate, const char* bundle, const LV2_Feature* const* features)
{
    const auto* map = featureData<const LV2_URID_Map*> (features, LV2_URID__map);
    if (map == nullptr)
        return nullptr;
    forgetLastMadeProcessor();
    LV2_Handle inner = wrapper().instantiate (&wrapper(), rate, bundle, features);
    auto* processor = lastMadeProcessor();
    forgetLastMadeProcessor();
    if (inner == nullptr)
        return nullptr;
    if (processor == nullptr)
    {
        wrapper().cleanup (inner);
        return nullptr;
    }
    return new ValueReports (inner, *processor, *map);
}

const LV2_State_Interface* wrapperState()
{
    return static_cast<const LV2_State_Interface*> (wrapper().extension_data (LV2_STATE__interface));
}

LV2_State_Status save (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t flags,
                       const LV2_Feature* const* features)
{
    return wrapperState()->save (reports (handle).wrapperInstance(), store, state, flags, features);
}

LV2_State_Status restore (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                          uint32_t flags, const LV2_Feature* const* features)
{
    auto& instance = reports (handle);
    const auto status = wrapperState()->restore (instance.wrapperInstance(), retrieve, state, flags, features);
    instance.reportAllAtNextRun();
    return status;
}

const void* extensionData (const char* uri)
{
    static const LV2_State_Interface state { save, restore };
    if (std::strcmp (uri, LV2_STATE__interface) == 0)
        return wrapperState() != nullptr ? &state : nullptr;
    if (std::strcmp (uri, kTurtleRecall) == 0)
        return wrapper().extension_data (uri);
    return nullptr;
}

// The editor's instantiate: the host's instance-access feature names this layer's handle; the wrapper's
// editor is given the wrapper's.
LV2UI_Handle instantiateEditor (const LV2UI_Descriptor*, const char* pluginUri, const char* bundle,
                                LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                                const LV2_Feature* const* features)
{
    const auto* editor = velmor_juce_lv2ui_descriptor (0);
    std::vector<LV2_Feature> given;
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
    {
        given.push_back (**f);
        if (std::strcmp ((*f)->URI, LV2_INSTANCE_ACCESS_URI) == 0 && (*f)->data != nullptr)
            given.back().data = reports ((*f)->data).wrapperInstance();
    }
    std::vector<const LV2_Feature*> list;
    for (const auto& f : given)
        list.push_back (&f);
    list.push_back (nullptr);
    return editor->instantiate (editor, pluginUri, bundle, write, controller, widget, list.data());
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    if (index != 0)
        return nullptr;
    static const LV2_Descriptor descriptor {
        wrapper().URI,
        instantiate,
        [] (LV2_Handle handle, uint32_t port, void* data) { reports (handle).connect (port, data); },
        [] (LV2_Handle handle) { wrapper().activate (reports (handle).wrapperInstance()); },
        [] (LV2_Handle handle, uint32_t frames) { reports (handle).run (frames); },
        [] (LV2_Handle handle) { wrapper().deactivate (reports (handle).wrapperInstance()); },
        [] (LV2_Handle handle)
        {
            auto* instance = &reports (handle);
            wrapper().cleanup (instance->wrapperInstance());
            delete instance;
        },
        extensionData
    };
    return &descriptor;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    const auto* editor = velmor_juce_lv2ui_descriptor (index);
    if (editor == nullptr)
        return nullptr;
    static const LV2UI_Descriptor descriptor { editor->URI, instantiateEditor, editor->cleanup, editor->port_event,
                                               editor->extension_data };
    return &descriptor;
}
