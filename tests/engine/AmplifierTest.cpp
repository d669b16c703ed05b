/*
 * Checks the amplifier's fixed-point helpers: the velocity factor, the velocity gain that is
 * linear in decibels, the product that forms a voice's target gain, the stepwise interpolation
 * toward that target, and the soft-saturating output stage. Values are signed Q24, so kOne (1 <<
 * 24) is unity; q24 and real convert to and from doubles, and db turns a gain ratio into decibels
 * for the attenuation cases.
 */
#include "voice/Amplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace
{
constexpr int32_t kOne = 1 << 24;

int32_t q24 (double v)
{
    return (int32_t) std::llround (v * 16777216.0);
}
double real (int32_t v)
{
    return v / 16777216.0;
}
double db (double ratio)
{
    return 20.0 * std::log10 (ratio);
}

TEST (VelocityFactor, OneMinusAmountTimesMissingVelocity)
{
    struct Case
    {
        double amount, velocity, expected;
    };
    // Expected values follow 1 − amount × (1 − velocity): for amount 0.3 and velocity 0.6 that is
    // 1 − 0.3 × 0.4 = 0.88.
    const Case cases[] = {
        { 0.0, 0.0, 1.0 }, { 1.0, 1.0, 1.0 }, { 1.0, 0.5, 0.5 },
        { 1.0, 0.0, 0.0 }, { 0.5, 0.0, 0.5 }, { 0.3, 0.6, 0.88 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (real (velocityFactor (q24 (c.amount), q24 (c.velocity))), c.expected, 1e-6)
            << c.amount << " " << c.velocity;
}

TEST (VelocityGain, FullVelocityIsExactlyUnity)
{
    for (int dyn : { 0, 1843, 6144 })
        EXPECT_EQ (velocityGain (dyn, kOne), kOne) << dyn;
    EXPECT_EQ (velocityGain (0, 0), kOne);
}

TEST (VelocityGain, AttenuationIsLinearInDecibels)
{
    // full dynamics: 24 dB at velocity 0, 12 dB at 0.5, 6 dB at 0.75
    struct Case
    {
        int dyn;
        double velocity, expectedDb;
    };
    // The cases fit an attenuation of dyn / 256 dB times the missing velocity: 6144 / 256 = 24 dB
    // at velocity 0, 3072 gives 12, and 1843 gives 7.199, within the 0.01 dB tolerance of −7.2.
    const Case cases[] = {
        { 6144, 0.5, -12.0 }, { 6144, 0.0, -24.0 }, { 6144, 0.75, -6.0 }, { 3072, 0.0, -12.0 }, { 1843, 0.0, -7.2 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (db (real (velocityGain (c.dyn, q24 (c.velocity)))), c.expectedDb, 0.01)
            << c.dyn << " " << c.velocity;
}

TEST (AmplifierTarget, MultipliesLevelEnvelopeVelocityUnisonAndTrim)
{
    EXPECT_EQ (amplifierTarget (q24 (0.8), kOne, kOne, kOne, kOne), q24 (0.8));
    EXPECT_NEAR (real (amplifierTarget (q24 (0.8), q24 (0.5), q24 (0.25), q24 (1.25 / std::sqrt (2.0)), q24 (0.9))),
                 0.8 * 0.5 * 0.25 * 1.25 / std::sqrt (2.0) * 0.9, 1e-6);
    // A zero envelope silences the target exactly, whatever the other factors are.
    EXPECT_EQ (amplifierTarget (q24 (0.8), 0, kOne, kOne, kOne), 0);
}

TEST (InterpolatedGain, StepsEvenlyToTheTarget)
{
    for (int factor : { 2, 4 })
    {
        // Step m of factor is expected at from + (to − from) × m / factor, so the last step (m =
        // factor) lands exactly on the target.
        for (int m = 1; m <= factor; ++m)
            EXPECT_EQ (interpolatedGain (0, kOne, m, factor), (int32_t) ((int64_t) kOne * m / factor));
        EXPECT_EQ (interpolatedGain (kOne, 0, factor, factor), 0);
        EXPECT_EQ (interpolatedGain (123, 123, 1, factor), 123);
    }
    // the division truncates toward zero, also on the way down
    EXPECT_EQ (interpolatedGain (10, 0, 1, 4), 8);
    // Here 10 / 4 truncates to 2, and in the line above −10 / 4 truncates to −2, so the first of
    // four steps from 10 down to 0 gives 8.
    EXPECT_EQ (interpolatedGain (0, 10, 1, 4), 2);
}

TEST (AmplifierOut, SmallSignalGainIsTheProductOfTheFactors)
{
    const int32_t y = q24 (0.01);
    // Small signals pass at unity slope: 0.01 must come out within 0.2 %, and with the three
    // factors 0.01 × 2.8675 × 1.17 × 0.5 ≈ 0.016775 within 2e-5.
    EXPECT_NEAR (real (amplifierOut (y, kOne, kOne, kOne)), 0.01, 0.01 * 0.002);
    EXPECT_NEAR (real (amplifierOut (y, q24 (2.8675), q24 (1.17), q24 (0.5))), 0.01 * 2.8675 * 1.17 * 0.5, 2e-5);
    EXPECT_EQ (amplifierOut (y, kOne, kOne, 0), 0);
    EXPECT_EQ (amplifierOut (0, kOne, kOne, kOne), 0);
}

TEST (AmplifierOut, SaturatesSoftlyAndStaysBounded)
{
    // 2 × (tanh(0.85 u + 0.02) − tanh(0.02)) / 0.85 approaches about +2.31 and −2.40
    double prev = -1e9;
    for (double y : { -100.0, -4.0, -1.0, -0.3, 0.0, 0.3, 1.0, 4.0, 100.0 })
    {
        const double o = real (amplifierOut (q24 (y), kOne, kOne, kOne));
        EXPECT_GT (o, prev) << y; // monotonic
        // The negative limit, 2 × (−1 − tanh 0.02) / 0.85 ≈ −2.39999, sits just inside this 2.4
        // bound, because the 0.02 offset lets the curve reach further below zero than above.
        EXPECT_LT (std::fabs (o), 2.4) << y;
        if (y != 0.0)
            EXPECT_EQ (o > 0, y > 0) << y;
        prev = o;
    }
    const double top = real (amplifierOut (q24 (100.0), kOne, kOne, kOne));
    const double bottom = real (amplifierOut (q24 (-100.0), kOne, kOne, kOne));
    EXPECT_NEAR (top, 2.0 * (1.0 - std::tanh (0.02)) / 0.85, 1e-4);
    EXPECT_NEAR (bottom, 2.0 * (-1.0 - std::tanh (0.02)) / 0.85, 1e-4);
    // a full-scale signal is already bent
    EXPECT_LT (real (amplifierOut (kOne, kOne, kOne, kOne)), 0.95);
}
} // namespace
