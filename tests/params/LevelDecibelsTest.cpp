// The level texts: the decibel value of a gain from the project's own logarithm, the gains whose texts keep the
// logarithm the product has always shown, and texts at those and at ordinary levels.

#include "LevelDecibels.h"
#include "ParamTable.h"
#include "PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
float fromBits (unsigned bits)
{
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

TEST (LevelDecibels, KeptLogarithmsAreSortedAndOneStepFromTheCorrectlyRoundedOne)
{
    ASSERT_GT (kNumKeptLogarithms, 0);
    for (int i = 0; i < kNumKeptLogarithms; ++i)
    {
        const KeptLogarithm& k = kKeptLogarithms[i];
        if (i > 0)
            EXPECT_LT (kKeptLogarithms[i - 1].gainBits, k.gainBits) << i;
        const float gain = fromBits (k.gainBits);
        const float kept = fromBits (k.log10Bits);
        const float rounded = pmath::log10 (gain);
        EXPECT_TRUE (kept == std::nextafter (rounded, INFINITY) || kept == std::nextafter (rounded, -INFINITY))
            << std::hexfloat << gain << ": kept " << kept << ", correctly rounded " << rounded;
        EXPECT_EQ (levelDecibels (gain), 20.0f * kept) << std::hexfloat << gain;
    }
}

TEST (LevelDecibels, TextsOfTheMasterLevel)
{
    struct Case
    {
        float level;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, "-inf dB" },
        { 0.002f, "-inf dB" },   // 1.6 v² at or below 1e-5
        { 0.00251f, "-inf dB" }, // below −90 dB
        { 0.7f, "-2.1 dB" },
        { 1.0f, "4.1 dB" },
        { 0.5f, "-8.0 dB" },
        // Kept gains: the correctly rounded logarithm would show the neighbouring tenth.
        { 0x1.fc1cd4p-1f, "4.0 dB" },
        { 0x1.c7785ep-1f, "2.1 dB" },
        { 0x1.cdd69cp-2f, "-9.7 dB" },
        { 0x1.cdd69ep-2f, "-9.7 dB" }, // a second level with the same gain
        { 0x1.e5e748p-4f, "-33.0 dB" },
    };
    for (const Case& c : cases)
        EXPECT_EQ (formatParamValue (P::master, c.level), c.text) << std::hexfloat << c.level;
}
} // namespace
