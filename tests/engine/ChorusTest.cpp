/*
 * Tests the stereo chorus on signed Q24 integer samples, processed in place in chunks as the
 * engine does, with settings of mode, depth and hiss. It checks that each mode settles after its
 * glides on the row's sweep rate, delay range and type, that off is bit-exact once faded, that the
 * wet part depends only on the mono sum, and the static centre delay, hiss level, compander table,
 * overdrive bounds, what prepare keeps, chunk-size independence, and that the idle way renders the
 * bits of full processing. ChorusTest prepares one chorus at 48 kHz and feeds it through run.
 */
#include "effects/Chorus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
// Half of unity in Q24, the depth most tests use.
constexpr int32_t kHalfDepth = 1 << 23;
constexpr int32_t kGlideSlack = 2000; // the integer glide rests within this of its target

int32_t q24 (double v)
{
    return (int32_t) std::llround (v * 16777216.0);
}

struct Signal
{
    std::vector<int32_t> left, right;
    explicit Signal (int n) : left ((size_t) n, 0), right ((size_t) n, 0) {}
};

// Deterministic noise at about a quarter of full scale.
Signal noise (int n, uint32_t seed)
{
    Signal s (n);
    for (int i = 0; i < n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The arithmetic shift by 9 leaves a signed value of at most 2^22 in size, a quarter of
        // the unity 2^24.
        s.left[(size_t) i] = ((int32_t) seed) >> 9;
        seed = seed * 1664525u + 1013904223u;
        s.right[(size_t) i] = ((int32_t) seed) >> 9;
    }
    return s;
}

class ChorusTest : public ::testing::Test
{
protected:
    void SetUp() override { chorus.prepare (kRate); }

    // Processes the signal in chunks of up to 32 samples, as the engine does, with the fixture's hiss.
    void run (Signal& s, int mode, int32_t depth, int chunk = 32)
    {
        const int n = (int) s.left.size();
        // The last chunk is cut to what remains, so n need not be a multiple of chunk.
        for (int i = 0; i < n; i += chunk)
            chorus.process (&s.left[(size_t) i], &s.right[(size_t) i], std::min (chunk, n - i), { mode, depth, hiss });
    }

    // Read by run on each call, so a test can switch hiss between runs of the same chorus.
    bool hiss = false;

    void runSilence (int n, int mode, int32_t depth)
    {
        Signal s (n);
        run (s, mode, depth);
    }

    Chorus chorus;
};

struct ModeCase
{
    int mode;
    double rateHz;
    double minMs;
    double maxMs;
    bool jx;
};

class ChorusModeTest : public ChorusTest, public ::testing::WithParamInterface<ModeCase>
{
};

// At half depth the sweep is the row's range (×1.3 for the Juno types) around its centre.
TEST_P (ChorusModeTest, SettlesOnTheSweepRateAndTypeOfItsRow)
{
    const ModeCase c = GetParam();
    // One second of silence, long enough for the glides to come within kGlideSlack of their
    // targets.
    runSilence (48000, c.mode, kHalfDepth);

    EXPECT_EQ (chorus.isJx(), c.jx);
    EXPECT_NEAR (chorus.minimumDelay(), q24 (c.minMs), kGlideSlack);
    EXPECT_NEAR (chorus.maximumDelay(), q24 (c.maxMs), kGlideSlack);
    EXPECT_NEAR (chorus.wetLevel(), 1 << 24, kGlideSlack);
    const uint32_t increment = (uint32_t) std::llround (c.rateHz / kRate * 4294967296.0);
    // Exact equality: the phase must have advanced by the row's rounded increment on every one of
    // the 48000 samples, wrapping in 32 bits, with no glide in the rate.
    EXPECT_EQ (chorus.lfoPhase(), (uint32_t) (48000u * increment));
}

// Juno rows 1 and 2 share 3.505 ± 2.3985 ms, from 1.1065 to 5.9035 ms; row 3 is 3.5 ± 0.26 ms; the
// JX rows give their bounds directly.
INSTANTIATE_TEST_SUITE_P (Modes, ChorusModeTest,
                          ::testing::Values (ModeCase { 1, 0.513, 3.505 - 1.845 * 1.3, 3.505 + 1.845 * 1.3, false },
                                             ModeCase { 2, 0.863, 3.505 - 1.845 * 1.3, 3.505 + 1.845 * 1.3, false },
                                             ModeCase { 3, 9.75, 3.5 - 0.2 * 1.3, 3.5 + 0.2 * 1.3, false },
                                             ModeCase { 4, 0.7, 0.86, 3.5, true }, ModeCase { 5, 1.0, 1.2, 3.45, true },
                                             ModeCase { 7, 0.513, 1.66, 5.35, true }));

TEST_F (ChorusTest, SweepNeverReachesBelowSixTenthsOfAMillisecond)
{
    runSilence (48000, Chorus::juno1, 1 << 24);
    // At full depth the spread doubles to 1.845 × 2.6 = 4.797 ms, which from 3.505 would reach
    // below zero, so the 0.6 ms floor holds while the top reaches 8.302 ms.
    EXPECT_NEAR (chorus.minimumDelay(), q24 (0.6), kGlideSlack);
    EXPECT_NEAR (chorus.maximumDelay(), q24 (3.505 + 1.845 * 2.6), kGlideSlack);
}

TEST_F (ChorusTest, OffFromTheStartLeavesTheSignalBitExact)
{
    Signal in = noise (4800, 7);
    Signal s = in;
    hiss = true;
    // Even with hiss requested, a chorus that was never on adds nothing and leaves its LFO at
    // zero.
    run (s, Chorus::off, kHalfDepth);
    EXPECT_EQ (s.left, in.left);
    EXPECT_EQ (s.right, in.right);
    EXPECT_EQ (chorus.wetLevel(), 0);
    EXPECT_EQ (chorus.lfoPhase(), 0u);
}

TEST_F (ChorusTest, OffFadesOutWithThePreviousTypeThenBypasses)
{
    Signal warm = noise (24000, 3);
    run (warm, Chorus::jx1, kHalfDepth);
    ASSERT_TRUE (chorus.isJx());
    int32_t previous = chorus.wetLevel();

    // The fade: the wet level falls chunk by chunk and the JX type is kept.
    int chunks = 0;
    // The chunk cap ends the loop if the level never reaches zero.
    while (chorus.wetLevel() > 0 && chunks < 4000)
    {
        Signal s = noise (32, 100u + (uint32_t) chunks);
        run (s, Chorus::off, kHalfDepth);
        EXPECT_LT (chorus.wetLevel(), previous);
        previous = chorus.wetLevel();
        ++chunks;
    }
    EXPECT_EQ (chorus.wetLevel(), 0);
    EXPECT_TRUE (chorus.isJx());
    EXPECT_GT (chunks, 10); // a glide, not a cut

    const Signal in = noise (4800, 11);
    Signal s = in;
    run (s, Chorus::off, kHalfDepth);
    EXPECT_EQ (s.left, in.left);
    EXPECT_EQ (s.right, in.right);
}

TEST_F (ChorusTest, SwitchingOnFadesTheWetSignalIn)
{
    runSilence (32, Chorus::juno2, kHalfDepth);
    EXPECT_GT (chorus.wetLevel(), 0);
    // One 32-sample chunk after switching on, the wet level is above zero but still under a
    // quarter of unity.
    EXPECT_LT (chorus.wetLevel(), 1 << 22);
    EXPECT_FALSE (chorus.isJx());
}

// Both lines are fed from the mono sum; the dry signal passes at full level on its own side.
TEST_F (ChorusTest, WetDependsOnlyOnTheMonoSum)
{
    const Signal in = noise (9600, 5);
    Signal swapped (9600);
    // Swapping the sides keeps the mono sum, so the wet part added to each side must be the same
    // even though the dry parts differ.
    swapped.left = in.right;
    swapped.right = in.left;

    Signal a = in;
    run (a, Chorus::juno1, kHalfDepth);
    Chorus other;
    other.prepare (kRate);
    Signal b = swapped;
    for (int i = 0; i < 9600; i += 32)
        other.process (&b.left[(size_t) i], &b.right[(size_t) i], 32, { Chorus::juno1, kHalfDepth });

    bool anyWet = false;
    for (size_t i = 0; i < 9600; ++i)
    {
        ASSERT_EQ (a.left[i] - in.left[i], b.left[i] - swapped.left[i]) << i;
        ASSERT_EQ (a.right[i] - in.right[i], b.right[i] - swapped.right[i]) << i;
        anyWet = anyWet || a.left[i] != in.left[i];
    }
    // Guards against a pass where both runs add nothing at all.
    EXPECT_TRUE (anyWet);
}

struct StaticDelayCase
{
    int mode;
    double centreMs;
};

class ChorusStaticDelayTest : public ChorusTest, public ::testing::WithParamInterface<StaticDelayCase>
{
};

// At depth 0 the lines hold a fixed delay at the centre of the row's range.
TEST_P (ChorusStaticDelayTest, ImpulseReturnsAfterTheCentreDelay)
{
    const StaticDelayCase c = GetParam();
    // Depth 0 for a second, so the delay has settled at the centre before the impulse arrives.
    runSilence (48000, c.mode, 0);

    Signal s (480);
    s.left[0] = s.right[0] = 1 << 23;
    run (s, c.mode, 0);
    // The search starts at 1 to skip the dry impulse at sample 0.
    int peak = 1;
    for (int i = 1; i < 480; ++i)
        if (std::abs (s.left[(size_t) i]) > std::abs (s.left[(size_t) peak]))
            peak = i;
    // For the Juno rows 3.505 ms × 48 = 168.24 samples, so the peak must lie from 167 to 171.
    const double expected = c.centreMs * 0.001 * kRate;
    EXPECT_GE (peak, (int) expected - 1);
    EXPECT_LE (peak, (int) expected + 3);
    // More than an eighth of the 1 << 23 impulse must come back.
    EXPECT_GT (s.left[(size_t) peak], 1 << 20);
}

// The JX centres are the midpoints of their rows' ranges: (0.86 + 3.5) / 2 = 2.18 and (1.2 + 3.45)
// / 2 = 2.325.
INSTANTIATE_TEST_SUITE_P (Modes, ChorusStaticDelayTest,
                          ::testing::Values (StaticDelayCase { 1, 3.505 }, StaticDelayCase { 2, 3.505 },
                                             StaticDelayCase { 4, 2.18 }, StaticDelayCase { 5, 2.325 }));

TEST_F (ChorusTest, HissOnlyWithTheNoiseSettingAndWhileActive)
{
    hiss = false;
    Signal quiet (4800);
    run (quiet, Chorus::juno1, kHalfDepth);
    EXPECT_TRUE (std::all_of (quiet.left.begin(), quiet.left.end(), [] (int32_t v) { return v == 0; }));

    hiss = true;
    // This local Signal hides the member hiss for the rest of the test, but run still reads the
    // member, now true.
    Signal hiss (4800);
    run (hiss, Chorus::juno1, kHalfDepth);
    const auto loud = [] (int32_t v) { return std::abs (v) > 4; };
    EXPECT_TRUE (std::any_of (hiss.left.begin(), hiss.left.end(), loud));
    EXPECT_TRUE (std::any_of (hiss.right.begin(), hiss.right.end(), loud));
    EXPECT_NE (hiss.left, hiss.right); // each side has its own share of the noise

    // Below -60 dB of full scale.
    for (size_t i = 0; i < hiss.left.size(); ++i)
        ASSERT_LT (std::abs (hiss.left[i]), 1 << 14);

    // Fades out with the chorus, then nothing.
    runSilence (48000, Chorus::off, kHalfDepth);
    // After a second of off the fade has ended, so the hiss is gone too.
    Signal after (4800);
    run (after, Chorus::off, kHalfDepth);
    EXPECT_TRUE (std::all_of (after.left.begin(), after.left.end(), [] (int32_t v) { return v == 0; }));
    EXPECT_TRUE (std::all_of (after.right.begin(), after.right.end(), [] (int32_t v) { return v == 0; }));
}

TEST_F (ChorusTest, CompanderTableIsATwoToOneGainCappedAtEight)
{
    // The cases fit a gain of 0.5 / sqrt(index / 512), capped at 8: index 32 gives 0.5 / 0.25 = 2,
    // 512 gives 0.5, and 1024 gives 0.5 / sqrt 2.
    EXPECT_EQ (chorus.companderGain (0), 8 << 24);
    EXPECT_EQ (chorus.companderGain (1), 8 << 24);   // 0.5 / sqrt(1/512) is above 8
    EXPECT_EQ (chorus.companderGain (32), 2 << 24);  // level 1/16
    EXPECT_EQ (chorus.companderGain (128), 1 << 24); // unity at 0.25
    EXPECT_EQ (chorus.companderGain (512), 1 << 23);
    EXPECT_EQ (chorus.companderGain (1024), q24 (std::sqrt (0.125)));
}

TEST_F (ChorusTest, OverdrivenInputStaysBounded)
{
    for (int mode : { 1, 3, 4 })
    {
        Chorus c;
        c.prepare (kRate);
        Signal s (9600);
        // A square wave of ±4.0 in Q24, switching every 50 samples, far above full scale, at full
        // depth.
        for (int i = 0; i < 9600; ++i)
            s.left[(size_t) i] = s.right[(size_t) i] = ((i / 50) & 1) ? (4 << 24) : -(4 << 24);
        const Signal in = s;
        for (int i = 0; i < 9600; i += 32)
            c.process (&s.left[(size_t) i], &s.right[(size_t) i], 32, { mode, 1 << 24 });
        for (size_t i = 0; i < 9600; ++i)
        {
            // The difference is taken in 64 bits, since output minus input at such levels can
            // overflow int32; the wet part must stay under 4.0.
            ASSERT_LT (std::abs ((int64_t) s.left[i] - in.left[i]), (int64_t) 4 << 24) << "mode " << mode;
            ASSERT_LT (std::abs ((int64_t) s.right[i] - in.right[i]), (int64_t) 4 << 24) << "mode " << mode;
        }
    }
}

TEST_F (ChorusTest, PrepareClearsTheLinesButKeepsSweepAndLevel)
{
    Signal warm = noise (24000, 9);
    run (warm, Chorus::juno1, kHalfDepth);
    const uint32_t phase = chorus.lfoPhase();
    const int32_t wet = chorus.wetLevel();
    const int32_t lo = chorus.minimumDelay();

    // A new rate, yet the LFO phase and glide state must carry over unchanged, so preparing again
    // neither restarts the sweep nor the fade.
    chorus.prepare (44100.0);
    EXPECT_EQ (chorus.lfoPhase(), phase);
    EXPECT_EQ (chorus.wetLevel(), wet);
    EXPECT_EQ (chorus.minimumDelay(), lo);

    // Nothing of the earlier signal remains in the buckets.
    Signal s (4800);
    run (s, Chorus::juno1, kHalfDepth);
    // With hiss off, silence in after prepare must give silence out.
    EXPECT_TRUE (std::all_of (s.left.begin(), s.left.end(), [] (int32_t v) { return v == 0; }));
}

TEST_F (ChorusTest, ChunkSizeAndInstanceDoNotChangeTheOutput)
{
    hiss = true;
    Signal a = noise (9600, 21);
    Signal b = a;
    run (a, Chorus::juno12, kHalfDepth, 32);

    Chorus other;
    other.prepare (kRate);
    // Chunks of 7 start at other points than the 32-sample ones; identical bits mean the sweep,
    // the glides and the hiss do not depend on where chunks begin.
    for (int i = 0; i < 9600; i += 7)
        other.process (&b.left[(size_t) i], &b.right[(size_t) i], std::min (7, 9600 - i),
                       { Chorus::juno12, kHalfDepth, true });
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

struct IdleCase
{
    const char* name;
    int mode;
    int32_t tail; // the last input before the silence: its sign decides where the input filters come to rest
    bool hiss;
    bool idles;
};

class ChorusIdleTest : public ChorusTest, public ::testing::WithParamInterface<IdleCase>
{
};

// A phrase, a second and a half of silence, another phrase: the same bits with the idle way as without it.
TEST_P (ChorusIdleTest, IdleWayRendersTheBitsOfTheFullProcessing)
{
    const IdleCase c = GetParam();
    Chorus full;
    full.prepare (kRate);
    // This reference instance never takes the idle way; the fixture's chorus keeps its default.
    full.setIdleSkip (false);
    hiss = c.hiss;

    Signal s = noise (9600, 5);
    // The last 600 samples of the first phrase hold the case's tail value.
    for (int i = 9000; i < 9600; ++i)
        s.left[(size_t) i] = s.right[(size_t) i] = c.tail;
    const Signal second = noise (4800, 6);
    // resize pads with zeros: 72000 samples, a second and a half at 48 kHz, before the second
    // phrase is appended.
    s.left.resize (9600 + 72000);
    s.right.resize (9600 + 72000);
    s.left.insert (s.left.end(), second.left.begin(), second.left.end());
    s.right.insert (s.right.end(), second.right.begin(), second.right.end());

    Signal t = s;
    run (s, c.mode, kHalfDepth);
    for (size_t i = 0; i < t.left.size(); i += 32)
        full.process (&t.left[i], &t.right[i], (int) std::min<size_t> (32, t.left.size() - i),
                      { c.mode, kHalfDepth, c.hiss });
    EXPECT_EQ (s.left, t.left);
    EXPECT_EQ (s.right, t.right);
    EXPECT_EQ (chorus.lfoPhase(), full.lfoPhase());
    // The reference must report no idle chunks, so the comparison really sets the idle way against
    // full processing.
    EXPECT_EQ (full.idleChunks(), 0u);
    // The silence spans 72000 / 32 = 2250 chunks, of which more than 1500 must be idle; with hiss
    // on, none may be.
    if (c.idles)
        EXPECT_GT (chorus.idleChunks(), 1500u) << "most of the silence";
    else
        EXPECT_EQ (chorus.idleChunks(), 0u);

    // Resting below zero, the input filters feed the buckets a small negative value, and the lines give a
    // constant; resting at zero, they give silence.
    const int32_t rest = s.left[9600 + 71999];
    // rest is the last sample of the silence.
    if (c.idles && c.tail < 0)
        EXPECT_LT (rest, 0);
    else if (c.idles)
        EXPECT_EQ (rest, 0);
}

// The name field only labels the case; the test reads mode, tail, hiss and idles.
INSTANTIATE_TEST_SUITE_P (Tails, ChorusIdleTest,
                          ::testing::Values (IdleCase { "I, rising tail", Chorus::juno1, 1 << 20, false, true },
                                             IdleCase { "I, falling tail", Chorus::juno1, -(1 << 20), false, true },
                                             IdleCase { "I+II, falling tail", Chorus::juno12, -(1 << 22), false, true },
                                             IdleCase { "JX I, rising tail", Chorus::jx1, 1 << 20, false, true },
                                             IdleCase { "JX II, falling tail", Chorus::jx2, -(1 << 20), false, true },
                                             IdleCase { "II with hiss", Chorus::juno2, -(1 << 20), true, false }));
} // namespace
