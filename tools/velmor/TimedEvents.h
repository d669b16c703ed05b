#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

// One timed event of a render: a MIDI message, or a parameter set before its block.
struct TimedEvent
{
    long long sample = 0;
    bool isParam = false;
    juce::MidiMessage message;
    int paramIndex = -1;
    float paramValue = 0.0f;
};

// Reads an events file (SAMPLE KIND ARGS...), ordered by sample with ties in file order.
std::vector<TimedEvent> readEventsFile (const std::string& path);
// Reads a standard MIDI file (type 0 or 1, tempo map honoured) at the given sample rate.
std::vector<TimedEvent> readMidiFile (const std::string& path, double rate);
