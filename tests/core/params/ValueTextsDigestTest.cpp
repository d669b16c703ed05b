// The value texts of every continuous parameter, and the values read back from them, over a fine grid of
// each range, reduced to one digest: the texts the Linux build shows, which every other build (the Windows
// one under wine included) must show too, whatever its C library computes.

#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
void fold (uint64_t& digest, const void* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        digest ^= static_cast<const unsigned char*> (bytes)[i];
        digest *= 1099511628211ull;
    }
}

// 2^14 + 1 evenly spaced values of each continuous range, ends included: every text and the bits of the
// value parsed back from it.
uint64_t textsDigest (int& texts)
{
    constexpr int kSteps = 1 << 14;
    uint64_t digest = 14695981039346656037ull;
    texts = 0;
    for (int index = 0; index < kNumParams; ++index)
    {
        const ParamDef& p = kParams[index];
        if (p.kind != ParamKind::Float)
            continue;
        for (int i = 0; i <= kSteps; ++i)
        {
            const float v = p.min + (p.max - p.min) * (float) i / (float) kSteps;
            const std::string text = formatParamValue (index, v);
            const float parsed = parseParamText (index, text);
            fold (digest, text.c_str(), text.size() + 1);
            fold (digest, &parsed, sizeof parsed);
            ++texts;
        }
    }
    return digest;
}

TEST (ValueTexts, DigestOfEveryContinuousParameterIsUnchanged)
{
    int texts = 0;
    const uint64_t digest = textsDigest (texts);
    char shown[32];
    std::snprintf (shown, sizeof shown, "0x%016" PRIx64 "ull", digest);
    EXPECT_EQ (digest, 0xdb257bb745c662c6ull) << "texts and parsed values of " << texts << " settings: " << shown;
}
} // namespace
