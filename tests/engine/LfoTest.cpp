/*
 * Tests the LFO building blocks in Q24, where kOne is full scale. The value function maps a 32-bit
 * phase to each wave, and increment turns a free rate or a tempo division into a phase step. The
 * delay fade is silent for half the delay time and then ramps in. GlobalLfo fills a buffer, draws
 * a new random value on every phase wrap and eases its phase toward the host position.
 */
#include "dsp/Lfo.h"

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
constexpr int32_t kOne = 1 << 24;

TEST (LfoValue, WavesAtKeyPhases)
{
    struct Case
    {
        int wave;
        uint32_t phase;
        int32_t expected;
    };
    // The phase spans one cycle over 2^32. The triangle rises from −1 at 0 to +1 at half. Square
    // is +1 for the first half. The saws start at −1 and +1. The random wave returns the held
    // value passed in, whatever the phase.
    const Case cases[] = {
        { lfo::tri, 0, -kOne },
        { lfo::tri, 0x40000000u, 0 },
        { lfo::tri, 0x80000000u, kOne },
        { lfo::tri, 0xC0000000u, 0 },
        { lfo::tri, 0xFFFFFFC0u, -kOne + 1 },
        { lfo::sine, 0, 0 },
        { lfo::sine, 0x40000000u, kOne },
        { lfo::sine, 0xC0000000u, -kOne },
        { lfo::square, 0, kOne },
        { lfo::square, 0x7FFFFFFFu, kOne },
        { lfo::square, 0x80000000u, -kOne },
        { lfo::sawUp, 0, -kOne },
        { lfo::sawUp, 0x80000000u, 0 },
        { lfo::sawDown, 0, kOne },
        { lfo::sawDown, 0x80000000u, 0 },
        { lfo::random, 0x12345678u, 4242 },
    };
    for (const Case& c : cases)
        EXPECT_EQ (lfo::value (c.wave, c.phase, 4242), c.expected) << c.wave << " " << c.phase;
}

TEST (LfoValue, SineInterpolatesBetweenEntries)
{
    const int32_t* t = DspTables::get().sineTable;
    // The top 10 bits index the table and the next 16 bits interpolate. Index 100 plus 1 << 21
    // gives a fraction of 0x8000, halfway to the next entry.
    const uint32_t phase = (100u << 22) + (1u << 21);
    EXPECT_EQ (lfo::value (lfo::sine, phase, 0), t[100] + (int32_t) (((int64_t) 0x8000 * (t[101] - t[100])) >> 16));
    // At the last phase the interpolation reaches toward t[1024], so the table holds one guard
    // entry past the 1024 indexed.
    EXPECT_EQ (lfo::value (lfo::sine, 0xFFFFFFFFu, 0),
               t[1023] + (int32_t) (((int64_t) 0xffff * (t[1024] - t[1023])) >> 16));
}

TEST (LfoRate, FreeRunningAndTempoSynced)
{
    const double rate = 48000.0;
    auto inc = [rate] (double f) { return (uint32_t) std::llround (f / rate * 4294967296.0); };
    EXPECT_EQ (lfo::increment (false, 0.0f, 0, 120.0, rate), inc (0.05));
    // The free rate is 0.05 Hz × 600^rate, from 0.05 Hz at 0 to 30 Hz at 1.
    EXPECT_EQ (lfo::increment (false, 1.0f, 0, 120.0, rate), inc ((double) (600.0f * 0.05f)));
    EXPECT_EQ (lfo::increment (false, 0.45f, 0, 120.0, rate), inc ((double) (powf (600.0f, 0.45f) * 0.05f)));
    // 120 BPM at 1/4: two cycles per second.
    EXPECT_EQ (lfo::increment (true, 0.0f, 4, 120.0, rate), inc (2.0));
    EXPECT_EQ (lfo::increment (true, 0.0f, 0, 120.0, rate), inc (2.0 / 16.0));
    // At 90 BPM there are 1.5 beats per second, and division 7 is a third of a beat per cycle,
    // giving 4.5 Hz. The beat value is cast as a float, as the code under test holds it.
    EXPECT_EQ (lfo::increment (true, 0.0f, 7, 90.0, rate), inc (1.5 / (double) (1.0f / 3.0f)));
}

TEST (LfoRate, BeatsPerDivisionClampToTheList)
{
    // Divisions below the list take its first entry, 16 beats, and divisions above it take the
    // last, an eighth of a beat.
    EXPECT_EQ (lfo::beatsPerCycle (-3), 16.0f);
    EXPECT_EQ (lfo::beatsPerCycle (4), 1.0f);
    EXPECT_EQ (lfo::beatsPerCycle (5), 2.0f / 3.0f);
    EXPECT_EQ (lfo::beatsPerCycle (9), 1.0f / 6.0f);
    EXPECT_EQ (lfo::beatsPerCycle (10), 0.125f);
    EXPECT_EQ (lfo::beatsPerCycle (99), 0.125f);
}

TEST (LfoDelay, SilentForHalfThenFadesIn)
{
    const int32_t v = -kOne;
    EXPECT_EQ (lfo::delayed (v, 1, 0), v);
    EXPECT_EQ (lfo::delayed (v, 1, 1), v); // h = 0: no division, full value
    const int32_t D = 1000;
    EXPECT_EQ (lfo::delayed (v, 0, D), 0);
    EXPECT_EQ (lfo::delayed (v, 500, D), 0);
    // One sample past half the delay, the gain is one step of 2^24/500.
    EXPECT_EQ (lfo::delayed (v, 501, D), (int32_t) (((int64_t) v * ((1 << 24) / 500)) >> 24));
    EXPECT_EQ (lfo::delayed (v, 750, D), -kOne / 2);
    EXPECT_EQ (lfo::delayed (v, 1000, D), v);
    // Elapsed counts far beyond the delay stay at full value.
    EXPECT_EQ (lfo::delayed (v, INT32_MAX, D), v);
    // lfo_delay 1 at 48 kHz: 0 up to 2.5 s, full at 5 s.
    const int32_t full = 5 * 48000;
    EXPECT_EQ (lfo::delayed (kOne, 120000, full), 0);
    EXPECT_GT (lfo::delayed (kOne, 120001, full), 0);
    EXPECT_EQ (lfo::delayed (kOne, 240000, full), kOne);
}

TEST (GlobalLfo, RandomChangesOncePerCycle)
{
    GlobalLfo g;
    // An increment of 2^28 wraps every 16 samples. 8 chunks of 32 give 256 samples, so 16 wraps
    // and 16 new values.
    const uint32_t inc = 0x10000000u; // 16 samples per cycle
    std::set<int32_t> values;
    int changes = 0;
    int32_t last = 0;
    for (int chunk = 0; chunk < 8; ++chunk)
    {
        g.fill (lfo::random, inc, 32);
        for (int n = 0; n < 32; ++n)
        {
            if (g.buffer[n] != last)
                ++changes;
            last = g.buffer[n];
        }
    }
    EXPECT_EQ (changes, 16); // 256 samples, one wrap every 16
    uint32_t state = 0x1d872b41;
    GlobalLfo first;
    first.fill (lfo::random, inc, 16);
    // Before the first wrap the held random value is 0. The wrap lands on sample 15, where the
    // seed has advanced once.
    EXPECT_EQ (first.buffer[14], 0);
    EXPECT_EQ (first.buffer[15], fx::drawToQ24 (fx::xorshift32 (state)));
}

TEST (GlobalLfo, DrawsOnEveryWrapWhateverTheWave)
{
    GlobalLfo g;
    // Each wrap draws even for the triangle: after 8 steps of 2^30 the state has advanced exactly
    // twice.
    g.fill (lfo::tri, 0x40000000u, 8); // two wraps
    uint32_t state = 0x1d872b41;
    fx::xorshift32 (state);
    fx::xorshift32 (state);
    EXPECT_EQ (g.random, state);
    EXPECT_EQ (g.buffer[3], -kOne); // phase 0 after the wrap
}

TEST (GlobalLfo, HostSyncClosesFivePercentPerChunk)
{
    GlobalLfo g;
    // The target is the fractional bar position times 2^32, here 0x40000000 for 0.25 beats at 1
    // beat per cycle. Each call closes 1/20 of the gap.
    g.syncTo (0.25, 1.0f);
    EXPECT_EQ (g.phase, (uint32_t) (0x40000000 / 20));
    for (int i = 0; i < 600; ++i)
        g.syncTo (2.25, 1.0f);                                  // same position within the bar
    EXPECT_NEAR ((double) g.phase, (double) 0x40000000u, 20.0); // stops once err / 20 truncates to 0
    // The difference wraps: a phase just below 2^32 moves forward through 0 to a small target.
    GlobalLfo h;
    h.phase = 0xFFFF0000u;
    h.syncTo (1.0 / 65536.0, 1.0f);
    // The target is 0x10000, and the unsigned difference wraps to 0x20000 forward, so the phase
    // moves up by 0x20000/20.
    EXPECT_EQ (h.phase, 0xFFFF0000u + (uint32_t) (0x20000 / 20));
}
} // namespace
