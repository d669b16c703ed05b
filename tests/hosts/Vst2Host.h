// A minimal VST2 host: one plug-in instance created through VSTPluginMain and driven as a host drives it.
#pragma once

#include <string>
#include <vector>

// The plug-in's format wrapper declares the VST2 interface inside namespace Vst2, so its VSTPluginMain, its
// entry points and the host callback it calls have function types made of Vst2:: types. The host declares
// the same interface in the same namespace: every call across the module boundary goes through a pointer of
// the called function's own type.
namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffectx.h>
}

namespace hosttest
{
using namespace Vst2;

using Vst2Main = AEffect* (*) (audioMasterCallback);
// The wrapper's dispatcher takes and returns the pointer-sized integer as long long, the VST 2 interface's
// type on 64-bit platforms, where fst's headers say long on Linux: the same bits, another C++ type. The host
// calls the dispatcher through a pointer of this, its own type.
using Vst2Dispatcher = long long (*) (AEffect*, int, int, long long, void*, float);

// The pin properties a host hands to effGetInputProperties and effGetOutputProperties: in the interface the
// short label is followed by 48 reserved bytes that fst's headers leave out, and a plug-in may write there
// (the framework's wrapper ends an 8-character short label with its zero just past it).
struct PinProperties
{
    VstPinProperties pin;
    char reserved[48];
};

class Vst2Instance
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    explicit Vst2Instance (Vst2Main main); // creates and opens the instance
    ~Vst2Instance();                       // suspends and closes it
    Vst2Instance (const Vst2Instance&) = delete;
    Vst2Instance& operator= (const Vst2Instance&) = delete;

    AEffect* effect() const { return fx; }
    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string text (int opcode, int index = 0); // an opcode that writes a string into ptr

    void resume();                                    // rate, block size, mains on
    void sendMidi (int status, int data1, int data2); // delivered with the next block
    std::vector<float> render (int blocks);           // left and right of each block, one after the other

    std::vector<float> parameters(); // the normalised values of all parameters
    void setParameters (const std::vector<float>& values);
    std::vector<char> chunk(); // the state the host saves with a project
    void setChunk (std::vector<char> data);

private:
    AEffect* fx = nullptr;
    bool resumed = false;
};

// Host callback messages the plug-in sent for automation (audioMasterAutomate) since the process started.
int automationMessages();
} // namespace hosttest
