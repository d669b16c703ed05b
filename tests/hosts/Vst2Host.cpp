/*
 * Drives one VST2 instance through its AEffect entry points and a single host callback. Every
 * instance shares that callback and one time record, so the transport position advanced by render
 * is common to all instances in the process. Automation messages from any instance add to one
 * counter. An instance opens on construction, and resume sets rate and block size, then turns
 * mains on. The destructor turns mains off only if resume ran, then closes.
 */
#include "Vst2Host.h"

#include <atomic>
#include <cstring>

namespace hosttest
{
namespace
{
// Atomic, so counts from any thread that calls back are not lost.
std::atomic<int> automateCount { 0 };

VstTimeInfo& timeInfo()
{
    // Built once, on first request. The flags tell the plug-in it may read tempo, time signature
    // and PPQ position; samplePos starts at zero through value-initialisation.
    static VstTimeInfo info = []
    {
        VstTimeInfo t {};
        t.sampleRate = Vst2Instance::sampleRate;
        t.tempo = 120.0;
        t.timeSigNumerator = 4;
        t.timeSigDenominator = 4;
        t.flags = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
        return t;
    }();
    return info;
}

VstIntPtr VSTCALLBACK hostCallback (AEffect*, int opcode, int, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
        case audioMasterVersion: return kVstVersion;
        case audioMasterAutomate: ++automateCount; return 0;
        // The plug-in gets a pointer to the shared static record, which stays valid for the whole
        // process.
        case audioMasterGetTime: return reinterpret_cast<VstIntPtr> (&timeInfo());
        case audioMasterGetSampleRate: return static_cast<VstIntPtr> (Vst2Instance::sampleRate);
        case audioMasterGetBlockSize: return Vst2Instance::blockSize;
        // Writes into the buffer the plug-in passes in ptr.
        case audioMasterGetVendorString: std::strcpy (static_cast<char*> (ptr), "Orvantix tests"); return 1;
        case audioMasterGetProductString: std::strcpy (static_cast<char*> (ptr), "VELMOR smoke host"); return 1;
        case audioMasterGetVendorVersion: return 1;
        // Every other request is answered with 0.
        default: return 0;
    }
}
} // namespace

int automationMessages()
{
    return automateCount.load();
}

// A null main, or a plug-in that fails to create, leaves fx null; the tests check effect() first,
// and the destructor then does nothing.
Vst2Instance::Vst2Instance (Vst2Main main) : fx (main != nullptr ? main (hostCallback) : nullptr)
{
    if (fx != nullptr)
        dispatch (effOpen);
}

Vst2Instance::~Vst2Instance()
{
    if (fx == nullptr)
        return;
    if (resumed)
        dispatch (effMainsChanged, 0, 0);
    dispatch (effClose);
}

VstIntPtr Vst2Instance::dispatch (int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    // Cast before the call, so the plug-in's function is called through a pointer of its own type;
    // the long long result is converted back to VstIntPtr.
    const auto dispatcher = reinterpret_cast<Vst2Dispatcher> (fx->dispatcher);
    return static_cast<VstIntPtr> (dispatcher (fx, opcode, index, value, ptr, opt));
}

std::string Vst2Instance::text (int opcode, int index)
{
    // Zero-filled, so an opcode that writes nothing gives an empty string.
    char buffer[512] = {};
    dispatch (opcode, index, 0, buffer);
    return buffer;
}

void Vst2Instance::resume()
{
    // The rate travels in the float opt argument and the block size in value, where those opcodes
    // take them.
    dispatch (effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (effSetBlockSize, 0, blockSize);
    dispatch (effMainsChanged, 0, 1);
    resumed = true;
}

void Vst2Instance::sendMidi (int status, int data1, int data2)
{
    VstMidiEvent event {};
    event.type = kVstMidiType;
    event.byteSize = sizeof (VstMidiEvent);
    event.deltaFrames = 0;
    event.midiData[0] = static_cast<unsigned char> (status);
    event.midiData[1] = static_cast<unsigned char> (data1);
    event.midiData[2] = static_cast<unsigned char> (data2);

    // VstEvents ends in a flexible array of event pointers.
    alignas (VstEvents) unsigned char storage[sizeof (VstEvents) + 2 * sizeof (VstEvent*)] = {};
    // The storage holds the header plus room for two pointers, so events[0] lies inside it.
    auto* events = reinterpret_cast<VstEvents*> (storage);
    events->numEvents = 1;
    // The event and its list live only in this stack frame, so the plug-in must take them in
    // during this dispatch.
    events->events[0] = reinterpret_cast<VstEvent*> (&event);
    dispatch (effProcessEvents, 0, 0, events);
}

std::vector<float> Vst2Instance::render (int blocks)
{
    std::vector<float> out;
    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[2] = { left.data(), right.data() };
    // The synth has no inputs, so the one input pointer stays null.
    float* inputs[1] = { nullptr };
    for (int b = 0; b < blocks; ++b)
    {
        fx->processReplacing (fx, inputs, outputs, blockSize);
        // Each block's left channel, then its right, is appended: the layout renderDigest and
        // expectStereoNote split.
        out.insert (out.end(), left.begin(), left.end());
        out.insert (out.end(), right.begin(), right.end());
        // Advances the shared time record, which every instance in the process reads.
        timeInfo().samplePos += blockSize;
    }
    return out;
}

std::vector<float> Vst2Instance::parameters()
{
    std::vector<float> values;
    for (int i = 0; i < fx->numParams; ++i)
        values.push_back (fx->getParameter (fx, i));
    return values;
}

void Vst2Instance::setParameters (const std::vector<float>& values)
{
    for (int i = 0; i < static_cast<int> (values.size()); ++i)
        fx->setParameter (fx, i, values[static_cast<size_t> (i)]);
}

std::vector<char> Vst2Instance::chunk()
{
    void* data = nullptr;
    // The plug-in returns the size and points data at its own bytes, which are copied into a
    // vector the host owns.
    const auto size = dispatch (effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    return std::vector<char> (bytes, bytes + size);
}

void Vst2Instance::setChunk (std::vector<char> data)
{
    // The vector is taken by value and lives until the call returns, so its bytes stay valid while
    // the plug-in reads them.
    dispatch (effSetChunk, 0, static_cast<VstIntPtr> (data.size()), data.data());
}
} // namespace hosttest
