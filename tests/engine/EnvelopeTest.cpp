#include "voice/Envelope.h"

#include "dsp/RateTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

class EnvelopeFixture : public ::testing::Test
{
protected:
    std::vector<int32_t> table = std::vector<int32_t> (rates::kEnvCoefSize);
    Envelope env;

    void SetUp() override { rates::fillEnvCoefTable (table.data(), kRate); }

    void set (float a, float d, float s, float r, float key = 0.0f, int32_t pitch = 60 << 16, int32_t tol = 0)
    {
        setEnvelopeCoefficients (env, table.data(), (int) table.size(), a, d, s, r, key, pitch, tol);
    }

    // Control steps until the envelope leaves the attack.
    int stepsToFull()
    {
        env.retrigger();
        int n = 0;
        while (env.stage == Envelope::attack && n < 10000000)
        {
            env.step();
            ++n;
        }
        return n;
    }
};

TEST_F (EnvelopeFixture, FastestAttackReachesFullLevelInPointEightMs)
{
    set (0.0f, 0.5f, 0.5f, 0.5f);
    env.retrigger();
    int32_t previous = 0;
    int n = 0;
    for (; n < 100 && env.stage == Envelope::attack; ++n)
    {
        const int32_t out = env.step();
        if (env.stage == Envelope::attack)
        {
            EXPECT_LT (out, 1 << 24);
            EXPECT_GT (out, previous);
            previous = out;
        }
        else
        {
            EXPECT_EQ (out, 1 << 24); // exactly 1.0 on the crossing step
            EXPECT_EQ (env.level, 1 << 30);
        }
    }
    EXPECT_NEAR (n, 0.0008 * kRate, 2.0);
}

TEST_F (EnvelopeFixture, AttackTimesSpanPointEightMsToEightSeconds)
{
    for (float a : { 0.25f, 0.5f, 0.75f, 1.0f })
    {
        set (a, 0.5f, 0.5f, 0.5f);
        env.silence();
        const double T = std::pow (10000.0, (double) a) * 0.0008;
        EXPECT_NEAR (stepsToFull() / kRate, T, T * 0.01) << a;
    }
}

TEST_F (EnvelopeFixture, DecayCoversAllButThreePercentInItsTime)
{
    for (float d : { 0.2f, 0.5f, 0.8f })
    {
        const float s = 0.25f;
        set (0.0f, d, s, 0.5f);
        env.silence();
        stepsToFull();
        const double T = std::pow (8000.0, (double) d) * 0.0015;
        const int steps = (int) std::lround (T * kRate);
        for (int n = 0; n < steps; ++n)
            env.step();
        const double remaining = (env.level / 1073741824.0 - s) / (1.0 - s);
        EXPECT_NEAR (remaining, std::exp (-3.5), 0.003) << d;
        EXPECT_EQ (env.stage, Envelope::decaySustain);
    }
}

TEST_F (EnvelopeFixture, ReleaseEndsIdleBelowThreshold)
{
    set (0.0f, 0.0f, 1.0f, 0.1f);
    stepsToFull();
    env.release();
    EXPECT_EQ (env.stage, Envelope::releasing);
    int n = 0;
    int32_t out = 1;
    while (env.stage != Envelope::idle && n < 1000000)
    {
        out = env.step();
        ++n;
    }
    EXPECT_EQ (env.level, 0);
    EXPECT_EQ (out, 0);
    // From 1.0 to 2^−18 takes ln(2^18) time constants; T covers 3.5 of them.
    const double tau = std::pow (8000.0, 0.1) * 0.0015 / 3.5;
    EXPECT_NEAR (n / kRate, tau * std::log (262144.0), tau * 0.1);
    // Release of an idle envelope leaves it idle.
    env.release();
    EXPECT_EQ (env.stage, Envelope::idle);
}

TEST_F (EnvelopeFixture, RetriggerDuringReleaseAttacksFromPresentLevel)
{
    set (0.5f, 0.3f, 0.8f, 0.6f);
    stepsToFull();
    env.release();
    for (int n = 0; n < 2000; ++n)
        env.step();
    const int32_t before = env.level;
    ASSERT_GT (before, 1 << 26);
    env.retrigger();
    env.step();
    EXPECT_GT (env.level, before);
    EXPECT_EQ (env.stage, Envelope::attack);
}

TEST_F (EnvelopeFixture, ZeroSustainDecaysWithoutEnding)
{
    set (0.0f, 0.0f, 0.0f, 0.5f);
    stepsToFull();
    for (int n = 0; n < 48000; ++n)
        env.step();
    EXPECT_EQ (env.stage, Envelope::decaySustain);
    EXPECT_LT (env.level, 64);
}

TEST_F (EnvelopeFixture, SustainChangeIsFollowedAtDecayRate)
{
    set (0.0f, 0.1f, 0.8f, 0.5f);
    stepsToFull();
    for (int n = 0; n < 48000; ++n)
        env.step();
    EXPECT_NEAR (env.level, 0.8 * 1073741824.0, 1 << 12);
    set (0.0f, 0.1f, 0.2f, 0.5f);
    env.step();
    EXPECT_EQ (env.stage, Envelope::decaySustain);
    EXPECT_GT (env.level, 0.7 * 1073741824.0);
    for (int n = 0; n < 48000; ++n)
        env.step();
    EXPECT_NEAR (env.level, 0.2 * 1073741824.0, 1 << 12);
}

TEST_F (EnvelopeFixture, CoefficientIndicesWithKeyFollowAndTolerance)
{
    const int32_t a = attackTimeIndex (0.3f);
    const int32_t d = decayTimeIndex (0.4f);
    const int32_t r = decayTimeIndex (0.6f);
    EXPECT_EQ (a, (int32_t) std::llround (std::log2 ((double) (powf (10000.0f, 0.3f) * 0.0008f) / 1.466) * 256.0));
    EXPECT_EQ (d, (int32_t) std::llround (std::log2 (std::pow (8000.0, (double) 0.4f) * 0.0015 / 3.5) * 256.0));

    struct Case
    {
        float key;
        int note;
        int32_t tol;
        int shift; // steps subtracted from every index
    };
    const Case cases[] = {
        { 0.0f, 84, 0, 0 },    { 1.0f, 60, 0, 0 },    { 1.0f, 84, 0, 256 }, // two octaves up: times halved
        { 1.0f, 36, 0, -256 },                                              // two octaves down: times doubled
        { 0.5f, 72, 0, 64 },   { 1.0f, 61, 0, 10 },                         // 256 × 65536 / 1572864 = 10.67, truncated
        { 1.0f, 59, 0, -10 },  { 0.0f, 60, 37, -37 },                       // tolerance lengthens every time
    };
    for (const Case& c : cases)
    {
        set (0.3f, 0.4f, 0.5f, 0.6f, c.key, c.note << 16, c.tol);
        EXPECT_EQ (env.attackCoef, table[a - c.shift + 4096]) << c.key << " " << c.note;
        EXPECT_EQ (env.decayCoef, table[d - c.shift + 4096]) << c.key << " " << c.note;
        EXPECT_EQ (env.releaseCoef, table[r - c.shift + 4096]) << c.key << " " << c.note;
        EXPECT_EQ (env.sustain, 1 << 29);
    }
}

TEST_F (EnvelopeFixture, IndicesClampToTheTable)
{
    set (0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 127 << 16, -5000);
    EXPECT_EQ (env.attackCoef, table[0]);
    set (1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0, 5000);
    EXPECT_EQ (env.releaseCoef, table[rates::kEnvCoefSize - 1]);
}

TEST_F (EnvelopeFixture, GateEnvelopeIsFixed)
{
    setGateEnvelopeCoefficients (env, table.data(), (int) table.size());
    EXPECT_EQ (env.attackCoef, table[1695]);
    EXPECT_EQ (env.decayCoef, table[1695]);
    EXPECT_EQ (env.releaseCoef, table[2057]);
    EXPECT_EQ (env.sustain, 1 << 30);
    setGateEnvelopeCoefficients (env, table.data(), 1000);
    EXPECT_EQ (env.releaseCoef, table[999]);
}
} // namespace
