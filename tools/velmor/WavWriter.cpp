/*
 * Writes two float channels as a little-endian RIFF WAVE file. The file holds an 18-byte fmt
 * chunk, a fact chunk with the frame count, and a data chunk of interleaved left/right samples.
 * The frame count comes from left, so right must hold at least as many samples.
 */
#include "WavWriter.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace
{
void put32 (std::ofstream& out, uint32_t v)
{
    // Bytes go out least significant first, as RIFF requires.
    const char b[4] = { (char) (v & 0xff), (char) ((v >> 8) & 0xff), (char) ((v >> 16) & 0xff), (char) (v >> 24) };
    out.write (b, 4);
}

void put16 (std::ofstream& out, uint16_t v)
{
    const char b[2] = { (char) (v & 0xff), (char) (v >> 8) };
    out.write (b, 2);
}
} // namespace

bool writeFloatWav (const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    if (! out)
        return false;

    const uint32_t frames = (uint32_t) left.size();
    // Two channels of four bytes each, so 1000 frames give 8000 bytes.
    const uint32_t dataBytes = frames * 2u * 4u;
    out.write ("RIFF", 4);
    // Counts "WAVE" plus each chunk's 8-byte header and body. For 1000 frames that is 4 + 26 + 12
    // + 8008 = 8050.
    put32 (out, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    put32 (out, 18);
    put16 (out, 3); // IEEE float
    put16 (out, 2);
    put32 (out, (uint32_t) rate);
    // Byte rate is rate times the 8-byte block, so 48000 Hz gives 384000.
    put32 (out, (uint32_t) rate * 8u);
    put16 (out, 8);
    put16 (out, 32);
    put16 (out, 0);
    out.write ("fact", 4);
    put32 (out, 4);
    put32 (out, frames);
    out.write ("data", 4);
    put32 (out, dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
    {
        uint32_t l, r;
        // Copies the float's bit pattern, so put32 writes its raw IEEE bytes.
        std::memcpy (&l, &left[i], 4);
        std::memcpy (&r, &right[i], 4);
        put32 (out, l);
        put32 (out, r);
    }
    // The stream state reports whether any write failed.
    return (bool) out;
}
