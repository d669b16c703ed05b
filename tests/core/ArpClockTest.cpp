// The processor hands the host's play head and the keys to the engine's arpeggiator: its steps stay on the
// host's timeline however the MIDI traffic splits the blocks.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

TEST (ArpClock, ControllerTrafficDoesNotMoveOrRepeatSteps)
{
    // A held chord with the transport playing and a controller every 100 samples: exactly one note per
    // sixteenth (6000 samples at 120 BPM and 48 kHz), on the step.
    VelmorProcessor p;
    prepareAtDefaults (p);
    setParam (p, P::arp_on, 1.0f);
    setParam (p, P::arp_rate, 3.0f);
    FakePlayHead head;
    head.playing = true;
    head.bpm = 120.0;
    p.setPlayHead (&head);

    const int block = 512;
    const Arpeggiator& arp = p.engine.getArpeggiator();
    for (int start = 0; start < 60000; start += block)
    {
        head.ppq = start / 48000.0 * 2.0;
        juce::MidiBuffer midi;
        if (start == 0)
            for (int note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        for (int t = (100 - start % 100) % 100; t < block; t += 100)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (start + t) / 100 % 128), t);
        juce::AudioBuffer<float> buffer (2, block);
        p.processBlock (buffer, midi);

        const int end = start + block;
        const int stepsSoFar = (end - 1) / 6000 + 1;
        ASSERT_EQ (arp.position(), (stepsSoFar - 1) % 3) << "block at " << start;
        ASSERT_EQ ((end + arp.samplesToNextStep()) % 6000, 0) << "block at " << start;
    }
    p.setPlayHead (nullptr);
}
