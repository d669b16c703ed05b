#pragma once
// The text of a file's bytes as the framework gives it when it loads a text file (byte-order marks, UTF-8 or
// else Windows-1252), for the fuzz targets of files read with juce::File::loadFileAsString.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

// The bytes go through a memory stream, as loadFileAsString sends them: the framework's decoder reads one
// byte past a text that is nothing but a byte-order mark, which the stream's block always holds.
inline juce::String textAsLoaded (const uint8_t* data, size_t size)
{
    juce::MemoryOutputStream stream;
    stream.write (data, size);
    return stream.toString();
}
