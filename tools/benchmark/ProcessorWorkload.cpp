// The processor workload: the plug-in's audio callback with workload 3's sound, host blocks of 512
// samples, the chord played at the start, then a MIDI event every 100 samples (mod wheel and pitch bend
// in turn), so the callback splits its blocks at the events as a host's automation would make it do.
#include "Workloads.h"

#include "ParamTable.h"
#include "VelmorProcessor.h"

namespace bench
{
namespace
{
class ProcessorSession : public Session
{
public:
    explicit ProcessorSession (int workload) : chord (chordOf (workload))
    {
        UserSettings s = processor.settings;
        s.oversampling = 4;
        s.velocityCurve = 1;
        s.chorusNoise = false;
        processor.applySettings (s);
        processor.setRateAndBufferSizeDetails (kRate, kBlock);
        processor.prepareToPlay (kRate, kBlock);

        const std::vector<float> sound = soundOf (workload);
        for (int i = 0; i < kNumParams; ++i)
            if (auto* parameter = processor.params.getParameter (kParams[i].id))
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (sound[(size_t) i]));
        midi.ensureSize (4096);
    }

    void render (long long samples, uint64_t* digest) override
    {
        while (samples > 0)
        {
            const int n = samples < kBlock ? (int) samples : kBlock;
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            midi.clear();
            if (position == 0)
                for (int note : chord)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (kVelocity * 127.0f)), 0);
            for (long long t = nextEvent; t < position + n; t += kEventSpacing)
            {
                midi.addEvent (eventAt (t), (int) (t - position));
                nextEvent = t + kEventSpacing;
            }
            processor.processBlock (buffer, midi);
            if (digest != nullptr)
                foldDigest (*digest, buffer.getReadPointer (0), buffer.getReadPointer (1), n);
            position += n;
            samples -= n;
        }
    }

    int activeVoices() const override { return processor.engine.countActiveVoices(); }

private:
    // Even events move the mod wheel, odd ones the pitch bend, each in a slow triangle sweep.
    static juce::MidiMessage eventAt (long long t)
    {
        const long long k = t / kEventSpacing;
        const int step = (int) ((k / 2) % 256);
        const int tri = step < 128 ? step : 255 - step;
        if (k % 2 == 0)
            return juce::MidiMessage::controllerEvent (1, 1, tri);
        return juce::MidiMessage::pitchWheel (1, 8192 + (tri - 64) * 32);
    }

    VelmorProcessor processor;
    juce::AudioBuffer<float> buffer { 2, kBlock };
    juce::MidiBuffer midi;
    std::vector<int> chord;
    long long position = 0;
    long long nextEvent = kEventSpacing;
};
} // namespace

std::unique_ptr<Session> makeProcessorSession (int workload)
{
    return std::make_unique<ProcessorSession> (workload);
}
} // namespace bench
