// Fuzz target: the velmor tool's MIDI-file reader on arbitrary bytes.
#include "FuzzCheck.h"
#include "TimedEvents.h"
#include "ToolError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    std::vector<TimedEvent> events;
    try
    {
        events = readMidi (stream, "fuzz.mid", 48000.0);
    }
    catch (const ToolError& error)
    {
        FUZZ_CHECK (std::string (error.what()).find ("'fuzz.mid'") != std::string::npos);
        return 0;
    }

    // The render plays events at sample positions from 0 on, in order.
    long long previous = 0;
    for (const auto& e : events)
    {
        FUZZ_CHECK (! e.isParam);
        FUZZ_CHECK (e.sample >= previous);
        previous = e.sample;
        FUZZ_CHECK (! e.message.isMetaEvent() && ! e.message.isSysEx());
    }
    return 0;
}
