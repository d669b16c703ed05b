#pragma once
// One preset of the library, and the fixed list of categories.

#include "ParamTable.h"

#include <juce_core/juce_core.h>

#include <array>

struct PresetRecord
{
    juce::String name;
    juce::String category;
    juce::String bank;
    bool isFactory = false;
    juce::File file;                         // user presets only
    std::array<float, kNumParams> values {}; // factory presets only; user presets read theirs on load

    // The favourites key: bank, "/", name.
    juce::String key() const { return bank + "/" + name; }
};

// "Bass", "Lead", "Pad", "Strings", "Brass", "Keys", "Poly", "Pluck", "Bell", "Arp", "FX".
const juce::StringArray& presetCategories();
