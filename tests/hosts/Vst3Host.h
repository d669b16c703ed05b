// A minimal VST3 host: the host-side objects a plug-in talks to, and one plug-in instance (component and
// edit controller, connected) driven as a host drives it.
#pragma once

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <vector>

namespace hosttest
{
using namespace Steinberg;

using GetFactoryProc = IPluginFactory*(PLUGIN_API*) ();
using ModuleInitProc = bool (*)();

// Host objects live as long as the host; their reference counts are kept but never free them.
class HostApplication : public Vst::IHostApplication
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override { return --refs; }
    tresult PLUGIN_API getName (Vst::String128 name) override;
    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override;

private:
    uint32 refs = 1;
};

// A growable memory stream, as a host keeps a plug-in's state in a project.
class MemoryStream : public IBStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> bytes) : data (std::move (bytes)) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override { return --refs; }
    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell (int64* pos) override;

    const std::vector<char>& bytes() const { return data; }
    void rewind() { position = 0; }

private:
    std::vector<char> data;
    int64 position = 0;
    uint32 refs = 1;
};

// The events of one block.
class EventList : public Vst::IEventList
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override { return --refs; }
    int32 PLUGIN_API getEventCount() override { return static_cast<int32> (events.size()); }
    tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override;
    tresult PLUGIN_API addEvent (Vst::Event& e) override;

    void clear() { events.clear(); }

private:
    std::vector<Vst::Event> events;
    uint32 refs = 1;
};

class Vst3Instance
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    // Creates the component of class componentId, its edit controller, and connects the two.
    Vst3Instance (IPluginFactory* factory, const TUID componentId);
    ~Vst3Instance();
    Vst3Instance (const Vst3Instance&) = delete;
    Vst3Instance& operator= (const Vst3Instance&) = delete;

    bool isComplete() const { return component != nullptr && processor != nullptr && controller != nullptr; }

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;

    // The plug-in's own parameters: the automatable ones the controller lists, without the wrapper's bypass and
    // program change.
    std::vector<Vst::ParameterInfo> synthParameters();
    std::vector<double> values (const std::vector<Vst::ParameterInfo>& parameters);
    void learnComponentState(); // the controller takes its values from the component

    void start(); // processing set-up, buses on, active, processing
    // Delivered with the next block, `offset` samples into it.
    void noteOn (int pitch, float velocity, int offset = 0);
    void noteOff (int pitch, int offset = 0);
    std::vector<float> render (int blocks); // left and right of each block, one after the other

    std::vector<char> saveState();                      // IComponent::getState
    bool restoreState (const std::vector<char>& state); // IComponent::setState, then the controller learns it

private:
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    EventList events;
    Vst::ProcessContext context {};
    bool started = false;
};

HostApplication& hostApplication();
} // namespace hosttest
