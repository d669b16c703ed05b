#pragma once
// The clock of one of the chorus's bucket-brigade lines over one host sample. Its rate, in clock ticks per
// sample in Q16, is 128 buckets per delay time: floor(clockNumerator / delay), the delay in Q24 ms and at
// least 0.5 ms. The clock phase carries the part of a tick period run before the sample, in units of 2^-32.
//
// The quotients are those of the divisions floor(clockNumerator / delay), floor((2^32 − phase) 2^16 / rate)
// for the first tick and floor(2^48 / rate) for the period between ticks. Whether a tick falls within the
// sample, and whether another follows, is decided by products instead: floor(a / rate) ≤ 2^32 − 1 exactly
// when a < 2^32 rate, and t + floor(2^48 / rate) ≤ 2^32 − 1 exactly when 2^48 < (2^32 − t) rate. The period
// is divided out only when a second tick falls within the sample.

#include <algorithm>
#include <cstdint>

namespace bucketClock
{
constexpr int32_t kShortestDelay = 0x800000;        // 0.5 ms
constexpr uint64_t kOneSample = (uint64_t) 1 << 32; // sample time in units of 2^-32

// Runs the clock over one sample with delay d: calls tick (t, delta) for each tick, at t (2^-32 sample) with
// delta since the previous one (the first: since the sample began), moves the phase on and returns the
// weight (Q16) of the time after the last tick, 2^16 when there was none.
template <typename Tick>
inline int64_t run (uint32_t& clockPhase, uint64_t clockNumerator, int32_t d, Tick&& tick) noexcept
{
    const uint64_t r = clockNumerator / (uint64_t) std::max (d, kShortestDelay);
    const uint64_t rate = std::max<uint64_t> (r, 1);
    const uint64_t ahead = (kOneSample - clockPhase) << 16;
    if (ahead >= rate << 32)
    {
        clockPhase += (uint32_t) (r * 0x10000);
        return 0x10000;
    }
    uint64_t t = ahead / rate;
    uint64_t delta = t;
    uint64_t period = 0;
    while (true)
    {
        tick (t, delta);
        if ((kOneSample - t) * rate <= ((uint64_t) 1 << 48))
            break;
        if (period == 0)
            period = ((uint64_t) 1 << 48) / rate;
        t += period;
        delta = period;
    }
    const int64_t weight = (int64_t) ((kOneSample - t) >> 16);
    clockPhase = (uint32_t) (r * (uint64_t) weight);
    return weight;
}
} // namespace bucketClock
