// The audio callback: parameter snapshot, transport, MIDI intake, sample-accurate segments, the
// arpeggiator clock and the read-outs.
#include "VelmorProcessor.h"

#include <cmath>

namespace
{
// Beats per arpeggiator step for arp_rate 1/4, 1/8, 1/8T, 1/16, 1/16T, 1/32.
constexpr double kArpBeatsPerStep[6] = { 1.0, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125 };
} // namespace

void VelmorProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();
    const int channels = buffer.getNumChannels();

    float values[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        values[i] = rawValues[(size_t) i]->load (std::memory_order_relaxed);
    engine.setParameters (values);

    blockPlaying = false;
    blockTempo = 120.0;
    blockSongPosition = 0.0;
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            blockPlaying = position->getIsPlaying();
            if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 1.0)
                blockTempo = *bpm;
            if (const auto ppq = position->getPpqPosition())
                blockSongPosition = *ppq;
        }
    }
    engine.setTransport (blockTempo, blockSongPosition, blockPlaying);

    keyboardState.processNextMidiBuffer (midi, 0, n, true);

    collected.clear();
    midiCollector.removeNextBlockOfMessages (collected, juce::jmax (1, n));
    if (! collected.isEmpty())
        midi.addEvents (collected, 0, n, 0);

    if (scratch.getNumSamples() < n)
        scratch.setSize (2, n, false, false, true);
    float* left = channels >= 1 ? buffer.getWritePointer (0) : scratch.getWritePointer (0);
    float* right = channels >= 2 ? buffer.getWritePointer (1) : scratch.getWritePointer (1);

    int a = 0;
    for (const auto event : midi)
    {
        const int p = juce::jlimit (0, n, event.samplePosition);
        if (p > a)
        {
            renderSegment (left, right, a, p);
            a = p;
        }
        handleMidi (event.getMessage());
    }
    if (a < n)
        renderSegment (left, right, a, n);

    if (channels == 1)
    {
        const float* scratchRight = scratch.getReadPointer (1);
        for (int i = 0; i < n; ++i)
            left[i] = (left[i] + scratchRight[i]) * 0.5f;
    }
    for (int ch = 2; ch < channels; ++ch)
        buffer.clear (ch, 0, n);

    uiActiveVoices.store (engine.countActiveVoices());

    float peak = 0.0f;
    for (int ch = 0; ch < channels; ++ch)
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, n));
    uiPeak.store (peak);

    midi.clear();
}

void VelmorProcessor::renderSegment (float* left, float* right, int start, int end)
{
    SynthEngine& e = engine;
    const auto arpActive = [&e] { return e.rawParameter (P::arp_on) >= 0.5f && ! e.arpNotes.empty(); };

    // Arpeggiator clock, once per segment.
    if (arpActive())
    {
        const int r = juce::jlimit (0, 5, roundParam (e.rawParameter (P::arp_rate)));
        const double beatsPerStep = kArpBeatsPerStep[r];
        if (blockPlaying)
        {
            // The song position at this segment's own first sample.
            const double songPosition = blockSongPosition + (double) start / sampleRate * blockTempo / 60.0;
            const double pos = songPosition / beatsPerStep;
            const auto step = (int64_t) std::floor (pos + 0.0000001);
            const double frac = pos - (double) step;
            if (frac < 0.000001 && step != e.lastHostStep)
                e.samplesToStep = 0;
            else
                e.samplesToStep = juce::jmax (1, (int) std::llround (60.0 * e.getSampleRate() / blockTempo * (1.0 - frac) * beatsPerStep));
            e.lastHostStep = step;
        }
        else if (! e.arpRunning)
        {
            e.samplesToStep = 0;
        }
        e.arpRunning = true;
    }
    else
    {
        if (e.arpRunning && e.arpSoundingNote >= 0)
        {
            e.noteOff (e.arpSoundingNote);
            e.arpSoundingNote = -1;
        }
        e.arpRunning = false;
        e.arpPosition = -1;
        e.lastHostStep = -1;
    }

    // Chunks of at most 32 samples, ending on arpeggiator steps and gate ends.
    int position = start;
    while (position < end)
    {
        int m = juce::jmin (32, end - position);
        const bool active = arpActive();
        if (active)
        {
            if (e.samplesToStep <= 0)
                e.arpStep();
            if (e.gateSamplesLeft > 0)
                m = juce::jmin (m, e.gateSamplesLeft);
            if (e.samplesToStep > 0)
                m = juce::jmin (m, e.samplesToStep);
        }

        e.render (left + position, right + position, m);

        if (active || e.arpSoundingNote >= 0)
        {
            e.samplesToStep -= m;
            if (e.gateSamplesLeft > 0)
            {
                e.gateSamplesLeft -= m;
                if (e.gateSamplesLeft <= 0 && e.arpSoundingNote >= 0)
                {
                    e.noteOff (e.arpSoundingNote);
                    e.arpSoundingNote = -1;
                }
            }
        }
        position += m;
    }
}

float VelmorProcessor::shapeVelocity (int midiVelocity) const
{
    const float v = juce::jlimit (0.0f, 1.0f, (float) midiVelocity / 127.0f);
    switch (velocityCurve.load (std::memory_order_relaxed))
    {
        case 0: return std::sqrt (v);
        case 2: return v * v;
        default: return v;
    }
}

void VelmorProcessor::handleMidi (const juce::MidiMessage& message)
{
    SynthEngine& e = engine;
    const bool arpOn = e.rawParameter (P::arp_on) >= 0.5f;

    if (message.isNoteOn())
    {
        const int k = message.getNoteNumber();
        const float v = shapeVelocity (message.getVelocity());
        if (! arpOn)
        {
            e.noteOn (k, v);
            return;
        }
        if (e.rawParameter (P::arp_hold) >= 0.5f && e.arpKeysDown == 0)
        {
            e.arpNotes.clear();
            e.arpKeysDown = 1;
        }
        else
        {
            ++e.arpKeysDown;
            if (e.arpNotes.contains (k))
                return;
        }
        e.arpNotes.add (k, v);
    }
    else if (message.isNoteOff (true))
    {
        const int k = message.getNoteNumber();
        if (arpOn)
        {
            if (e.arpKeysDown > 0)
                --e.arpKeysDown;
            if (e.rawParameter (P::arp_hold) < 0.5f)
                e.arpNotes.remove (k);
            if (e.isNoteHeld (k))
                e.noteOff (k);
        }
        else if (e.arpNotes.empty())
        {
            e.noteOff (k);
        }
        else
        {
            if (e.arpKeysDown > 0)
                --e.arpKeysDown;
            e.arpNotes.remove (k);
            e.noteOff (k);
        }
    }
    else if (message.isPitchWheel())
    {
        const float b = (float) (message.getPitchWheelValue() - 8192) / 8192.0f;
        e.setPitchBend (b);
        uiPitchBend.store (b);
    }
    else if (message.isController())
    {
        const int x = message.getControllerValue();
        switch (message.getControllerNumber())
        {
            case 1:
                e.setModWheel ((float) x / 127.0f);
                uiModWheel.store ((float) x / 127.0f);
                break;
            case 64: e.setSustain (x > 63); break;
            case 120: e.allSoundOff(); break;
            case 123: e.allNotesOff(); break;
            default: break;
        }
    }
}
