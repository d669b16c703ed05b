// Fuzz target: the velmor tool's events-file reader on arbitrary text.
#include "FuzzCheck.h"
#include "TimedEvents.h"
#include "ToolError.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::istringstream in (std::string (reinterpret_cast<const char*> (data), size));
    std::vector<TimedEvent> events;
    try
    {
        // The reader may reject the text, but only with an error that starts with the file's name
        // and a colon.
        events = readEvents (in, "fuzz.events");
    }
    catch (const ToolError& error)
    {
        FUZZ_CHECK (std::string (error.what()).rfind ("fuzz.events:", 0) == 0);
        return 0;
    }

    // Accepted events must come in sample order, none before sample zero.
    long long previous = 0;
    for (const auto& e : events)
    {
        FUZZ_CHECK (e.sample >= previous);
        previous = e.sample;
        if (e.isParam)
        {
            // A parameter event names a real parameter with a finite value.
            FUZZ_CHECK (e.paramIndex >= 0 && e.paramIndex < kNumParams);
            FUZZ_CHECK (std::isfinite (e.paramValue));
        }
        else
        {
            const auto& m = e.message;
            if (m.isSysEx())
            {
                // A whole system-exclusive message: F0, data bytes, F7.
                const auto* bytes = m.getRawData();
                const int size = m.getRawDataSize();
                // At least the opening and closing bytes, every byte between them below 0x80.
                FUZZ_CHECK (size >= 2 && bytes[size - 1] == 0xf7);
                for (int i = 1; i + 1 < size; ++i)
                    FUZZ_CHECK (bytes[i] < 0x80);
                continue;
            }
            FUZZ_CHECK (m.isNoteOnOrOff() || m.isController() || m.isPitchWheel() || m.isChannelPressure()
                        || m.isProgramChange());
            // Any other message is one of the channel kinds listed, always on channel 1.
            FUZZ_CHECK (m.getChannel() == 1);
        }
    }
    return 0;
}
