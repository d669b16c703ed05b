// Fuzz target: the processor's state restore on arbitrary bytes, as a host hands a stored project back, then
// a few blocks of audio from the state restored.
#include "FuzzCheck.h"
#include "FuzzLibrary.h"
#include "VelmorProcessor.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
constexpr int kBlock = 64;

struct Instance
{
    juce::ScopedJuceInitialiser_GUI framework;
    std::unique_ptr<VelmorProcessor> processor;
    juce::MemoryBlock freshState;
    juce::AudioBuffer<float> buffer { 2, kBlock };
    juce::MidiBuffer midi;
};

Instance* instance = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    useTemporaryLibraryFolder();
    instance = new Instance();
    instance->processor = std::make_unique<VelmorProcessor>();
    instance->processor->getStateInformation (instance->freshState);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = *instance->processor;

    // Every input starts from the same instance: a fresh state, the engine prepared anew.
    p.setStateInformation (instance->freshState.getData(), (int) instance->freshState.getSize());
    p.prepareToPlay (48000.0, kBlock);

    p.setStateInformation (data, (int) size);

    float values[kNumParams];
    p.captureValues (values);
    checkValuesInRange (values);

    juce::MemoryBlock stored;
    p.getStateInformation (stored);
    FUZZ_CHECK (stored.getSize() > 8);

    auto& midi = instance->midi;
    auto& buffer = instance->buffer;
    for (int block = 0; block < 3; ++block)
    {
        midi.clear();
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        if (block == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 7);
        buffer.clear();
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < kBlock; ++i)
                FUZZ_CHECK (std::isfinite (buffer.getSample (ch, i)));
    }
    return 0;
}
