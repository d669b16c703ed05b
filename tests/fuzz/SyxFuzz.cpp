// Fuzz target: the SysEx scanner and the tone converter on arbitrary bytes, as an imported dump file gives them.
#include "FuzzCheck.h"
#include "SysexImport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
void checkTone (const SyxTone& tone)
{
    FUZZ_CHECK (! tone.name.empty() && tone.name.size() <= 10);
    for (const char c : tone.name)
        FUZZ_CHECK (c >= 32 && c <= 126);
    FUZZ_CHECK (! tone.category.empty());
    checkValuesInRange (tone.values.data());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    for (const auto& tone : scanSyx (data, size))
        checkTone (tone);

    // The converter on exactly one tone's bytes, in a block of their size so that a read past them is caught.
    if (size >= (size_t) kSyxToneBytes)
    {
        const std::vector<uint8_t> toneBytes (data, data + kSyxToneBytes);
        checkTone (convertTone (toneBytes.data()));
    }
    return 0;
}
