// The value texts of every continuous parameter, and the values read back from them, over a fine grid of
// each range, reduced to two digests: the texts and values of the Linux build, which every other build (the
// Windows one under wine included) must show and set too, whatever its C library computes.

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

struct Digests
{
    uint64_t texts = 14695981039346656037ull;    // every text, with its terminating zero
    uint64_t readBack = 14695981039346656037ull; // the bits of the value parsed back from each text
    int count = 0;
};

// 2^14 + 1 evenly spaced values of each continuous range, ends included.
const Digests& digests()
{
    static const Digests result = []
    {
        constexpr int kSteps = 1 << 14;
        Digests d;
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
                fold (d.texts, text.c_str(), text.size() + 1);
                fold (d.readBack, &parsed, sizeof parsed);
                ++d.count;
            }
        }
        return d;
    }();
    return result;
}

std::string shown (uint64_t digest)
{
    char text[32];
    std::snprintf (text, sizeof text, "0x%016" PRIx64 "ull", digest);
    return text;
}

TEST (ValueTexts, DigestOfEveryContinuousParameterTextIsUnchanged)
{
    EXPECT_EQ (digests().texts, 0x2bde64434f055f72ull)
        << "texts of " << digests().count << " settings: " << shown (digests().texts);
}

// What a typed text sets: the values read back from the same texts. Deliberately changed when the read-back
// took its logarithms, cube root and power of ten from the project's own correctly rounded functions instead
// of the C library's (glide times, some envelope times and a cutoff moved by one or two float steps).
TEST (ValueTexts, DigestOfTheValuesReadBackIsUnchanged)
{
    EXPECT_EQ (digests().readBack, 0x279efa78672b71b6ull)
        << "values read back from " << digests().count << " texts: " << shown (digests().readBack);
}
} // namespace
