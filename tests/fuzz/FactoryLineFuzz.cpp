// Fuzz target: the factory line parser on arbitrary text.
#include "FactoryTable.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string line (reinterpret_cast<const char*> (data), size);

    FactoryPreset preset;
    preset.name = "untouched";
    const bool parsed = parseFactoryLine (line, preset);

    size_t separators = 0;
    for (const char c : line)
        separators += c == '|' ? 1 : 0;
    FUZZ_CHECK (parsed == (separators >= 2));
    if (! parsed)
    {
        FUZZ_CHECK (preset.name == "untouched");
        return 0;
    }

    // The first three fields come back as written; values are kept as written, so only
    // unassigned parameters are known: they keep their defaults.
    FUZZ_CHECK (line.find (preset.bank + "|" + preset.name + "|" + preset.category) == 0);
    for (int i = 0; i < kNumParams; ++i)
        if (line.find (kParams[i].id) == std::string::npos)
            FUZZ_CHECK (preset.values[(size_t) i] == kParams[i].def);
    return 0;
}
