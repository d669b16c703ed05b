/*
 * Checks the warmth saturator against a double-precision reference: zero amount passes samples
 * unchanged, full amount gives 0.625·tanh(1.6x) in Q24, and a partial amount cross-fades linearly
 * between dry and saturated.
 */
#include "dsp/Warmth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
// Zero, ±1, values below and at full scale (1 << 24), beyond it, and both 32-bit extremes.
const int32_t kInputs[] = { 0, 1, -1, 1 << 20, -(1 << 22), 1 << 24, -(1 << 24), 3 << 24, INT32_MAX, INT32_MIN };

double saturated (int32_t x)
{
    return 0.625 * std::tanh (1.6 * x / 16777216.0) * 16777216.0;
}

TEST (WarmthTest, ZeroLeavesTheSampleUntouched)
{
    for (int32_t x : kInputs)
        EXPECT_EQ (fx::warmth (x, 0), x);
    EXPECT_EQ (fx::warmthAmount (0.0f), 0);
}

TEST (WarmthTest, FullAmountGivesFiveEighthsOfTanhOfOnePointSixX)
{
    const int32_t full = fx::warmthAmount (1.0f);
    ASSERT_EQ (full, 1 << 24);
    for (int32_t x : kInputs)
        EXPECT_NEAR (fx::warmth (x, full), saturated (x), 64.0) << x;
}

TEST (WarmthTest, PartialAmountCrossFades)
{
    const int32_t quarter = fx::warmthAmount (0.25f);
    ASSERT_EQ (quarter, 1 << 22);
    for (int32_t x : { 1 << 22, -(1 << 23), 1 << 24 })
        EXPECT_NEAR (fx::warmth (x, quarter), 0.75 * x + 0.25 * saturated (x), 64.0) << x;
}
} // namespace
