/*
 * A single shared list of category names, built on the first call.
 */
#include "PresetRecord.h"

const juce::StringArray& presetCategories()
{
    static const juce::StringArray categories { "Bass", "Lead",  "Pad",  "Strings", "Brass", "Keys",
                                                "Poly", "Pluck", "Bell", "Arp",     "FX" };
    return categories;
}
