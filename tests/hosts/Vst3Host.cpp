/*
 * Implements the host-side objects a VST3 plug-in calls back into, and drives one plug-in instance
 * through its life: it is created from a factory, initialised with the shared host application,
 * connected, started, fed note events, rendered block by block, and saved and restored.
 * HostApplication, MemoryStream and EventList all answer queryInterface through one helper, which
 * hands out the object itself for FUnknown or for the object's own interface id. Vst3Instance
 * holds references to the component, processor, controller and both connection points, and the
 * destructor releases every one that was set. start prepares the processor and the process
 * context, and render then advances that context.
 */
#include "Vst3Host.h"

#include <algorithm>
#include <cstring>

namespace hosttest
{
namespace
{
// Interface ids are compared byte for byte over the whole TUID.
bool sameId (const TUID a, const TUID b)
{
    return std::memcmp (a, b, sizeof (TUID)) == 0;
}

// The object adds a reference before handing itself out, so the caller's later release balances
// it; any other id yields null and kNoInterface.
template <typename Interface>
tresult answer (Interface* self, const TUID asked, const TUID own, void** obj)
{
    if (sameId (asked, FUnknown_iid) || sameId (asked, own))
    {
        self->addRef();
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

// A non-null result carries the reference that queryInterface added, so the caller must release
// it. A null object or a refused id gives null.
template <typename Interface>
Interface* query (FUnknown* object, const TUID iid)
{
    void* result = nullptr;
    if (object != nullptr && object->queryInterface (iid, &result) == kResultOk)
        return static_cast<Interface*> (result);
    return nullptr;
}
} // namespace

// One host application for the whole process, created on first use; every instance initialises
// with this same object.
HostApplication& hostApplication()
{
    static HostApplication host;
    return host;
}

tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** obj)
{
    return answer (this, iid, Vst::IHostApplication_iid, obj);
}

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    // The array includes its terminating zero, so std::end copies the terminator as well.
    const wchar_t text[] = L"VELMOR smoke host";
    std::copy (std::begin (text), std::end (text), name);
    return kResultOk;
}

// Refuses every request, so a plug-in gets no messages or attribute lists from this host.
tresult PLUGIN_API HostApplication::createInstance (TUID, TUID, void** obj)
{
    *obj = nullptr;
    return kResultFalse;
}

tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** obj)
{
    return answer (this, iid, IBStream_iid, obj);
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Bytes left after the position; this is negative when a seek has gone past the end.
    const auto available = static_cast<int64> (data.size()) - position;
    // Clamped between zero and what is left. With 100 bytes, position 90 and a request of 32,
    // count is 10. A position past the end gives 0, still with kResultOk.
    const auto count = static_cast<int32> (std::max<int64> (0, std::min<int64> (numBytes, available)));
    if (count > 0)
        std::memcpy (buffer, data.data() + position, static_cast<size_t> (count));
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;
    // A write past the end grows the buffer; resize zero-fills any gap left by a seek beyond the
    // end.
    const auto end = static_cast<size_t> (position) + static_cast<size_t> (numBytes);
    if (end > data.size())
        data.resize (end);
    std::memcpy (data.data() + position, buffer, static_cast<size_t> (numBytes));
    position += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // kIBSeekSet and any unknown mode take pos as an absolute position.
    int64 target = pos;
    if (mode == kIBSeekCur)
        target += position;
    else if (mode == kIBSeekEnd)
        target += static_cast<int64> (data.size());
    // A negative target is refused and the position stays. A target beyond the end is accepted.
    if (target < 0)
        return kResultFalse;
    position = target;
    if (result != nullptr)
        *result = position;
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}

tresult PLUGIN_API EventList::queryInterface (const TUID iid, void** obj)
{
    return answer (this, iid, Vst::IEventList_iid, obj);
}

tresult PLUGIN_API EventList::getEvent (int32 index, Vst::Event& e)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    e = events[static_cast<size_t> (index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent (Vst::Event& e)
{
    // Events are copied in; render clears them after each block.
    events.push_back (e);
    return kResultOk;
}

Vst3Instance::Vst3Instance (IPluginFactory* factory, const TUID componentId)
{
    void* object = nullptr;
    // Each early return leaves the later members null; isComplete reports that, and the destructor
    // releases only what was set.
    if (factory == nullptr || factory->createInstance (componentId, Vst::IComponent_iid, &object) != kResultOk)
        return;
    component = static_cast<Vst::IComponent*> (object);
    if (component->initialize (&hostApplication()) != kResultOk)
        return;
    // The processor is a second reference on the component object, released on its own in the
    // destructor.
    processor = query<Vst::IAudioProcessor> (component, Vst::IAudioProcessor_iid);

    TUID controllerId;
    if (component->getControllerClassId (controllerId) != kResultOk
        || factory->createInstance (controllerId, Vst::IEditController_iid, &object) != kResultOk)
        return;
    controller = static_cast<Vst::IEditController*> (object);
    controller->initialize (&hostApplication());

    componentPoint = query<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    controllerPoint = query<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);
    // The points are connected in both directions only when both sides offer a connection point.
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    // As a host does after creating an instance: the controller learns the component's state.
    learnComponentState();
}

Vst3Instance::~Vst3Instance()
{
    // started is set only by start, so processing is switched off only when it was switched on.
    if (started)
    {
        processor->setProcessing (false);
        component->setActive (false);
    }
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }
    // The connection points are released before either object is terminated.
    for (auto* point : { componentPoint, controllerPoint })
        if (point != nullptr)
            point->release();
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
    if (processor != nullptr)
        processor->release();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

std::vector<Vst::ParameterInfo> Vst3Instance::synthParameters()
{
    std::vector<Vst::ParameterInfo> parameters;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};
        // Hidden MIDI controller parameters fail the kCanAutomate test, so they are dropped along
        // with bypass and program change.
        if (controller->getParameterInfo (i, info) == kResultOk && (info.flags & Vst::ParameterInfo::kCanAutomate) != 0
            && (info.flags & (Vst::ParameterInfo::kIsBypass | Vst::ParameterInfo::kIsProgramChange)) == 0)
            parameters.push_back (info);
    }
    return parameters;
}

std::vector<double> Vst3Instance::values (const std::vector<Vst::ParameterInfo>& parameters)
{
    std::vector<double> result;
    for (const auto& info : parameters)
        result.push_back (controller->getParamNormalized (info.id));
    return result;
}

void Vst3Instance::learnComponentState()
{
    MemoryStream state;
    if (component->getState (&state) == kResultOk)
    {
        // getState leaves the position at the end; without rewinding, the controller would read
        // nothing.
        state.rewind();
        controller->setComponentState (&state);
    }
}

void Vst3Instance::start()
{
    // The fields are processMode, symbolicSampleSize, maxSamplesPerBlock and sampleRate, in that
    // order.
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, sampleRate };
    processor->setupProcessing (setup);
    // Only bus 0 of the audio outputs and bus 0 of the event inputs are switched on.
    component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
    component->activateBus (Vst::kEvent, Vst::kInput, 0, true);
    component->setActive (true);
    processor->setProcessing (true);
    started = true;

    context.sampleRate = sampleRate;
    context.tempo = 120.0;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    // No playing flag is set, so the transport stands still while the musical position still
    // advances.
    context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid
        | Vst::ProcessContext::kProjectTimeMusicValid;
}

void Vst3Instance::noteOn (int pitch, float velocity, int offset)
{
    Vst::Event e {};
    e.sampleOffset = offset;
    e.type = Vst::Event::kNoteOnEvent;
    e.noteOn.pitch = static_cast<int16> (pitch);
    e.noteOn.velocity = velocity;
    // -1 means the note has no id, so a note-off can only match its note by pitch.
    e.noteOn.noteId = -1;
    events.addEvent (e);
}

void Vst3Instance::noteOff (int pitch, int offset)
{
    Vst::Event e {};
    e.sampleOffset = offset;
    e.type = Vst::Event::kNoteOffEvent;
    e.noteOff.pitch = static_cast<int16> (pitch);
    e.noteOff.noteId = -1;
    events.addEvent (e);
}

std::vector<float> Vst3Instance::render (int blocks)
{
    std::vector<float> out;
    std::vector<float> left (blockSize), right (blockSize);
    Vst::Sample32* channels[2] = { left.data(), right.data() };
    Vst::AudioBusBuffers output;
    output.numChannels = 2;
    output.channelBuffers32 = channels;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = blockSize;
    data.numOutputs = 1;
    data.outputs = &output;
    // The same event list goes with every block. Events queued before render reach only the first
    // block, because the list is cleared after each process call.
    data.inputEvents = &events;
    data.processContext = &context;

    for (int b = 0; b < blocks; ++b)
    {
        processor->process (data);
        events.clear();
        // The output is laid out block by block, 256 left samples then 256 right ones, so 2 blocks
        // give 1024 floats.
        out.insert (out.end(), left.begin(), left.end());
        out.insert (out.end(), right.begin(), right.end());
        context.projectTimeSamples += blockSize;
        // At 120 BPM there are two quarter notes per second, so each block adds 256 / 48000 × 2 ≈
        // 0.0107 quarter notes.
        context.projectTimeMusic += blockSize / sampleRate * 2.0; // quarter notes at 120 BPM
    }
    return out;
}

std::vector<char> Vst3Instance::saveState()
{
    MemoryStream stream;
    // A refused getState yields an empty vector.
    if (component->getState (&stream) != kResultOk)
        return {};
    return stream.bytes();
}

bool Vst3Instance::restoreState (const std::vector<char>& state)
{
    // The stream starts at position 0 over a copy of the given bytes.
    MemoryStream stream (state);
    if (component->setState (&stream) != kResultOk)
        return false;
    // The controller reads its values from the component it is connected to; what it returns is its base
    // class's answer, not whether that worked.
    stream.rewind();
    controller->setComponentState (&stream);
    return true;
}
} // namespace hosttest
