#pragma once

#include "Arguments.h"

#include <string>
#include <vector>

class PresetLibrary;

// The preset browser's filter as command options: --bank, --category and --search.
struct PresetFilter
{
    std::string bank, category, search;

    // Takes --bank, --category and --search; false when `option` is none of them.
    bool consume (const std::string& option, Arguments& args);
    // Indices of the library's presets the filter lets through, in library order.
    std::vector<int> select (const PresetLibrary& library) const;
};
