// A minimal VST2 host: one plug-in instance created through VSTPluginMain and driven as a host drives it.
#pragma once

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <string>
#include <vector>

namespace hosttest
{
using Vst2Main = AEffect* (*) (audioMasterCallback);

class Vst2Instance
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    explicit Vst2Instance (Vst2Main main);   // creates and opens the instance
    ~Vst2Instance();                          // suspends and closes it
    Vst2Instance (const Vst2Instance&) = delete;
    Vst2Instance& operator= (const Vst2Instance&) = delete;

    AEffect* effect() const { return fx; }
    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
    std::string text (int opcode, int index = 0);   // an opcode that writes a string into ptr

    void resume();                                        // rate, block size, mains on
    void sendMidi (int status, int data1, int data2);     // delivered with the next block
    std::vector<float> render (int blocks);               // left and right of each block, one after the other

    std::vector<float> parameters();                      // the normalised values of all parameters
    void setParameters (const std::vector<float>& values);
    std::vector<char> chunk();                            // the state the host saves with a project
    void setChunk (std::vector<char> data);

private:
    AEffect* fx = nullptr;
    bool resumed = false;
};

// Host callback messages the plug-in sent for automation (audioMasterAutomate) since the process started.
int automationMessages();
} // namespace hosttest
