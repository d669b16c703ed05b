#pragma once
// Division by a divisor known in advance as a multiply-high by its rounded-up reciprocal, for every
// numerator below 2^56 exactly the quotient of the division.
//
// With 2^(l−1) < d ≤ 2^l the multiplier is m = ceil(2^(56+l) / d), below 2^57 + 1, so that m d = 2^(56+l) + e
// with 0 ≤ e < d ≤ 2^l. Then n m / 2^(56+l) = n / d + n e / (d 2^(56+l)), and for n < 2^56 the excess is below
// 1/d: too little to reach the next integer, which lies at least 1/d above n / d. So floor(n m / 2^(56+l)) =
// floor(n / d).

#include <cstdint>

namespace fx
{
// The 128-bit products: a GCC and Clang extension on 64-bit targets.
__extension__ typedef unsigned __int128 Uint128;

struct Reciprocal
{
    uint64_t multiplier = 0;
    int shift = 0; // 56 + l − 64

    // The reciprocal of 128 < d ≤ 2^62 (so that l ≥ 8 and the shift is not negative).
    static Reciprocal of (uint64_t d) noexcept
    {
        int l = 0;
        while (((uint64_t) 1 << l) < d)
            ++l;
        const Uint128 power = (Uint128) 1 << (56 + l);
        Reciprocal r;
        r.multiplier = (uint64_t) ((power + d - 1) / d);
        r.shift = 56 + l - 64;
        return r;
    }

    // floor(n / d) for n < 2^56.
    uint64_t divide (uint64_t n) const noexcept
    {
        const auto product = (Uint128) n * multiplier;
        return (uint64_t) (product >> 64) >> shift;
    }

    // n / d rounded toward zero, as the integer division, for |n| < 2^56.
    int64_t divideTowardZero (int64_t n) const noexcept
    {
        const int64_t q = (int64_t) divide ((uint64_t) (n < 0 ? -n : n));
        return n < 0 ? -q : q;
    }
};
} // namespace fx
