#include "effects/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Processes count samples of the inputs (left untouched) through the stage into float outputs.
void processInto (OutputStage& stage, const int32_t* inL, const int32_t* inR, float* outL, float* outR, int count,
                  const OutputStage::Settings& settings)
{
    std::vector<int32_t> l (inL, inL + count), r (inR, inR + count);
    stage.process (l.data(), r.data(), count, settings);
    OutputStage::toFloat (l.data(), outL, count);
    OutputStage::toFloat (r.data(), outR, count);
}

class OutputStageFixture : public ::testing::Test
{
protected:
    OutputStage stage;
    std::vector<float> outL, outR;

    void SetUp() override { stage.prepare (48000.0); }

    void run (const std::vector<int32_t>& l, const std::vector<int32_t>& r, int32_t M)
    {
        outL.assign (l.size(), 0.0f);
        outR.assign (r.size(), 0.0f);
        for (size_t at = 0; at < l.size(); at += 32)
        {
            const int n = (int) std::min<size_t> (32, l.size() - at);
            processInto (stage, l.data() + at, r.data() + at, outL.data() + at, outR.data() + at, n, { M, 0 });
        }
    }
};

// A square wave of period 2 × half samples: the DC blocker lets it through almost unchanged.
std::vector<int32_t> square (int count, int32_t amplitude, int half)
{
    std::vector<int32_t> s (count);
    for (int n = 0; n < count; ++n)
        s[n] = ((n / half) & 1) ? -amplitude : amplitude;
    return s;
}

TEST (OutputStage, MasterGainIsOnePointSixTimesSquare)
{
    EXPECT_EQ (OutputStage::masterGain (1.0f), 26843546);
    EXPECT_EQ (OutputStage::masterGain (0.0f), 0);
    const float m = 0.7f;
    EXPECT_EQ (OutputStage::masterGain (m), (int32_t) std::llround ((double) (1.6f * m * m) * 16777216.0));
}

TEST (OutputStage, SoftClipPassesUpToPointNineThenBends)
{
    EXPECT_EQ (OutputStage::softClip (0), 0.0f);
    EXPECT_EQ (OutputStage::softClip (1 << 23), 0.5f);
    const int64_t p9 = (int64_t) std::llround (0.9 * 16777216.0) - 1;
    EXPECT_FLOAT_EQ (OutputStage::softClip (p9), (float) (p9 / 16777216.0));
    EXPECT_FLOAT_EQ (OutputStage::softClip (-p9), (float) (-p9 / 16777216.0));
    // f = 1.0: d = 1, output 0.95.
    EXPECT_FLOAT_EQ (OutputStage::softClip (1 << 24), 0.95f);
    EXPECT_FLOAT_EQ (OutputStage::softClip (-(1 << 24)), -0.95f);
    EXPECT_LT (OutputStage::softClip ((int64_t) 4 << 24), 1.0f);
    EXPECT_GT (OutputStage::softClip ((int64_t) 4 << 24), OutputStage::softClip ((int64_t) 2 << 24));
}

TEST_F (OutputStageFixture, ReleaseCoefficientIs150ms)
{
    EXPECT_EQ (stage.releaseCoefficient(),
               (int32_t) std::llround ((1.0 - std::exp (-1.0 / (0.15 * 48000.0))) * 1073741824.0));
}

TEST_F (OutputStageFixture, FullScaleAtFullMasterIsHeldAtThreshold)
{
    const auto in = square (4800, 1 << 24, 24);
    run (in, in, OutputStage::masterGain (1.0f));
    float peak = 0.0f;
    for (size_t n = 100; n < outL.size(); ++n)
        peak = std::max (peak, std::fabs (outL[n]));
    EXPECT_NEAR (peak, 14948499.0 / 16777216.0, 1e-6);
    EXPECT_LE (peak, 0.9f);
    EXPECT_GE (stage.limiterEnvelope(), OutputStage::kThreshold);
}

TEST_F (OutputStageFixture, QuietSignalPassesWithMasterGainOnly)
{
    const auto in = square (960, 1 << 22, 48);
    const int32_t M = OutputStage::masterGain (1.0f);
    run (in, in, M);
    // 0.25 × 1.6 = 0.4, below the threshold: the limiter leaves it alone, the soft clip too.
    EXPECT_NEAR (outL[0], 0.4f, 1e-6);
    EXPECT_EQ (outL[0], outR[0]);
    EXPECT_LT (stage.limiterEnvelope(), OutputStage::kThreshold);
}

TEST_F (OutputStageFixture, LimiterIsSharedByBothChannels)
{
    const auto loud = square (960, 1 << 24, 24);
    const auto quiet = square (960, 1 << 22, 24);
    run (quiet, loud, OutputStage::masterGain (1.0f));
    // The loud right channel pulls the left one down by the same gain.
    const float ratio = outL[500] / outR[500];
    EXPECT_NEAR (ratio, 0.25f, 1e-3);
    EXPECT_LT (std::fabs (outL[500]), 0.4f * 0.9f);
}

TEST_F (OutputStageFixture, OutputNeverReachesOne)
{
    const auto extreme = square (2000, INT32_MAX, 3);
    auto extremeNeg = extreme;
    for (auto& v : extremeNeg)
        v = v == INT32_MAX ? INT32_MIN : INT32_MAX;
    run (extreme, extremeNeg, OutputStage::masterGain (1.0f));
    for (size_t n = 0; n < outL.size(); ++n)
    {
        ASSERT_LT (std::fabs (outL[n]), 1.0f) << n;
        ASSERT_LT (std::fabs (outR[n]), 1.0f) << n;
    }
}

TEST_F (OutputStageFixture, DcIsBlocked)
{
    std::vector<int32_t> dc (48000, 1 << 22);
    run (dc, dc, OutputStage::masterGain (0.7f));
    EXPECT_EQ (outL.back(), 0.0f); // a positive residue decays all the way to zero
    std::vector<int32_t> zero (48000, 0);
    run (zero, zero, OutputStage::masterGain (0.7f));
    // The integer blocker's floor rounding leaves a negative residue resting where one step of the
    // pole no longer moves it: below 2000 units, that is under −78 dB.
    EXPECT_LE (outL.back(), 0.0f);
    EXPECT_LT (std::fabs (outL.back()), 2000.0f * 0.784f / 16777216.0f + 1e-9f);
    EXPECT_EQ (outL[47990], outL.back());
}

TEST_F (OutputStageFixture, SilenceFromRestStaysAtZero)
{
    std::vector<int32_t> zero (4800, 0);
    run (zero, zero, OutputStage::masterGain (1.0f));
    for (size_t n = 0; n < outL.size(); ++n)
        ASSERT_EQ (outL[n], 0.0f) << n;
}

struct HeldCase
{
    const char* name;
    int32_t before; // amplitude of a square wave before the held values
    int32_t left, right;
    int32_t warmth;
    float master;
};

class OutputStageIdleTest : public ::testing::TestWithParam<HeldCase>
{
};

// A square wave, then three seconds of held values, then the square again: the idle way, taken once the DC
// blocker and the limiter rest (the limiter's release takes about a second and a half from full scale), gives
// the bits of the full processing.
TEST_P (OutputStageIdleTest, IdleWayRendersTheBitsOfTheFullProcessing)
{
    const HeldCase c = GetParam();
    std::vector<int32_t> l = square (4800, c.before, 24), r = l;
    l.insert (l.end(), 144000, c.left);
    r.insert (r.end(), 144000, c.right);
    const std::vector<int32_t> again = square (4800, c.before, 24);
    l.insert (l.end(), again.begin(), again.end());
    r.insert (r.end(), again.begin(), again.end());

    std::vector<float> outs[2][2];
    uint64_t idle[2];
    for (int skip = 0; skip < 2; ++skip)
    {
        OutputStage stage;
        stage.prepare (48000.0);
        stage.setIdleSkip (skip == 1);
        outs[skip][0].assign (l.size(), 0.0f);
        outs[skip][1].assign (l.size(), 0.0f);
        for (size_t at = 0; at < l.size(); at += 32)
            processInto (stage, &l[at], &r[at], &outs[skip][0][at], &outs[skip][1][at], 32,
                         { OutputStage::masterGain (c.master), c.warmth });
        idle[skip] = stage.idleChunks();
    }
    EXPECT_EQ (outs[0][0], outs[1][0]);
    EXPECT_EQ (outs[0][1], outs[1][1]);
    EXPECT_EQ (idle[0], 0u);
    EXPECT_GT (idle[1], 2000u) << "most of the last two held seconds";
}

INSTANTIATE_TEST_SUITE_P (Held, OutputStageIdleTest,
                          ::testing::Values (HeldCase { "silence after a quiet square", 1 << 22, 0, 0, 0, 0.7f },
                                             HeldCase { "silence with warmth", 1 << 22, 0, 0, 1 << 23, 1.0f },
                                             HeldCase { "small offsets with warmth", 1 << 20, -3, 2, 1 << 22, 0.7f },
                                             HeldCase { "an offset after the limiter held", 1 << 24, 1 << 20,
                                                        -(1 << 20), 1 << 24, 1.0f }));
} // namespace
