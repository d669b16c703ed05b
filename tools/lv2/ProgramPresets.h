#pragma once
// Reads the program presets the framework's LV2 helper lists in the bundle's manifest (manifest.ttl): each
// sets the plug-in's Program property to its program's index.

#include <string>

namespace lv2mend
{
// How many program presets the manifest lists. The helper writes one per program, the k-th setting the
// Program property to "k"^^xsd:int, each on a line of its own; throws DescriptionError when a preset's index
// is not its place in that order, or a state line of a preset cannot be read.
int countProgramPresets (const std::string& manifest);
} // namespace lv2mend
