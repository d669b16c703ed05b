#pragma once
// The factory presets: text lines compiled into the plug-in and the parser that turns one
// line into a preset. Plain C++, no framework.
//
// A line has four fields separated by "|": bank, name, category and a comma-separated
// list of assignments "identifier=value". Parameters that are not assigned keep their
// default value; values are kept exactly as written, not limited to their ranges.

#include "ParamTable.h"

#include <array>
#include <string>

// The lines of the factory table, in order, terminated by a null entry. Generated at build
// time from resources/FactoryPresets.txt.
extern const char* const factoryPresetTable[];

struct FactoryPreset
{
    std::string bank;
    std::string name;
    std::string category;
    std::array<float, kNumParams> values {};
};

// Parses one line. Returns false (and leaves out untouched) for a line with fewer than three
// fields.
bool parseFactoryLine (const std::string& line, FactoryPreset& out);

// The 90 parameter defaults in table order.
std::array<float, kNumParams> parameterDefaults();
