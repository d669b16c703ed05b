#pragma once
// Our own small LV2 host on lilv: the built plug-in found on LV2_PATH, a URID map, instances with their
// audio, control and notify ports, patch:Set and patch:Get sent in, and the patch:Set reports read out.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lv2host
{
// The URIs a host maps for its plug-ins, numbered from 1 in the order they are first asked for.
class UridMap
{
public:
    UridMap();
    UridMap (const UridMap&) = delete;
    UridMap& operator= (const UridMap&) = delete;

    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid);

    LV2_URID_Map* mapFeature() { return &mapData; }
    LV2_URID_Unmap* unmapFeature() { return &unmapData; }

private:
    std::mutex lock;
    std::vector<std::unique_ptr<std::string>> uris;
    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
};

// One patch:Set the plug-in sent on its notify port: the property it names and the value, with the types of
// their atoms.
struct Report
{
    std::string property;
    LV2_URID propertyType = 0;
    LV2_URID valueType = 0;
    float value = 0.0f;
};

// The lilv world of LV2_PATH and the plug-in of `uri` in it.
class World
{
public:
    explicit World (const std::string& uri);
    ~World();
    World (const World&) = delete;
    World& operator= (const World&) = delete;

    LilvWorld* world() const { return lilvWorld; }
    const LilvPlugin* plugin() const { return lilvPlugin; }
    UridMap& urids() { return map; }

    // The plug-in's patch:writable properties, as its description lists them.
    std::vector<std::string> writableProperties() const;
    // The presets of the plug-in's bundle: each preset's URI and label.
    std::vector<std::pair<std::string, std::string>> presets() const;

private:
    LilvWorld* lilvWorld = nullptr;
    const LilvPlugin* lilvPlugin = nullptr;
    UridMap map;
};

// One instance of the plug-in, run in blocks of `blockSize` frames at 48 kHz, every port connected: audio
// outputs, control inputs at their defaults, the control sequence with what the host queued since the last
// run, and the notify sequence of `notifyBytes` bytes.
class Instance
{
public:
    explicit Instance (World& world, uint32_t notifyBytes = 65536);
    ~Instance();
    Instance (const Instance&) = delete;
    Instance& operator= (const Instance&) = delete;

    bool isLoaded() const { return instance != nullptr; }
    // The handle a host hands the plug-in's editor with the instance-access feature.
    void* handle() const { return instance != nullptr ? lilv_instance_get_handle (instance) : nullptr; }

    // Queues a patch:Set of `property` to `value` (an atom:Float), or a patch:Get of `property` (of all
    // properties without one), for the next run.
    void set (const std::string& property, float value);
    void get (const std::optional<std::string>& property);

    // Runs one block; returns the patch:Set events the plug-in wrote to its notify port in that block.
    std::vector<Report> run() { return process(), reports(); }
    // The same in two steps: the plug-in's run alone, then what it wrote.
    void process();
    std::vector<Report> reports();
    // Whether the last run left the notify port holding a well-formed sequence within the room it was given,
    // its events in time order inside the block.
    bool notifyWasWellFormed() const { return wellFormed; }
    // The room the host gives the notify port from the next run on (at most the `notifyBytes` it was made with).
    void giveNotifyRoom (uint32_t bytes) { notifyRoom = bytes < notifyCapacity ? bytes : notifyCapacity; }

    // The instance's state as a host saves it, and a state (a saved one or a preset) put into it.
    LilvState* save();
    void restore (const LilvState* state);

private:
    void resetControl();

    World& world;
    LilvInstance* instance = nullptr;
    uint32_t blockSize = 256;
    std::vector<std::vector<float>> audio;
    std::vector<float> controls;
    std::vector<uint64_t> controlBuffer, notifyBuffer; // 8-byte aligned atom buffers
    uint32_t notifyCapacity, notifyRoom;
    bool wellFormed = true;
    LV2_URID sequenceType = 0, chunkType = 0;
    std::string stateFolder;
};
} // namespace lv2host
