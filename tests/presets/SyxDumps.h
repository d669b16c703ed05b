#pragma once
// Hand-made System Exclusive data for the tone import tests.

#include "SysexImport.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline Bytes concat (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

// 59 tone bytes: the name padded with spaces to 10 characters, every other byte 0.
inline Bytes toneBytes (const std::string& name, uint8_t fill = 0)
{
    Bytes tone ((size_t) kSyxToneBytes, fill);
    for (size_t i = 0; i < 10; ++i)
        tone[i] = i < name.size() ? (uint8_t) name[i] : (uint8_t) ' ';
    return tone;
}

// A full-tone message of 67 bytes (or shorter, when tone holds fewer bytes).
inline Bytes fullToneMessage (const Bytes& tone, uint8_t format = 0x21, uint8_t level = 0x20,
                              uint8_t manufacturer = 0x41, uint8_t operation = 0x35)
{
    return concat ({ Bytes { 0xF0, manufacturer, operation, 0x00, format, level, 0x01 }, tone, Bytes { 0xF7 } });
}

// An individual-parameters message with (parameter number, value) pairs.
inline Bytes individualMessage (const Bytes& pairs)
{
    return concat ({ Bytes { 0xF0, 0x41, 0x36, 0x00, 0x24, 0x20, 0x01 }, pairs, Bytes { 0xF7 } });
}
