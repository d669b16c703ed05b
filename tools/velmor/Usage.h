#pragma once
// The usage texts the velmor tool prints for --help: one per subcommand, and the tool's version line.

#include <string>

namespace usage
{
extern const char* const render;
extern const char* const show;
extern const char* const screenshot;
extern const char* const presets;
extern const char* const importSyx;
extern const char* const syxTones;
extern const char* const audit;

// "velmor VERSION (BUILD)": the project's version and the build it came from.
std::string versionLine();
} // namespace usage
