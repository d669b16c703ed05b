#pragma once

#include "Arguments.h"

#include <string>
#include <vector>

class VelmorProcessor;

// The sound a command starts from: a library preset or the defaults, then parameter edits in order.
struct SoundOptions
{
    std::string preset; // "BANK/NAME", empty for the preset a new instance starts with
    bool init = false;

    struct Edit
    {
        bool fromText;
        int index;
        float value;
        std::string text;
    };
    std::vector<Edit> edits;

    // Takes --preset, --init, --set and --set-text; false when `option` is none of them.
    bool consume (const std::string& option, Arguments& args);
    // Applies the sound to the processor through its host parameters, as preset loading does.
    void apply (VelmorProcessor& processor) const;
};

// Sets parameter `index` to the real value, converted to its normalised value and notifying the host.
void setParameterValue (VelmorProcessor& processor, int index, float value);
