#pragma once
// Tone dumps of the JX-8P and the Super JX: scanning System Exclusive data for tone messages
// and converting a tone's 59 data bytes into parameter values. Plain C++, no framework.

#include "ParamTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SyxTone
{
    std::string name;
    std::string category;
    std::array<float, kNumParams> values {};
};

constexpr int kSyxToneBytes = 59;

// Every tone of the data in the order found: one per full-tone message, plus one built from
// the individual-parameter messages when any of them came after the last full tone.
std::vector<SyxTone> scanSyx (const uint8_t* data, size_t size);
std::vector<SyxTone> scanSyx (const std::vector<uint8_t>& bytes);

// One tone from its 59 data bytes.
SyxTone convertTone (const uint8_t* toneBytes);

// The category guessed from a tone name by its words.
std::string categoryForToneName (const std::string& name);
