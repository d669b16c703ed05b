/*
 * Tests the integer reverb. Its eight lines stretch with size, and their gains lose 60 dB over the
 * RT60. A pre-delay comes before the first reflection, and a wet level fades when it is turned
 * off. Size and damping change only past a small step. The run helper always hands process the
 * size and damping the reverb already holds, so only follow and update move them. Outputs are
 * compared bit for bit.
 */
#include "effects/Reverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
// Mix on the 2^24 scale; 1 << 24 is full.
constexpr int32_t kMix = 1 << 24;
constexpr int32_t kImpulse = 1 << 23;
const double kBaseMs[8] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.9, 67.7, 73.1 };

struct Signal
{
    std::vector<int32_t> left, right;
    explicit Signal (int n) : left ((size_t) n, 0), right ((size_t) n, 0) {}
};

// Processes in place in chunks of chunk samples, the last one possibly shorter.
void run (Reverb& reverb, Signal& s, bool on, int32_t mix = kMix, int chunk = 32)
{
    const int n = (int) s.left.size();
    for (int i = 0; i < n; i += chunk)
        reverb.process (&s.left[(size_t) i], &s.right[(size_t) i], std::min (chunk, n - i),
                        { on, mix, (float) reverb.currentSize(), (float) reverb.currentDamping() });
}

// Sums absolute values in int64, since tens of thousands of 2^23-sized samples overflow int32.
int64_t energy (const std::vector<int32_t>& x, int from, int to)
{
    int64_t e = 0;
    for (int i = from; i < to; ++i)
        e += std::abs ((int64_t) x[(size_t) i]);
    return e;
}

bool silent (const std::vector<int32_t>& x)
{
    return std::all_of (x.begin(), x.end(), [] (int32_t v) { return v == 0; });
}

class ReverbTest : public ::testing::Test
{
protected:
    void SetUp() override { reverb.prepare (kRate); }
    Reverb reverb;
};

// Stretch follows 0.55 + 1.5 × size (0.6 gives 1.45) and RT60 follows 0.5 + 7.5 × size² seconds
// (1.0 gives 8).
struct SizeCase
{
    double size;
    double stretch;
    double rt60;
};

class ReverbSizeTest : public ReverbTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P (ReverbSizeTest, LengthsStretchAndGainsReachMinusSixtyDecibelsAfterRt60)
{
    const SizeCase c = GetParam();
    reverb.update (c.size, 0.4);
    for (int k = 0; k < 8; ++k)
    {
        const double samples = kBaseMs[k] * c.stretch * 0.001 * kRate;
        // Line lengths are in 1/65536 samples and must match to one such step.
        EXPECT_NEAR ((double) reverb.lineLength (k) / 65536.0, samples, 1.0 / 65536.0) << k;
        // Passes that add up to rt60 seconds lose 60 dB.
        const double passes = c.rt60 * kRate / samples;
        const double gain = reverb.lineGain (k) / 1073741824.0;
        EXPECT_NEAR (passes * 20.0 * std::log10 (gain), -60.0, 1e-5) << k;
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, ReverbSizeTest,
                          ::testing::Values (SizeCase { 0.0, 0.55, 0.5 }, SizeCase { 0.6, 1.45, 0.5 + 7.5 * 0.36 },
                                             SizeCase { 1.0, 2.05, 8.0 }));

TEST_F (ReverbTest, PrepareSizesTheLinesAndStartsAtSizeSixTenths)
{
    // Capacities double with the rate; the longest line, 73.1 × 2.05 ms ≈ 7193 samples at 48 kHz,
    // fits in 16384.
    EXPECT_EQ (reverb.lineCapacity(), 16384);
    EXPECT_EQ (reverb.preDelayCapacity(), 8192);
    EXPECT_EQ (reverb.currentSize(), 0.6);
    EXPECT_EQ (reverb.currentDamping(), 0.4);
    EXPECT_EQ (reverb.lineLength (0), (int64_t) (29.7 * 1.45 * 0.001 * kRate * 65536.0));
    EXPECT_EQ (reverb.wetLevel(), 0);

    reverb.update (1.0, 0.0);
    // prepare resets size and damping to 0.6 and 0.4, dropping the earlier update.
    reverb.prepare (96000.0);
    EXPECT_EQ (reverb.lineCapacity(), 32768);
    EXPECT_EQ (reverb.preDelayCapacity(), 16384);
    EXPECT_EQ (reverb.currentSize(), 0.6);
    EXPECT_EQ (reverb.currentDamping(), 0.4);
}

TEST_F (ReverbTest, FollowUpdatesOnlyOnMovesAboveTwoThousandths)
{
    // Both values moved 0.0015, under the 0.002 step, so neither is taken.
    reverb.follow (0.6015f, 0.3985f);
    EXPECT_EQ (reverb.currentSize(), 0.6);
    EXPECT_EQ (reverb.currentDamping(), 0.4);

    reverb.follow (0.603f, 0.4f);
    EXPECT_EQ (reverb.currentSize(), (double) 0.603f);
    EXPECT_EQ (reverb.currentDamping(), (double) 0.4f);

    // Measured from the values last updated for, not from the last call.
    reverb.follow (0.6045f, 0.4f);
    EXPECT_EQ (reverb.currentSize(), (double) 0.603f);
    // Only 0.0015 past the previous call, but 0.003 past the 0.603 last taken, so it is taken.
    reverb.follow (0.606f, 0.4f);
    EXPECT_EQ (reverb.currentSize(), (double) 0.606f);

    // A damping move of 0.01 is taken on its own, with size unchanged.
    reverb.follow (0.606f, 0.39f);
    EXPECT_EQ (reverb.currentDamping(), (double) 0.39f);
}

// The processing uses the size and damping last updated for, not a value that moved less than the step.
TEST_F (ReverbTest, ProcessingUsesTheValuesLastUpdatedFor)
{
    Reverb followed, updated;
    followed.prepare (kRate);
    updated.prepare (kRate);
    // followed keeps 0.6 and 0.4, since both moves are under the step; updated takes them at once,
    // so only it differs from the default reverb.
    followed.follow (0.6015f, 0.4015f);
    updated.update (0.6015, 0.4015);

    Signal a (12000), b (12000), c (12000);
    a.left[0] = b.left[0] = c.left[0] = kImpulse;
    run (reverb, a, true);
    run (followed, b, true);
    run (updated, c, true);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
    EXPECT_NE (a.left, c.left);
}

TEST_F (ReverbTest, OffFromTheStartLeavesTheSignalBitExact)
{
    Signal s (4800);
    for (size_t i = 0; i < s.left.size(); ++i)
        s.left[i] = s.right[i] = (int32_t) (i * 1231) - 3000000;
    const Signal in = s;
    run (reverb, s, false);
    EXPECT_EQ (s.left, in.left);
    EXPECT_EQ (s.right, in.right);
}

TEST_F (ReverbTest, FirstReflectionWaitsForPreDelayAndShortestLine)
{
    Signal s (6000);
    s.left[0] = kImpulse;
    run (reverb, s, true);

    // 20 ms of pre-delay at size 0.6 plus the 43 ms of the shortest line.
    const int first = 959 + 2067;
    // The impulse enters at sample 0, so the silence check starts at 1.
    for (int i = 1; i < first; ++i)
    {
        ASSERT_EQ (s.left[(size_t) i], 0) << i;
        ASSERT_EQ (s.right[(size_t) i], 0) << i;
    }
    EXPECT_GT (energy (s.left, first, first + 100), 1000);
    // A left-only input reverberates on both sides.
    EXPECT_GT (energy (s.right, first, 6000), 1000);
}

TEST_F (ReverbTest, LargerRoomsRingLonger)
{
    // A 480-sample burst, then the energy from 1.0 to 1.5 s over that from 0.1 to 0.6 s; a faster
    // decay gives a smaller ratio.
    const auto decayRatio = [] (double size)
    {
        Reverb r;
        r.prepare (kRate);
        r.update (size, 0.4);
        Signal s (72000);
        // i & 8 flips the sign every 8 samples: a 16-sample period, 3 kHz.
        for (int i = 0; i < 480; ++i)
            s.left[(size_t) i] = s.right[(size_t) i] = (i & 8) ? kImpulse : -kImpulse;
        run (r, s, true);
        return (double) energy (s.left, 48000, 72000) / (double) energy (s.left, 4800, 28800);
    };
    const double small = decayRatio (0.0);
    const double large = decayRatio (1.0);
    EXPECT_LT (small, 0.01); // RT60 0.5 s: gone one second later
    EXPECT_GT (large, 0.15); // RT60 8 s: under 7 dB down a second later, before damping
}

TEST_F (ReverbTest, TurningOffFadesThenBypassesWithTheTailKept)
{
    Signal s (9600);
    for (int i = 0; i < 480; ++i)
        s.left[(size_t) i] = (i & 4) ? kImpulse : -kImpulse;
    run (reverb, s, true);
    // The wet level must be past half scale before the turn-off.
    ASSERT_GT (reverb.wetLevel(), 1 << 23);

    int chunks = 0;
    int32_t previous = reverb.wetLevel();
    // Runs 32-sample chunks with the reverb off until the wet level reaches zero; the 2000-chunk
    // cap ends the loop if the fade stalls.
    while (reverb.wetLevel() > 0 && chunks < 2000)
    {
        Signal t (32);
        run (reverb, t, false);
        EXPECT_LE (reverb.wetLevel(), previous);
        previous = reverb.wetLevel();
        ++chunks;
    }
    EXPECT_EQ (reverb.wetLevel(), 0);
    // Over 50 chunks (more than 1600 samples), so the level fades rather than cuts.
    EXPECT_GT (chunks, 50);

    Signal quiet (9600);
    for (size_t i = 0; i < quiet.left.size(); ++i)
        quiet.left[i] = -(quiet.right[i] = (int32_t) (i * 311));
    const Signal in = quiet;
    run (reverb, quiet, false);
    EXPECT_EQ (quiet.left, in.left);
    EXPECT_EQ (quiet.right, in.right);

    // On again: what was left circulating in the lines comes back with the rising level.
    Signal again (480);
    run (reverb, again, true);
    EXPECT_FALSE (silent (again.left));
}

TEST_F (ReverbTest, ChunkSizeAndInstanceDoNotChangeTheOutput)
{
    Signal a (20000);
    uint32_t seed = 17;
    for (size_t i = 0; i < 2000; ++i)
    {
        // Linear congruential noise for the first 2000 samples, shifted to fit 24 and 23 bits; the
        // other 18000 stay zero to carry the tail.
        seed = seed * 1664525u + 1013904223u;
        a.left[i] = ((int32_t) seed) >> 8;
        a.right[i] = ((int32_t) (seed ^ 0x5555u)) >> 9;
    }
    Signal b = a;
    // Mix 12000000 is about 0.72 of full scale; chunks of 32 here and of 5 on a fresh instance
    // must give the same samples.
    run (reverb, a, true, 12000000, 32);
    Reverb other;
    other.prepare (kRate);
    run (other, b, true, 12000000, 5);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}
} // namespace
