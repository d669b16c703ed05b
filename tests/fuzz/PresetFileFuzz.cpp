// Fuzz target: the ".velmor" preset reader on arbitrary bytes, decoded and parsed as reading a preset file does.
#include "FuzzCheck.h"
#include "FuzzText.h"
#include "PresetFile.h"
#include "UntrustedXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto document = parseUntrustedXml (textAsLoaded (data, size));
    if (document == nullptr)
        return 0;

    float values[kNumParams];
    for (auto& v : values)
        v = -12345.0f;
    if (readPresetXml (*document, values))
        checkValuesInRange (values);
    else
        for (const auto v : values)
            FUZZ_CHECK (v == -12345.0f);
    return 0;
}
