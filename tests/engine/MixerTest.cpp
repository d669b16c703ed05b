/*
 * Checks mixSources, the per-sample mix of DCO-1, DCO-2, the sub oscillator and noise into one Q24
 * value, against a reference built from the same oscillatorStep and syncedStep calls. Each test
 * copies the fixture's Voice into expect and advances the copy alongside v, one reference step per
 * mixer call. Phases, wrap fractions and the xorshift state therefore stay equal only while
 * mixSources makes the same oscillator calls and random draws in the same order. The groups cover
 * the cross-modulation modes, the sub oscillator's divider and reset, and the noise with its
 * ever-present floor.
 */
#include "dsp/FixedPoint.h"
#include "voice/BlockParams.h"
#include "voice/Mixer.h"
#include "voice/Oscillator.h"
#include "voice/Voice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Unity in the Q24 format the levels and samples use: 2^24 = 16777216.
constexpr int32_t kOne = 1 << 24;

// Rounds a real value to Q24, e.g. q24 (0.7) = llround (11744051.2) = 11744051.
int32_t q24 (double v)
{
    return (int32_t) std::llround (v * 16777216.0);
}
// Q24 product: the operands widen to 64 bits so the product cannot overflow, and the arithmetic
// shift floors. For example, mul (q24 (0.5), q24 (0.5)) = 2^46 >> 24 = 2^22, which is 0.25.
int32_t mul (int64_t a, int64_t b)
{
    return (int32_t) ((a * b) >> 24);
}

// The noise floor's draw: one xorshift32 step of the voice's state, about ±0.00006.
int32_t floorDraw (uint32_t& random)
{
    // Shifting the signed 32-bit draw right by 21 leaves −1024 … 1023, and 1024 / 2^24 ≈ 0.000061.
    // The state is taken by reference, so each call advances it by one step.
    return ((int32_t) fx::xorshift32 (random)) >> 21;
}

// Every test starts from this voice: fixed phases, curvatures, increments and a fixed seed, so the
// reference copies can reproduce each sample bit for bit.
class MixerTest : public ::testing::Test
{
protected:
    Voice v;
    BlockParams bp;

    void SetUp() override
    {
        v.random = 0x2468ace1u;
        v.dco1.phase = 0x12345678u;
        v.dco2.phase = 0x9abcdef0u;
        v.dco1.sawCurvature = 600000;
        v.dco2.sawCurvature = 700000;
        v.inc1 = 1 << 25; // 128 samples per cycle
        // 1.5 × 2^25 = 50331648, about 85.3 samples per cycle, so DCO-2 wraps three times for
        // every two wraps of DCO-1.
        v.inc2 = (uint32_t) (1.5 * (1 << 25));
        v.pwThreshold = 0x60000000u;
        // The expected sums scale DCO-2 by this voice level and never by bp.levelD2;
        // OffSkipsAnInaudibleDco2 shows levelD2 deciding whether DCO-2 runs at all.
        v.dco2Level = q24 (0.7);
        bp.wave1 = wave::saw;
        bp.wave2 = wave::pulse;
        bp.levelD1 = q24 (0.9);
        bp.levelD2 = q24 (0.7);
        // Sub and noise start silent, so the default expected sum is DCO-2, DCO-1 and the floor
        // alone.
        bp.levelSub = 0;
        bp.levelNoise = 0;
    }
};

// ---------------------------------------------------------------- cross-modulation modes

TEST_F (MixerTest, OffSumsBothDcosAtTheirLevels)
{
    // expect is advanced in step with v. DCO-1 is stepped first because the sync and cross-mod
    // tests read its state when stepping DCO-2.
    Voice expect = v;
    for (int i = 0; i < 300; ++i)
    {
        const int32_t d1 = oscillatorStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold);
        const int32_t d2 = oscillatorStep (expect.dco2, expect.inc2, bp.wave2, expect.pwThreshold);
        // The terms follow the mixer's order: DCO-2 times its voice level, DCO-1 times levelD1,
        // then one floor draw. Each mul truncates on its own, so this sum of truncated products is
        // what must match exactly.
        const int32_t h = mul (v.dco2Level, d2) + mul (d1, bp.levelD1) + floorDraw (expect.random);
        // The sample index goes into the failure message, so a mismatch names the first sample
        // that diverges.
        ASSERT_EQ (mixSources (v, bp), h) << i;
    }
}

TEST_F (MixerTest, OffSkipsAnInaudibleDco2)
{
    // With levelD2 at zero and a negative envelope amount, DCO-2 stays unheard, so the mixer does
    // not step it and its phase stays frozen for all 50 samples.
    bp.levelD2 = 0;
    bp.mixEnvAmount = -q24 (0.5);
    const uint32_t phase2 = v.dco2.phase;
    for (int i = 0; i < 50; ++i)
        mixSources (v, bp);
    EXPECT_EQ (v.dco2.phase, phase2);

    // an envelope amount can open it, so then it runs
    bp.mixEnvAmount = q24 (0.5);
    mixSources (v, bp);
    // With the amount positive, one call advances DCO-2 by exactly one increment.
    EXPECT_EQ (v.dco2.phase, phase2 + v.inc2);
}

TEST_F (MixerTest, Sync1ResetsDco2AtEveryWrapOfDco1)
{
    // In sync1, DCO-1 runs free and its wrap fraction restarts DCO-2. A negative wrapFraction
    // marks a sample in which DCO-1 did not wrap.
    bp.xmodMode = xmod::sync1;
    Voice expect = v;
    int resets = 0;
    for (int i = 0; i < 600; ++i)
    {
        const int32_t d1 = oscillatorStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold);
        const int32_t d2 =
            syncedStep (expect.dco2, expect.inc2, bp.wave2, expect.pwThreshold, expect.dco1.wrapFraction);
        const int32_t h = mul (v.dco2Level, d2) + mul (d1, bp.levelD1) + floorDraw (expect.random);
        ASSERT_EQ (mixSources (v, bp), h) << i;
        if (v.dco1.wrapFraction >= 0)
        {
            ++resets;
            // After a reset, DCO-2's phase is its increment scaled by the wrap fraction read as a
            // 16-bit fraction of one sample.
            EXPECT_EQ (v.dco2.phase, (uint32_t) (((int64_t) v.inc2 * v.dco1.wrapFraction) >> 16));
        }
    }
    // From phase 0x12345678, DCO-1 first wraps near sample 119 and then every 128 samples (119,
    // 247, 375, 503), so four resets fall within 600 samples.
    EXPECT_GE (resets, 4);
}

TEST_F (MixerTest, Sync2ResetsDco1AtEveryWrapOfDco2)
{
    // The roles are swapped: DCO-2 is stepped first because its wrap fraction drives DCO-1's reset
    // in the same sample.
    bp.xmodMode = xmod::sync2;
    Voice expect = v;
    int resets = 0;
    for (int i = 0; i < 600; ++i)
    {
        const int32_t d2 = oscillatorStep (expect.dco2, expect.inc2, bp.wave2, expect.pwThreshold);
        const int32_t d1 =
            syncedStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold, expect.dco2.wrapFraction);
        const int32_t h = mul (v.dco2Level, d2) + mul (d1, bp.levelD1) + floorDraw (expect.random);
        ASSERT_EQ (mixSources (v, bp), h) << i;
        if (v.dco2.wrapFraction >= 0)
        {
            ++resets;
            EXPECT_EQ (v.dco1.phase, (uint32_t) (((int64_t) v.inc1 * v.dco2.wrapFraction) >> 16));
        }
    }
    // DCO-2 starts about 0.6 of a cycle in and wraps every ~85.3 samples, about seven times in 600
    // samples, so at least six resets are required.
    EXPECT_GE (resets, 6);
}

TEST_F (MixerTest, CrossModScalesDco2sIncrementByDco1)
{
    bp.xmodMode = xmod::crossMod;
    bp.xmodDepth = q24 (0.6);
    Voice expect = v;
    for (int i = 0; i < 300; ++i)
    {
        const int32_t d1 = oscillatorStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold);
        // The modulation amount is DCO-1's sample times the depth; for example, d1 = 0.5 at depth
        // 0.6 gives x = 0.3.
        const int64_t x = mul (d1, bp.xmodDepth);
        // DCO-2's increment is scaled by 1 + x in Q24, so x = 0.3 raises it by 30 %. The reference
        // applies no clamp here.
        const uint32_t inc2 = (uint32_t) (((x + kOne) * expect.inc2) >> 24);
        const int32_t d2 = oscillatorStep (expect.dco2, inc2, bp.wave2, expect.pwThreshold);
        const int32_t h = mul (v.dco2Level, d2) + mul (d1, bp.levelD1) + floorDraw (expect.random);
        ASSERT_EQ (mixSources (v, bp), h) << i;
    }
}

TEST_F (MixerTest, CrossModAtFullDepthKeepsTheIncrementInRange)
{
    // depth 1.2 on a square: the low half stops DCO-2 at the floor, the high half runs it 2.2 × faster,
    // but never beyond 0.45 cycles per sample
    bp.xmodMode = xmod::crossMod;
    // At depth 1.2 the square's two levels give 1 − 1.2 < 0 and 1 + 1.2 = 2.2. With inc2 at a
    // quarter cycle, the low level falls to kMinIncrement, and 2.2 × 0.25 = 0.55 cycles is held at
    // the cap.
    bp.xmodDepth = q24 (1.2);
    bp.wave1 = wave::square;
    v.inc2 = 0x40000000u;
    bool sawFloor = false, sawCap = false;
    for (int i = 0; i < 512; ++i)
    {
        const uint32_t before = v.dco2.phase;
        mixSources (v, bp);
        // Unsigned subtraction measures the advance modulo 2^32, so a phase that wraps during the
        // step still reads as the increment.
        const uint32_t advance = v.dco2.phase - before;
        EXPECT_GE (advance, kMinIncrement);
        EXPECT_LE (advance, 0x73333333u);
        sawFloor = sawFloor || advance == kMinIncrement;
        sawCap = sawCap || advance == 0x73333333u;
    }
    // Both limits must actually be reached within 512 samples, which is four DCO-1 cycles of 128
    // samples.
    EXPECT_TRUE (sawFloor);
    EXPECT_TRUE (sawCap);
}

TEST_F (MixerTest, RingCrossFadesFromDco2ToTheProduct)
{
    bp.xmodMode = xmod::ring;
    // With levelD1 at zero and dco2Level at unity, only the ring term is left, because mul (ring,
    // kOne) returns ring unchanged.
    bp.levelD1 = 0;
    v.dco2Level = kOne;
    for (double depth : { 0.0, 1.0 })
    {
        bp.xmodDepth = q24 (depth);
        Voice expect = v;
        for (int i = 0; i < 200; ++i)
        {
            const int32_t d1 = oscillatorStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold);
            const int32_t d2 = oscillatorStep (expect.dco2, expect.inc2, bp.wave2, expect.pwThreshold);
            const int32_t ring = depth == 0.0 ? d2 : mul (mul (d1, d2), 23488102); // plain DCO-2, or 1.4 d1 d2
            const int32_t floor = floorDraw (expect.random);
            // The floor draw is subtracted out, and one unit of slack is allowed for rounding at
            // the two ends of the crossfade.
            ASSERT_NEAR (mixSources (v, bp) - floor, ring, 1) << "depth " << depth << " sample " << i;
        }
    }
}

TEST_F (MixerTest, RingMixesAtHalfDepthAndTheDco2Level)
{
    bp.xmodMode = xmod::ring;
    bp.xmodDepth = q24 (0.5);
    v.dco2Level = q24 (0.3);
    Voice expect = v;
    for (int i = 0; i < 300; ++i)
    {
        const int32_t d1 = oscillatorStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold);
        const int32_t d2 = oscillatorStep (expect.dco2, expect.inc2, bp.wave2, expect.pwThreshold);
        // At half depth the term is half the scaled product plus half of plain DCO-2. The two
        // halves are summed in 64 bits before the DCO-2 level is applied.
        const int64_t ring = (int64_t) mul (bp.xmodDepth, mul (mul (d1, d2), 23488102)) + mul (d2, kOne - bp.xmodDepth);
        const int32_t h = mul (ring, v.dco2Level) + mul (d1, bp.levelD1) + floorDraw (expect.random);
        ASSERT_EQ (mixSources (v, bp), h) << i;
    }
}

// ---------------------------------------------------------------- sub oscillator

struct SubCase
{
    // The subtype code given to the mixer through bp.subType.
    int type;
    // How many DCO-1 wraps pass between sub resets: 2 or 4.
    int divide;
    // The waveform the reference steps the sub with.
    int waveform;
};

TEST_F (MixerTest, SubIsResetByEverySecondOrFourthWrapOfDco1)
{
    const SubCase cases[] = {
        { subtype::square1, 2, wave::square },
        { subtype::square2, 4, wave::square },
        { subtype::pulse1, 2, wave::pulse },
        { subtype::saw1, 2, wave::saw },
    };
    for (const auto& c : cases)
    {
        Voice voice = v;
        voice.sub.phase = 0x77777777u; // out of step at first: the first reset brings it into line
        bp.subType = c.type;
        bp.levelSub = q24 (0.8);
        bp.levelD1 = 0;
        bp.levelD2 = 0;
        Voice expect = voice;
        int wraps = 0;
        for (int i = 0; i < 1500; ++i)
        {
            oscillatorStep (expect.dco1, expect.inc1, bp.wave1, expect.pwThreshold);
            int32_t s = expect.dco1.wrapFraction;
            if (s >= 0)
            {
                ++wraps;
                // Only every divide-th wrap resets the sub; the other wraps pass −1, the no-reset
                // marker. With divide 4, for example, wraps 1–3 pass −1 and wrap 4 resets.
                s = wraps % c.divide == 0 ? s : -1;
            }
            // The sub runs at DCO-1's increment divided by 2 or 4, with a fixed pulse width of its
            // own.
            const int32_t sub = syncedStep (expect.sub, expect.inc1 / c.divide, c.waveform, 0x40000000u, s);
            const int32_t h = mul (sub, bp.levelSub) + floorDraw (expect.random);
            ASSERT_EQ (mixSources (voice, bp), h) << "type " << c.type << " sample " << i;
            if (s >= 0) // phase-locked to DCO-1 one or two octaves down
                EXPECT_EQ (voice.sub.phase, (uint32_t) (((int64_t) (voice.inc1 / c.divide) * s) >> 16));
        }
        // 1500 samples hold about eleven DCO-1 wraps (the first near sample 119, then one every
        // 128), so at least eight are required.
        EXPECT_GE (wraps, 8);
        // The voice's divider counts wraps since the last reset, so it ends at wraps mod divide.
        EXPECT_EQ (voice.subCount, wraps % c.divide);
    }
}

TEST_F (MixerTest, SubStaysAlignedAfterAPitchChange)
{
    bp.subType = subtype::square1;
    bp.levelSub = kOne;
    for (int i = 0; i < 700; ++i)
    {
        if (i == 300)
            v.inc1 = (uint32_t) (v.inc1 * 1.37);
        mixSources (v, bp);
        // A reset sample is one where DCO-1 wraps and the divider has just returned to 0.
        if (v.dco1.wrapFraction >= 0 && v.subCount == 0)
            EXPECT_EQ (v.sub.phase, (uint32_t) (((int64_t) (v.inc1 / 2) * v.dco1.wrapFraction) >> 16)) << i;
    }
    // one sub cycle spans two DCO-1 cycles: the sub's phase is half of DCO-1's, or half plus 0.5
    const double sub = v.sub.phase / 4294967296.0;
    const double d1 = v.dco1.phase / 4294967296.0;
    const double rel = sub * 2.0 - d1;
    // rel − round (rel) is how far 2 × sub − d1 lies from a whole number of cycles; within 1e-3
    // counts as locked.
    EXPECT_NEAR (rel - std::floor (rel + 0.5), 0.0, 1e-3);
}

TEST_F (MixerTest, SilentSubDoesNotRunButItsDividerCounts)
{
    // The sub is silent: its phase must not move, yet subCount still has to follow DCO-1's wraps
    // mod 4.
    bp.levelSub = 0;
    bp.subType = subtype::square2;
    const uint32_t phase = v.sub.phase;
    int wraps = 0;
    for (int i = 0; i < 1000; ++i)
    {
        mixSources (v, bp);
        wraps += v.dco1.wrapFraction >= 0;
    }
    EXPECT_EQ (v.sub.phase, phase);
    EXPECT_GE (wraps, 5);
    EXPECT_EQ (v.subCount, wraps % 4);
}

// ---------------------------------------------------------------- noise

TEST_F (MixerTest, NoiseDrawsTwiceThenTheFloorOnce)
{
    bp.levelD1 = 0;
    bp.levelD2 = 0;
    bp.levelNoise = q24 (0.6);
    // x mirrors v.random; with noise on, each mixer sample must take exactly three xorshift steps.
    uint32_t x = v.random;
    for (int i = 0; i < 100; ++i)
    {
        const uint32_t r1 = fx::xorshift32 (x);
        const uint32_t r2 = fx::xorshift32 (x);
        const uint32_t r3 = fx::xorshift32 (x);
        // The noise is a full-range draw (r1 >> 7 spans ±2^24, i.e. ±1 in Q24) minus a
        // quarter-range one (r2 >> 9 spans ±2^22), scaled by the noise level.
        const int32_t noise = mul (bp.levelNoise, (int64_t) (((int32_t) r1) >> 7) - (((int32_t) r2) >> 9));
        // The floor takes the third draw, after both noise draws.
        ASSERT_EQ (mixSources (v, bp), noise + (((int32_t) r3) >> 21)) << i;
        ASSERT_EQ (v.random, x);
    }
}

TEST_F (MixerTest, NoiseFloorIsAlwaysThere)
{
    bp.levelD1 = 0;
    bp.levelD2 = 0;
    uint32_t x = v.random;
    int nonZero = 0;
    for (int i = 0; i < 100; ++i)
    {
        const int32_t h = mixSources (v, bp);
        const int32_t expected = ((int32_t) fx::xorshift32 (x)) >> 21;
        ASSERT_EQ (h, expected);
        EXPECT_LE (std::abs (h), 1024); // 2^−14, about −84 dB
        nonZero += h != 0;
    }
    // With noise off only the floor draws, one step per sample, so 100 samples leave the state 100
    // steps on.
    EXPECT_EQ (v.random, x);
    // A zero draw can occur, so the check only requires more than 90 of the 100 samples to be
    // non-zero.
    EXPECT_GT (nonZero, 90);
}
} // namespace
