#pragma once
// Fixed-point helpers shared by every engine file.
//   Q24: signed 32-bit, 1.0 = 2^24 (audio, levels, depths)
//   Q30: signed 32-bit, 1.0 = 2^30 (one-pole coefficients, envelope levels)
//   Q16: signed 32-bit, 1.0 = 2^16 (pitch in semitones, sub-sample fractions)
//   phase: unsigned 32-bit, 2^32 = one cycle
// Products are formed in 64 bits and shifted arithmetically by the fraction bits of one operand.

#include <cmath>
#include <cstdint>

namespace fx
{
constexpr int32_t kOneQ24 = 1 << 24;
constexpr int32_t kOneQ30 = 1 << 30;
constexpr int32_t kOneQ16 = 1 << 16;

// a × b >> 24 for a Q24 factor, evaluated in 64 bits.
inline int64_t mulQ24 (int64_t a, int64_t b) noexcept
{
    return (a * b) >> 24;
}
// a × c >> 30 for a Q30 coefficient, evaluated in 64 bits.
inline int64_t mulQ30 (int64_t a, int64_t c) noexcept
{
    return (a * c) >> 30;
}
// a × b >> 16 for a Q16 factor, evaluated in 64 bits.
inline int64_t mulQ16 (int64_t a, int64_t b) noexcept
{
    return (a * b) >> 16;
}

// One-pole step toward x with Q30 coefficient c: s += (x − s) × c >> 30.
inline void onePole (int32_t& s, int32_t x, int32_t c) noexcept
{
    s = (int32_t) ((int64_t) s + ((((int64_t) x - (int64_t) s) * (int64_t) c) >> 30));
}

// Rounding of a real value to an integer, half away from zero.
inline int64_t roundHalfAway (double v) noexcept
{
    return std::llround (v);
}
inline int32_t round32 (double v) noexcept
{
    return (int32_t) std::llround (v);
}

// xorshift32: x ^= x << 13; x ^= x >> 17 (logical); x ^= x << 5. Returns the new state.
inline uint32_t xorshift32 (uint32_t& x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// A random draw read as a signed 32-bit value, shifted arithmetically by 7: a Q24 value in [−1, 1).
inline int32_t drawToQ24 (uint32_t r) noexcept
{
    return ((int32_t) r) >> 7;
}

inline int32_t clamp32 (int64_t v) noexcept
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : (int32_t) v);
}
} // namespace fx
