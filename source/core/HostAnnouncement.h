#pragma once
// Tells the host the value of every parameter where a format's wrapper would otherwise miss it: the wrappers
// pass a value on only when the processor reports it, so values set before a wrapper listened (the start
// sound) and values a state restore left as they were never reach the host's controls.

#include <juce_audio_processors/juce_audio_processors.h>

class HostAnnouncement
{
public:
    // Reports every parameter's current value to the processor's listeners, the format wrappers among them,
    // without changing any value: nothing that watches for edits sees one.
    static void announceAll (juce::AudioProcessor& processor);

    // Announces once, at the first preparation after the instance was made: by then every wrapper listens
    // (the LV2 wrapper prepares the processor as it instantiates it, the VST3 and VST2 wrappers when the
    // host activates it). Later preparations send nothing.
    void prepared (juce::AudioProcessor& processor);

private:
    bool announced = false;
};
