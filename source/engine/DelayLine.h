#pragma once
// Helpers of the circular delay lines of the delay and the reverb: power-of-two lengths, so that
// wrapping is a mask, and reads between samples by linear interpolation.

#include <cstdint>

namespace fx
{
// The smallest power of two above n (strictly greater).
inline int powerOfTwoAbove (int n) noexcept
{
    int length = 1;
    while (length <= n)
        length <<= 1;
    return length;
}

// Reads a line at position p (Q16 samples, may be negative): the samples at p >> 16 and the next one,
// weighted by the fraction p & 0xffff.
inline int32_t readInterpolated (const int32_t* line, int mask, int64_t p) noexcept
{
    const int32_t i = (int32_t) (p >> 16);
    const int32_t a = line[i & mask];
    const int32_t b = line[(i + 1) & mask];
    return (int32_t) (a + (((p & 0xffff) * ((int64_t) b - a)) >> 16));
}
} // namespace fx
