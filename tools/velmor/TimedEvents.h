#pragma once
// The timed events a render plays: read from an events file or a standard MIDI file.

#include <juce_audio_basics/juce_audio_basics.h>

#include <istream>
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
// Reads the text of an events file from a stream; path names the file in error messages.
std::vector<TimedEvent> readEvents (std::istream& in, const std::string& path);

// Reads a standard MIDI file (type 0 or 1, tempo map honoured) at the given sample rate.
std::vector<TimedEvent> readMidiFile (const std::string& path, double rate);
// Reads a standard MIDI file from a stream; path names the file in error messages.
std::vector<TimedEvent> readMidi (juce::InputStream& stream, const std::string& path, double rate);
