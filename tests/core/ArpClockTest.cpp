#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

namespace
{
void run (VelmorProcessor& p, int samples, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, samples);
    p.processBlock (buffer, midi);
}

juce::MidiBuffer key (int note, int at = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), at);
    return midi;
}
} // namespace

TEST (ArpClock, HostStoppedFiresTheFirstStepAtOnce)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    setParam (p, P::arp_on, 1.0f);
    run (p, 64, key (60, 10));
    EXPECT_EQ (p.engine.arpSoundingNote, 60);
    EXPECT_TRUE (p.engine.arpRunning);
    EXPECT_EQ (p.engine.getVoice (0).note, 60);
    // The engine does not hear the key itself: only the arpeggiator's note sounds.
    EXPECT_EQ (p.uiActiveVoices.load(), 1);
}

TEST (ArpClock, HostPlayingAlignsTheFirstStepToTheTimeline)
{
    // 120 BPM, 1/16 (0.25 beats), 48 kHz, block starting at 10.1 quarter notes: the next sixteenth (10.25)
    // is 3600 samples later.
    for (const int firstBlock : { 3600, 3601 })
    {
        VelmorProcessor p;
        prepareAtDefaults (p);
        setParam (p, P::arp_on, 1.0f);
        setParam (p, P::arp_rate, 3.0f);
        FakePlayHead head;
        head.playing = true;
        head.bpm = 120.0;
        head.ppq = 10.1;
        p.setPlayHead (&head);

        // A controller event splits the block; the step must not move.
        auto midi = key (64);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 10), 1000);
        run (p, firstBlock, midi);
        EXPECT_EQ (p.engine.arpSoundingNote, firstBlock > 3600 ? 64 : -1) << firstBlock;

        head.ppq = 10.1 + firstBlock / 48000.0 * 2.0;
        run (p, 16);
        EXPECT_EQ (p.engine.arpSoundingNote, 64);
        p.setPlayHead (nullptr);
    }
}

TEST (ArpClock, HoldKeepsNotesAndTheNextKeyReplacesThem)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    setParam (p, P::arp_on, 1.0f);
    setParam (p, P::arp_hold, 1.0f);

    auto midi = key (60);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 1);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 5);
    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 6);
    run (p, 32, midi);
    EXPECT_EQ (p.engine.arpNotes.size(), 2);
    EXPECT_EQ (p.engine.arpKeysDown, 0);

    run (p, 32, key (67));
    ASSERT_EQ (p.engine.arpNotes.size(), 1);
    EXPECT_EQ (p.engine.arpNotes[0].note, 67);
}

TEST (ArpClock, TurningTheArpeggiatorOffReleasesItsNote)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    setParam (p, P::arp_on, 1.0f);
    setParam (p, P::arp_gate, 1.0f);
    run (p, 64, key (60));
    ASSERT_EQ (p.engine.arpSoundingNote, 60);
    ASSERT_TRUE (p.engine.getVoice (0).gate);

    setParam (p, P::arp_on, 0.0f);
    run (p, 32);
    EXPECT_EQ (p.engine.arpSoundingNote, -1);
    EXPECT_FALSE (p.engine.arpRunning);
    EXPECT_EQ (p.engine.arpPosition, -1);
    EXPECT_FALSE (p.engine.getVoice (0).gate);
}

TEST (ArpClock, StepsAndGateEndsAtTheirSamples)
{
    // 120 BPM, 1/16 at 48 kHz: a step every 6000 samples, a 50 % gate of 3000.
    VelmorProcessor p;
    prepareAtDefaults (p);
    setParam (p, P::arp_on, 1.0f);
    setParam (p, P::arp_rate, 3.0f);
    auto midi = key (60);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 0);
    run (p, 2999, midi);
    EXPECT_EQ (p.engine.arpSoundingNote, 60);
    run (p, 1);
    EXPECT_EQ (p.engine.arpSoundingNote, -1); // gate end at sample 3000
    run (p, 3000);
    EXPECT_EQ (p.engine.arpSoundingNote, -1);
    run (p, 1);
    EXPECT_EQ (p.engine.arpSoundingNote, 67); // second step at sample 6000
}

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
    for (int start = 0; start < 60000; start += block)
    {
        head.ppq = start / 48000.0 * 2.0;
        juce::MidiBuffer midi;
        if (start == 0)
            for (int note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        for (int t = (100 - start % 100) % 100; t < block; t += 100)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (start + t) / 100 % 128), t);
        run (p, block, midi);

        const int end = start + block;
        const int stepsSoFar = (end - 1) / 6000 + 1;
        ASSERT_EQ (p.engine.arpPosition, (stepsSoFar - 1) % 3) << "block at " << start;
        ASSERT_EQ ((end + p.engine.samplesToStep) % 6000, 0) << "block at " << start;
    }
    p.setPlayHead (nullptr);
}
