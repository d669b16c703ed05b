// Proves that the audio callback allocates nothing in steady state: stereo output, no incoming MIDI; that
// Bank Select and Program Change are recorded without allocating, and that the Standalone's MIDI inbox is read
// without allocating.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

#include "../AllocationCounter.h"

#ifndef VELMOR_NO_ALLOCATION_COUNTING
TEST (AudioCallback, AllocatesNothingInSteadyState)
{
    VelmorProcessor p;
    prepareAtDefaults (p, 512);
    // Delay, reverb and arpeggiator are on, so their paths run inside the counted blocks.
    setParam (p, P::dly_on, 1.0f);
    setParam (p, P::rev_on, 1.0f);
    setParam (p, P::arp_on, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    // processBlock leaves the MIDI buffer empty, as EmptyBlockRendersNothing checks, so the later
    // blocks get no incoming MIDI.
    p.processBlock (buffer, midi); // notes sounding, arpeggiator and effects running
    // These warm-up blocks let any first-use allocation happen before counting starts.
    for (int i = 0; i < 4; ++i)
        p.processBlock (buffer, midi);

    allocationCounter::start();
    for (int i = 0; i < 50; ++i)
        p.processBlock (buffer, midi);
    EXPECT_EQ (allocationCounter::stop(), 0);
    // Voices still sounding show that the counted blocks did real work.
    EXPECT_GT (p.uiActiveVoices.load(), 0);
}

TEST (AudioCallback, RecordsBankSelectAndProgramChangeWithoutAllocating)
{
    VelmorProcessor p;
    prepareAtDefaults (p, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    // Reserving room first lets fill refill the buffer without it growing inside the counted loop.
    midi.ensureSize (1024);
    const auto fill = [&midi]
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 0, 0), 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 3), 10);
        midi.addEvent (juce::MidiMessage::programChange (1, 9), 11);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 12);
    };
    for (int i = 0; i < 4; ++i)
    {
        fill();
        p.processBlock (buffer, midi);
    }

    allocationCounter::start();
    for (int i = 0; i < 20; ++i)
    {
        fill();
        p.processBlock (buffer, midi);
    }
    EXPECT_EQ (allocationCounter::stop(), 0);

    // What was recorded: MIDI bank 3, program 9, JX Tones' 138th preset.
    EXPECT_TRUE (p.programChanges.applyPending());
    EXPECT_EQ (p.presetBank, "JX Tones");
    EXPECT_EQ (p.currentPreset, p.hostPrograms.presetOfProgram (168 + 128 + 9));
}

TEST (AudioCallback, ReadsTheMidiInboxWithoutAllocating)
{
    VelmorProcessor p;
    prepareAtDefaults (p, 64);
    MidiInbox inbox;
    // The processor reaches the inbox through its externalMidi pointer, here a local that outlives
    // every block.
    p.externalMidi.store (&inbox);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    const uint8_t notes[][3] = { { 0x90, 60, 100 }, { 0x90, 64, 90 }, { 0x80, 60, 0 }, { 0xb0, 1, 30 } };
    const auto fill = [&inbox, &notes]
    {
        // The four messages land at offsets 0, 8, 16 and 24 of each 64-sample block.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE (inbox.push (notes[i], 3, 8 * i));
    };
    // One uncounted block runs first, as in the tests above.
    fill();
    p.processBlock (buffer, midi);

    allocationCounter::start();
    for (int i = 0; i < 20; ++i)
    {
        fill();
        p.processBlock (buffer, midi);
    }
    EXPECT_EQ (allocationCounter::stop(), 0);
    EXPECT_GT (p.uiActiveVoices.load(), 0);
}
#endif
