/*
 * Tests a tempo-synced stereo delay and the delay-line helpers under it. Parameterised cases turn
 * a note index and tempo into seconds. A fixture prepares one TempoDelay at 48 kHz and pushes
 * buffers through it in place, in chunks, through run. Tests change the settings between runs to
 * check repeat timing, ping-pong alternation, bounded feedback, mix and on/off fading, the glide
 * on a tempo change, and output that does not depend on chunk size. Delay time is read back as a
 * 16.16 fixed-point sample count.
 */
#include "dsp/DelayLine.h"
#include "effects/TempoDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Sample rate for every test; all expected sample positions below assume 48 kHz.
constexpr double kRate = 48000.0;
// At 120 BPM a quarter note lasts 60 / 120 = 0.5 s, and 0.5 × 48000 = 24000 samples.
constexpr int kQuarterAt120 = 24000; // samples of 1/4 at 120 BPM
constexpr int kQuarter = 8;          // index of 1/4
// Single-sample test impulse; the height of each repeat is judged against it.
constexpr int32_t kImpulse = 1 << 23;

// One table row: a note index, a tempo in BPM and the delay in seconds that noteSeconds must
// return.
struct DelayTimeCase
{
    int noteValue;
    double tempo;
    double seconds;
};

class DelayTimeTest : public ::testing::TestWithParam<DelayTimeCase>
{
};

TEST_P (DelayTimeTest, NoteValueAtTempo)
{
    const DelayTimeCase c = GetParam();
    // A tolerance of 1e-6 s is far below one sample, which is about 2.1e-5 s at 48 kHz.
    EXPECT_NEAR (TempoDelay::noteSeconds (c.noteValue, c.tempo), c.seconds, 1e-6);
}

// At 120 BPM a quarter is 0.5 s and a half note 1 s; at 30 BPM a half note is 4 s. At 20 BPM it
// would be 6 s, and 1/32 at 999 BPM would be about 0.0075 s, so results clamp to [0.01, 4] s.
// Tempo 0 gives the longest time, and indices outside 0 to 10 clamp to the nearest end.
INSTANTIATE_TEST_SUITE_P (NoteValues, DelayTimeTest,
                          ::testing::Values (DelayTimeCase { 0, 120.0, 0.0625 },     // 1/32
                                             DelayTimeCase { 1, 120.0, 1.0 / 12.0 }, // 1/16T
                                             DelayTimeCase { 2, 120.0, 0.125 },      // 1/16
                                             DelayTimeCase { 3, 120.0, 1.0 / 6.0 },  // 1/8T
                                             DelayTimeCase { 4, 120.0, 0.1875 },     // 1/16D
                                             DelayTimeCase { 5, 120.0, 0.25 },       // 1/8
                                             DelayTimeCase { 6, 120.0, 1.0 / 3.0 },  // 1/4T
                                             DelayTimeCase { 7, 120.0, 0.375 },      // 1/8D
                                             DelayTimeCase { 8, 120.0, 0.5 },        // 1/4
                                             DelayTimeCase { 9, 120.0, 0.75 },       // 1/4D
                                             DelayTimeCase { 10, 120.0, 1.0 },       // 1/2
                                             DelayTimeCase { 10, 30.0, 4.0 },
                                             DelayTimeCase { 10, 20.0, 4.0 }, // clamped
                                             DelayTimeCase { 9, 30.0, 3.0 },
                                             DelayTimeCase { 0, 999.0, 0.01 },    // clamped
                                             DelayTimeCase { 0, 0.0, 4.0 },       // no tempo: longest
                                             DelayTimeCase { -3, 120.0, 0.0625 }, // index clamped
                                             DelayTimeCase { 14, 120.0, 1.0 }));

// powerOfTwoAbove returns the smallest power of two strictly greater than its argument, so an
// exact power doubles (4096 gives 8192) and 0 gives 1.
TEST (DelayLineTest, LengthsArePowersOfTwoStrictlyAbove)
{
    EXPECT_EQ (fx::powerOfTwoAbove (0), 1);
    EXPECT_EQ (fx::powerOfTwoAbove (4095), 4096);
    EXPECT_EQ (fx::powerOfTwoAbove (4096), 8192);
    EXPECT_EQ (fx::powerOfTwoAbove (201607), 262144);
}

// The second argument 3 masks indices into the four-entry line, and the third is a 16.16 read
// position: 1 << 16 is index 1, and adding 0x8000 reads halfway to index 2, giving 200 + 0.5 ×
// (300 − 200) = 250.
TEST (DelayLineTest, ReadsInterpolateAndWrapBackwards)
{
    const int32_t line[4] = { 100, 200, 300, 400 };
    EXPECT_EQ (fx::readInterpolated (line, 3, 1 << 16), 200);
    EXPECT_EQ (fx::readInterpolated (line, 3, (1 << 16) + 0x8000), 250);
    EXPECT_EQ (fx::readInterpolated (line, 3, -(1 << 16)), 400);          // index −1 wraps to 3
    // Index −1 plus a quarter sample: 400 + 0.25 × (100 − 400) = 325, interpolating across the
    // wrap to index 0.
    EXPECT_EQ (fx::readInterpolated (line, 3, -(1 << 16) + 0x4000), 325); // between 400 and 100
}

class TempoDelayTest : public ::testing::Test
{
protected:
    // Baseline for every fixture test: one quarter-note repeat at 120 BPM, no feedback and a fully
    // wet mix, so an impulse comes back exactly once. Settings are passed to each process call, so
    // tests may change them between runs.
    void SetUp() override
    {
        delay.prepare (kRate);
        settings.on = true;
        settings.noteValue = kQuarter;
        settings.feedback = 0.0f;
        settings.mix = 1.0f;
        settings.pingPong = false;
        settings.tempo = 120.0;
    }

    // Processes both buffers in place in chunks of at most chunk samples, with the last chunk
    // holding the remainder: 30000 samples at 32 give 937 full chunks and one of 16.
    void run (std::vector<int32_t>& l, std::vector<int32_t>& r, int chunk = 32)
    {
        const int n = (int) l.size();
        for (int i = 0; i < n; i += chunk)
            delay.process (&l[(size_t) i], &r[(size_t) i], std::min (chunk, n - i), settings);
    }

    TempoDelay delay;
    TempoDelay::Settings settings;
};

// The fixture has already prepared at 48 kHz. Four seconds is 192000 samples at 48 kHz, 384000 at
// 96 kHz and 176400 at 44.1 kHz, and each line length is the power of two just above. Preparing
// again leaves the delay time and mix level at zero.
TEST_F (TempoDelayTest, PrepareSizesTheLinesForMoreThanFourSeconds)
{
    EXPECT_EQ (delay.lineLength(), 262144);
    delay.prepare (96000.0);
    EXPECT_EQ (delay.lineLength(), 524288);
    delay.prepare (44100.0);
    EXPECT_EQ (delay.lineLength(), 262144);
    EXPECT_EQ (delay.delayTime(), 0);
    EXPECT_EQ (delay.mixLevel(), 0);
}

TEST_F (TempoDelayTest, FirstRepeatArrivesAfterTheNoteValue)
{
    std::vector<int32_t> l (30000, 0), r (30000, 0);
    l[100] = kImpulse;
    run (l, r);
    // The delay time is a 16.16 sample count, so 24000 samples reads as 24000 << 16.
    EXPECT_EQ (delay.delayTime(), (int64_t) kQuarterAt120 << 16);
    // Sample 100 itself is not checked; from 101 on, only the repeat at 24100 may be non-zero, so
    // neither dry signal nor a second repeat may appear.
    for (int i = 101; i < 30000; ++i)
        if (i != 100 + kQuarterAt120)
            ASSERT_EQ (l[(size_t) i], 0) << i;
    // The repeat may differ from the impulse by at most 0.1 %.
    EXPECT_NEAR (l[100 + kQuarterAt120], kImpulse, kImpulse / 1000);
    // Without ping-pong, a left-only input never reaches the right output.
    EXPECT_TRUE (std::all_of (r.begin(), r.end(), [] (int32_t v) { return v == 0; }));
}

// Index of the largest magnitude within [from, to).
int peakIndex (const std::vector<int32_t>& x, int from, int to)
{
    // Replaces the best only on a strictly larger magnitude, so ties keep the earliest index and
    // an empty range returns from.
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (x[(size_t) i]) > std::abs (x[(size_t) best]))
            best = i;
    return best;
}

// Sums absolute values, not squares, in 64 bits, so long windows of large samples cannot overflow.
int64_t energy (const std::vector<int32_t>& x, int from, int to)
{
    int64_t e = 0;
    for (int i = from; i < to; ++i)
        e += std::abs ((int64_t) x[(size_t) i]);
    return e;
}

TEST_F (TempoDelayTest, PingPongRepeatsAlternateFromTheLeft)
{
    settings.pingPong = true;
    settings.feedback = 0.8f;
    settings.tone = 1.0f;
    std::vector<int32_t> l (4 * kQuarterAt120 + 400, 0), r (4 * kQuarterAt120 + 400, 0);
    l[0] = kImpulse;
    run (l, r);

    // Repeat n sits near n quarter notes; odd repeats on the left, even ones on the right.
    for (int n = 1; n <= 4; ++n)
    {
        // Each window runs from 10 samples before the nth quarter to 200 after it; repeat 2, for
        // example, looks at 47990 to 48200.
        const int from = n * kQuarterAt120 - 10, to = n * kQuarterAt120 + 200;
        const std::vector<int32_t>& loud = (n & 1) ? l : r;
        const std::vector<int32_t>& quiet = (n & 1) ? r : l;
        // The quiet side carries only the slow tail of the feedback DC blocker.
        EXPECT_GT (energy (loud, from, to), 5 * energy (quiet, from, to) + 1000) << "repeat " << n;
        // The peak of each repeat must land within 3 samples of its quarter-note position.
        EXPECT_NEAR (peakIndex (loud, from, to), n * kQuarterAt120, 3) << "repeat " << n;
    }
}

TEST_F (TempoDelayTest, WithoutPingPongEachSideRepeatsItself)
{
    settings.feedback = 0.8f;
    std::vector<int32_t> l (3 * kQuarterAt120 + 400, 0), r (3 * kQuarterAt120 + 400, 0);
    l[0] = kImpulse;
    run (l, r);
    EXPECT_TRUE (std::all_of (r.begin(), r.end(), [] (int32_t v) { return v == 0; }));
    // With feedback 0.8 each repeat feeds the next on the same side, so all three quarter-note
    // windows on the left carry signal.
    for (int n = 1; n <= 3; ++n)
        EXPECT_GT (energy (l, n * kQuarterAt120 - 10, n * kQuarterAt120 + 200), 1000) << "repeat " << n;
}

TEST_F (TempoDelayTest, FeedbackAtItsMaximumCannotRunAway)
{
    settings.feedback = 0.95f;
    settings.tone = 1.0f;
    // Note index 0 is 1/32, which is 0.0625 s or 3000 samples at 120 BPM, so two seconds of input
    // pass the feedback loop many times.
    settings.noteValue = 0;
    std::vector<int32_t> l (96000), r (96000);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = (i / 37) & 1 ? (1 << 24) : -(1 << 24);
    const std::vector<int32_t> in = l;
    run (l, r);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_LT (std::abs ((int64_t) l[i] - in[i]), (int64_t) 3 << 24) << i;

    // With the input gone, the repeats die away.
    std::vector<int32_t> sl (480000, 0), sr (480000, 0);
    // Ten seconds of silence at 48 kHz.
    run (sl, sr);
    // The last 10000 samples must hold under 1 % of the sum of the first 10000.
    EXPECT_LT (energy (sl, 470000, 480000), energy (sl, 0, 10000) / 100);
}

TEST_F (TempoDelayTest, ZeroMixLeavesTheSignalWhileTheLinesFill)
{
    settings.mix = 0.0f;
    std::vector<int32_t> l (1000, 0), r (1000, 0);
    l[10] = kImpulse;
    r[10] = -kImpulse;
    const std::vector<int32_t> inL = l, inR = r;
    // With mix 0 the output equals the input exactly, yet process still writes both channels into
    // the lines.
    run (l, r);
    EXPECT_EQ (l, inL);
    EXPECT_EQ (r, inR);

    // The impulse went into the lines: it returns once the mix is raised.
    settings.mix = 1.0f;
    std::vector<int32_t> ml (kQuarterAt120, 0), mr (kQuarterAt120, 0);
    run (ml, mr);
    // The impulse entered at overall sample 10, so it returns at 24010, which is index 24010 −
    // 1000 = 23010 of this buffer; each channel keeps its own sign.
    EXPECT_GT (ml[kQuarterAt120 + 10 - 1000], kImpulse / 2);
    EXPECT_LT (mr[kQuarterAt120 + 10 - 1000], -kImpulse / 2);
}

TEST_F (TempoDelayTest, OffFromTheStartPassesTheSignalUntouched)
{
    settings.on = false;
    std::vector<int32_t> l (4800), r (4800);
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = (int32_t) (i * 997) - 2000000;
    const std::vector<int32_t> in = l;
    run (l, r);
    EXPECT_EQ (l, in);
    EXPECT_EQ (r, in);
    // When off from the start, neither the mix level nor the delay time moves from zero.
    EXPECT_EQ (delay.mixLevel(), 0);
    EXPECT_EQ (delay.delayTime(), 0);
}

TEST_F (TempoDelayTest, TurningOffFadesThenFreezesAndResumesTheOldRepeats)
{
    std::vector<int32_t> l (2000, 0), r (2000, 0);
    l[0] = kImpulse;
    run (l, r);

    // Off: no new input, the level fades over about 10 ms, then the delay is frozen.
    settings.on = false;
    int processed = 0;
    // Feeds full-level 32-sample chunks while off until the mix level reaches zero, giving up
    // after one second.
    while (delay.mixLevel() > 0 && processed < 48000)
    {
        std::vector<int32_t> sl (32, kImpulse), sr (32, kImpulse);
        run (sl, sr);
        processed += 32;
    }
    EXPECT_EQ (delay.mixLevel(), 0);
    // The fade must take more than 2000 and fewer than 12000 samples.
    EXPECT_GT (processed, 2000);
    EXPECT_LT (processed, 12000);

    std::vector<int32_t> fl (48000, kImpulse), fr (48000, -kImpulse);
    run (fl, fr);
    // Once frozen, a full second of input passes through unchanged on both sides and reaches
    // nothing in the lines.
    EXPECT_TRUE (std::all_of (fl.begin(), fl.end(), [] (int32_t v) { return v == kImpulse; }));
    EXPECT_TRUE (std::all_of (fr.begin(), fr.end(), [] (int32_t v) { return v == -kImpulse; }));

    // On again: the line resumes where it stopped, so the old impulse still comes back.
    settings.on = true;
    // The last chunk of the loop found the level faded out and froze without advancing the lines.
    const int stopped = 2000 + processed - 32;
    std::vector<int32_t> ol (kQuarterAt120, 0), orr (kQuarterAt120, 0);
    run (ol, orr);
    // The old impulse, written at sample 0, is due 24000 samples later, and stopped of those have
    // already passed. For example, with processed = 4800, stopped = 6768 and the repeat lands at
    // index 17232.
    const int expected = kQuarterAt120 - stopped;
    EXPECT_EQ (peakIndex (ol, 0, kQuarterAt120), expected);
    EXPECT_GT (ol[(size_t) expected], kImpulse / 2);
}

TEST_F (TempoDelayTest, TempoChangeGlidesTheTime)
{
    std::vector<int32_t> l (32, 0), r (32, 0);
    run (l, r);
    // After one chunk at 120 BPM, the delay time is about 24000 samples in 16.16.
    const int64_t before = delay.delayTime();
    // Halving the tempo doubles a quarter note to 1 s, which is 48000 samples.
    settings.tempo = 60.0;
    run (l, r);
    const int64_t after = delay.delayTime();
    EXPECT_GT (after, before);
    // One chunk may raise the time by less than 2 % of its old value, about 480 samples.
    EXPECT_LT (after - before, before / 50); // 32 samples of an 80 ms glide

    std::vector<int32_t> ll (48000, 0), rr (48000, 0);
    run (ll, rr);
    // After one more second the time must be within one sample, 65536 in 16.16, of 48000.
    EXPECT_NEAR ((double) delay.delayTime(), (double) ((int64_t) 48000 << 16), 65536.0);
}

TEST_F (TempoDelayTest, ChunkSizeAndInstanceDoNotChangeTheOutput)
{
    settings.pingPong = true;
    settings.feedback = 0.6f;
    // Note index 1 is 1/16T, which is 1/12 s or 4000 samples at 120 BPM.
    settings.noteValue = 1;
    std::vector<int32_t> l (20000), r (20000);
    uint32_t seed = 5;
    for (size_t i = 0; i < l.size(); ++i)
    {
        // A linear congruential generator with a fixed seed, so the input is identical on every
        // run.
        seed = seed * 1664525u + 1013904223u;
        // The arithmetic shifts keep left within ±2^23 and right within ±2^22.
        l[i] = ((int32_t) seed) >> 8;
        r[i] = ((int32_t) (seed * 3u)) >> 9;
    }
    std::vector<int32_t> l2 = l, r2 = r;
    run (l, r, 32);

    // A second instance processes a copy in chunks of 13, whose boundaries seldom meet the
    // 32-sample ones; both outputs must match bit for bit.
    TempoDelay other;
    other.prepare (kRate);
    for (int i = 0; i < 20000; i += 13)
        other.process (&l2[(size_t) i], &r2[(size_t) i], std::min (13, 20000 - i), settings);
    EXPECT_EQ (l, l2);
    EXPECT_EQ (r, r2);
}
} // namespace
