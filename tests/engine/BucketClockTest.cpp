/*
 * Checks bucketClock::run against a reference that works out the same ticks with plain divisions.
 * For one sample, run reports each tick's time and its distance from the previous tick, returns a
 * weight for what remains after the last tick, and leaves a phase for the next sample; byDivision
 * computes these directly and byClock records what run reports. The tests compare the two at edge
 * values, over random states, and sample by sample through a delay sweep with the phase carried
 * along.
 */
#include "dsp/BucketClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
struct Tick
{
    uint64_t t, delta;
    bool operator== (const Tick& o) const { return t == o.t && delta == o.delta; }
};

struct Outcome
{
    std::vector<Tick> ticks;
    uint32_t phase;
    int64_t weight;
};

// The clock as the plain divisions state it: the rate, the first tick and the period each divided out.
Outcome byDivision (uint32_t phase, uint64_t clockNumerator, int32_t d)
{
    Outcome o;
    // Delays below kShortestDelay, zero and negative ones included, count as the shortest; rate is
    // kept at least 1 so the divisions below never divide by zero, while r itself may be 0.
    const uint64_t r = clockNumerator / (uint64_t) std::max (d, bucketClock::kShortestDelay);
    const uint64_t rate = std::max<uint64_t> (r, 1);
    const uint64_t firstTick = ((bucketClock::kOneSample - phase) << 16) / rate;
    // A first tick beyond 0xffffffff falls outside this sample: no ticks, the full weight 0x10000,
    // and the phase advanced by r × 0x10000, wrapping in 32 bits.
    if (firstTick > 0xffffffffu)
    {
        o.weight = 0x10000;
        o.phase = phase + (uint32_t) (r * 0x10000);
        return o;
    }
    // Later ticks follow every 2^48 / rate; the first delta is the first tick's own time, each
    // later one the period.
    const uint64_t period = ((uint64_t) 1 << 48) / rate;
    uint64_t t = firstTick, delta = firstTick, last = firstTick;
    while (t <= 0xffffffffu)
    {
        o.ticks.push_back ({ t, delta });
        last = t;
        t += period;
        delta = period;
    }
    // The weight is the time left after the last tick, shifted down by 16 bits, and the next phase
    // is r times that weight, truncated to 32 bits.
    o.weight = (int64_t) ((bucketClock::kOneSample - last) >> 16);
    o.phase = (uint32_t) (r * (uint64_t) o.weight);
    return o;
}

Outcome byClock (uint32_t phase, uint64_t clockNumerator, int32_t d)
{
    Outcome o;
    o.weight = bucketClock::run (phase, clockNumerator, d,
                                 [&] (uint64_t t, uint64_t delta) {
                                     o.ticks.push_back ({ t, delta });
                                 });
    // run leaves the carried phase in its phase argument, which is read back here.
    o.phase = phase;
    return o;
}

void expectSame (uint32_t phase, uint64_t numerator, int32_t d)
{
    const Outcome a = byDivision (phase, numerator, d);
    const Outcome b = byClock (phase, numerator, d);
    ASSERT_TRUE (a.ticks == b.ticks && a.phase == b.phase && a.weight == b.weight)
        << "phase " << phase << ", numerator " << numerator << ", delay " << d << ": " << a.ticks.size() << " / "
        << b.ticks.size() << " ticks";
}

// The chorus's clock numerators, (round (128000 / rate × 2^32) << 24) >> 16, at the usual rates and at
// very low and high ones (below 500 Hz the shift wraps), and the largest possible.
std::vector<uint64_t> numerators()
{
    std::vector<uint64_t> n;
    for (double rate : { 100.0, 400.0, 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 768000.0 })
        n.push_back (((uint64_t) std::llround (128000.0 / rate * 4294967296.0) << 24) >> 16);
    // The largest 48-bit numerator and the smallest nonzero one bound the range.
    n.push_back (((uint64_t) 1 << 48) - 1);
    n.push_back (1);
    return n;
}

TEST (BucketClock, TicksAndPhaseAreThoseOfTheDivisionsAtTheEdges)
{
    const std::vector<int32_t> delays = { INT32_MIN,
                                          -1,
                                          0,
                                          1,
                                          bucketClock::kShortestDelay - 1,
                                          bucketClock::kShortestDelay,
                                          bucketClock::kShortestDelay + 1,
                                          27850179,
                                          58804142,
                                          89758106,
                                          1 << 30,
                                          INT32_MAX };
    // Phases at both ends of the 32-bit range, on either side of its midpoint, and on either side
    // of 0xffff0000.
    const std::vector<uint32_t> phases = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xfffeffffu, 0xffff0000u, 0xffffffffu };
    for (uint64_t n : numerators())
        for (int32_t d : delays)
            for (uint32_t p : phases)
                expectSame (p, n, d);
}

TEST (BucketClock, TicksAndPhaseAreThoseOfTheDivisionsOverRandomStates)
{
    // A fixed seed makes every run check the same 400000 states.
    std::mt19937_64 random (314159);
    const std::vector<uint64_t> usual = numerators();
    for (int i = 0; i < 400000; ++i)
    {
        // Odd rounds take a chorus numerator, even ones any 48-bit value.
        const uint64_t n = (i & 1) ? usual[(size_t) (random() % usual.size())] : random() >> 16;
        // Delays mostly in the chorus's sweep (0.5 … 9 ms), some anywhere.
        const int32_t d = (i % 5 == 0) ? (int32_t) random() : (int32_t) (0x800000 + random() % (9u << 24));
        expectSame ((uint32_t) random(), n, d);
    }
}

TEST (BucketClock, RunsOfSamplesFollowTheDivisionsThroughASweep)
{
    // The phase carried from sample to sample, as the chorus does, through a sweep of the delay.
    for (uint64_t n : numerators())
    {
        uint32_t a = 0, b = 0;
        for (int s = 0; s < 20000; ++s)
        {
            // A triangle sweep with a period of 4000 samples, from 0x700000 at s = 2000 up to
            // 0x700000 + 80000000 at multiples of 4000.
            const int32_t d = 0x700000 + (int32_t) (std::abs ((s % 4000) - 2000) * 40000);
            const Outcome x = byDivision (a, n, d);
            const Outcome y = byClock (b, n, d);
            ASSERT_TRUE (x.ticks == y.ticks && x.weight == y.weight) << "sample " << s;
            a = x.phase;
            b = y.phase;
            // Each side carries its own phase, so a divergence shows up at the first sample where
            // it arises.
            ASSERT_EQ (a, b) << "sample " << s;
        }
    }
}
} // namespace
