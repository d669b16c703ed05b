// Proves that the audio callback allocates nothing in steady state: stereo output, no incoming MIDI.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

#include "../AllocationCounter.h"

#ifndef VELMOR_NO_ALLOCATION_COUNTING
TEST (AudioCallback, AllocatesNothingInSteadyState)
{
    VelmorProcessor p;
    prepareAtDefaults (p, 512);
    setParam (p, P::dly_on, 1.0f);
    setParam (p, P::rev_on, 1.0f);
    setParam (p, P::arp_on, 1.0f);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    p.processBlock (buffer, midi); // notes sounding, arpeggiator and effects running
    for (int i = 0; i < 4; ++i)
        p.processBlock (buffer, midi);

    allocationCounter::start();
    for (int i = 0; i < 50; ++i)
        p.processBlock (buffer, midi);
    EXPECT_EQ (allocationCounter::stop(), 0);
    EXPECT_GT (p.uiActiveVoices.load(), 0);
}
#endif
