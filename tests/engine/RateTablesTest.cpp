/*
 * Checks the fixed-point coefficient tables and helpers against their closed formulas at 44.1, 48
 * and 96 kHz. Each coefficient is one minus an exponential decay, scaled by 2^30 and rounded. They
 * cover envelope time constants, oversampled filter cutoffs clipped at 0.4 of the rate, one-pole
 * filters and a plain time constant.
 */
#include "dsp/RateTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Converts a 0..1 coefficient to the tables' 2^30 scale, rounding to nearest: 1.0 becomes
// 1073741824.
int32_t expected (double x)
{
    return (int32_t) std::llround (x * 1073741824.0);
}

class RateTablesAt : public ::testing::TestWithParam<double>
{
};

TEST_P (RateTablesAt, EnvCoefficientsFollowTimeConstant)
{
    const double rate = GetParam();
    std::vector<int32_t> t (rates::kEnvCoefSize);
    rates::fillEnvCoefTable (t.data(), rate);
    for (int i : { 0, 1, 255, 1695, 2057, 2350, 3907, 4096, 6143, 6144 })
    {
        // Index i stands for a time constant of 2^(i/256 − 16) seconds: i = 4096 gives 1 s, and
        // every 256 steps double it.
        const double tau = std::pow (2.0, i / 256.0 - 16.0);
        EXPECT_EQ (t[i], expected (1.0 - std::exp (-1.0 / (tau * rate)))) << i;
    }
    // Monotonic: longer times, smaller coefficients.
    for (int i = 1; i < rates::kEnvCoefSize; ++i)
        ASSERT_LE (t[i], t[i - 1]) << i;
}

TEST_P (RateTablesAt, CutoffCoefficientsClipAtFortyPercent)
{
    const double osRate = 2.0 * GetParam();
    std::vector<int32_t> t (rates::kCutoffCoefSize);
    rates::fillCutoffCoefTable (t.data(), osRate);
    for (int i : { 0, 192, 1000, 1500, 2400 })
    {
        // The frequency doubles every 192 steps from 15 Hz. At an oversampled 96000 the 38400 Hz
        // cap is reached near index 2173, so 2400 is clipped and 1000 (about 552 Hz) is not.
        const double f = std::min (15.0 * std::pow (2.0, i / 192.0), 0.4 * osRate);
        EXPECT_EQ (t[i], expected (1.0 - std::exp (-2.0 * M_PI * f / osRate))) << i;
    }
    const int32_t clipped = expected (1.0 - std::exp (-2.0 * M_PI * 0.4));
    EXPECT_EQ (t[2400], clipped);
    EXPECT_LT (t[1000], clipped);
}

INSTANTIATE_TEST_SUITE_P (Rates, RateTablesAt, ::testing::Values (44100.0, 48000.0, 96000.0));

TEST (OnePoleCoefficient, MatchesFormulaAndClipsBelowNyquist)
{
    EXPECT_EQ (onePoleCoefficient (110.0, 192000.0), expected (1.0 - std::exp (-2.0 * M_PI * 110.0 / 192000.0)));
    EXPECT_EQ (onePoleCoefficient (12.0, 88200.0), expected (1.0 - std::exp (-2.0 * M_PI * 12.0 / 88200.0)));
    // 40 kHz lies above 0.49 × 48 kHz, so it gives the coefficient of 23520 Hz.
    EXPECT_EQ (onePoleCoefficient (40000.0, 48000.0), onePoleCoefficient (0.49 * 48000.0, 48000.0));
    EXPECT_EQ (onePoleCoefficient (0.0, 48000.0), 0);
}

TEST (TimeConstantCoefficient, LimiterReleaseOf150ms)
{
    EXPECT_EQ (timeConstantCoefficient (0.15, 44100.0), expected (1.0 - std::exp (-1.0 / (0.15 * 44100.0))));
}
} // namespace
