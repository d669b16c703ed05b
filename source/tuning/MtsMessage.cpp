// The MIDI Tuning Standard reader: each message kind checked in full (length, data bytes, checksum) before any
// table entry is written.

#include "MtsMessage.h"

namespace
{
constexpr uint8_t kNonRealTime = 0x7E;
constexpr uint8_t kRealTime = 0x7F;
constexpr uint8_t kTuningStandard = 0x08;

// xx yy zz as a Q16 pitch; false for the "no change" triple 7F 7F 7F.
bool triplePitch (const uint8_t* triple, int32_t& pitch)
{
    if (triple[0] == 0x7F && triple[1] == 0x7F && triple[2] == 0x7F)
        return false;
    pitch = (int32_t) triple[0] * 65536 + (((int32_t) triple[1] << 7) | triple[2]) * 4;
    return true;
}

// Single-note changes: count entries of key xx yy zz from 'entries'; the message length has been checked.
void applySingleNotes (const uint8_t* entries, int count, PitchTable& table)
{
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* entry = entries + 4 * i;
        int32_t pitch = 0;
        if (triplePitch (entry + 1, pitch))
            table[entry[0]] = pitch;
    }
}

// A whole table from twelve offsets (Q16), one per pitch class from C.
void applyOctave (const int32_t (&offsets)[12], PitchTable& table)
{
    for (int32_t n = 0; n < 128; ++n)
    {
        const int32_t pitch = n * 65536 + offsets[n % 12];
        table[(size_t) n] = pitch < kLowestPitch ? kLowestPitch : (pitch > kHighestPitch ? kHighestPitch : pitch);
    }
}

// Whole cents to Q16 semitones, c × 65536 / 100 rounded to nearest, halves away from zero.
int32_t centsToQ16 (int32_t cents)
{
    const int32_t scaled = cents * 65536;
    return (scaled >= 0 ? scaled + 50 : scaled - 50) / 100;
}
} // namespace

bool applyMtsMessage (const uint8_t* bytes, size_t size, PitchTable& table)
{
    // F0, universal ID, device, 08, sub-ID 2, ..., F7: at least six bytes; every byte between F0 and F7 a data byte.
    if (bytes == nullptr || size < 6 || bytes[0] != 0xF0 || bytes[size - 1] != 0xF7)
        return false;
    for (size_t i = 1; i + 1 < size; ++i)
        if (bytes[i] > 0x7F)
            return false;

    const uint8_t universal = bytes[1];
    const uint8_t device = bytes[2];
    if ((universal != kNonRealTime && universal != kRealTime) || bytes[3] != kTuningStandard)
        return false;
    if (device != 0x7F && device != 0x00)
        return false;

    const uint8_t kind = bytes[4];
    switch (kind)
    {
        case 0x01: // bulk dump: F0 7E dev 08 01 program name[16] 128 × 3 checksum F7
        {
            constexpr size_t kLength = 5 + 1 + 16 + 128 * 3 + 1 + 1;
            if (universal != kNonRealTime || size != kLength)
                return false;
            uint8_t checksum = 0;
            for (size_t i = 1; i < size - 2; ++i)
                checksum ^= bytes[i];
            if ((checksum & 0x7F) != bytes[size - 2])
                return false;
            const uint8_t* data = bytes + 5 + 1 + 16;
            for (size_t key = 0; key < 128; ++key)
            {
                int32_t pitch = 0;
                if (triplePitch (data + 3 * key, pitch))
                    table[key] = pitch;
            }
            return true;
        }
        case 0x02: // single note: F0 7F dev 08 02 program count entries F7
        {
            if (universal != kRealTime || size < 8)
                return false;
            const int count = bytes[6];
            if (size != 8 + 4 * (size_t) count)
                return false;
            applySingleNotes (bytes + 7, count, table);
            return true;
        }
        case 0x07: // single note with bank: F0 7F|7E dev 08 07 bank program count entries F7
        {
            if (size < 9)
                return false;
            const int count = bytes[7];
            if (size != 9 + 4 * (size_t) count)
                return false;
            applySingleNotes (bytes + 8, count, table);
            return true;
        }
        case 0x08: // scale/octave, 1 byte: F0 7F|7E dev 08 08 ff gg hh v × 12 F7
        case 0x09: // scale/octave, 2 bytes: F0 7F|7E dev 08 09 ff gg hh (msb lsb) × 12 F7
        {
            const size_t perClass = kind == 0x08 ? 1 : 2;
            if (size != 5 + 3 + 12 * perClass + 1)
                return false;
            if (bytes[5] == 0 && bytes[6] == 0 && bytes[7] == 0)
                return false;
            int32_t offsets[12];
            for (int c = 0; c < 12; ++c)
            {
                const uint8_t* v = bytes + 8 + perClass * (size_t) c;
                // The 2-byte form: (value − 8192) × 100 / 8192 cents = (value − 8192) × 8 Q16 exactly.
                offsets[c] =
                    kind == 0x08 ? centsToQ16 ((int32_t) v[0] - 64) : ((((int32_t) v[0] << 7) | v[1]) - 8192) * 8;
            }
            applyOctave (offsets, table);
            return true;
        }
        default: return false;
    }
}
