#pragma once
// Helpers of the circular delay lines of the delay and the reverb: power-of-two lengths, so that
// wrapping is a mask, reads between samples by linear interpolation, and the run of equal values written
// last, which tells when a line holds nothing but one value.

#include <algorithm>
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

// The latest run of equal values written into a line of mask + 1 entries. Once it is as long as the line, the
// line holds nothing but that value, and every read, wherever it falls, gives it.
struct WriteRun
{
    int32_t value = 0;
    int length = 0;

    // Follows the run over the count values just written before index end.
    void follow (const int32_t* line, int mask, int end, int count) noexcept
    {
        count = std::min (count, mask + 1); // the latest writes of a longer chunk cover the line
        const int32_t last = line[(end - 1) & mask];
        int same = 1;
        while (same < count && line[(end - 1 - same) & mask] == last)
            ++same;
        if (same == count && last == value)
        {
            length = std::min (length + count, mask + 1);
        }
        else
        {
            value = last;
            length = same;
        }
    }

    bool covers (int mask) const noexcept { return length > mask; }
};
} // namespace fx
