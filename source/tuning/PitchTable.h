#pragma once
// The pitch each MIDI note plays under a tuning, in the engine's pitch unit (Q16 semitones, note 69 = 440 Hz).

#include <array>
#include <cstddef>
#include <cstdint>

// Entry n: the pitch key n plays, Q16 semitones (n × 65536 in 12-equal), or kUnmappedKey.
using PitchTable = std::array<int32_t, 128>;

// A key that plays nothing.
constexpr int32_t kUnmappedKey = INT32_MIN;

// The range every mapped entry lies in, Q16 semitones.
constexpr int32_t kLowestPitch = 0;
constexpr int32_t kHighestPitch = 128 * 65536 - 1;

// 12-equal: entry n is exactly n × 65536, the pitch the engine plays without a tuning.
inline PitchTable equalTemperament()
{
    PitchTable table {};
    for (int32_t n = 0; n < 128; ++n)
        table[(std::size_t) n] = n * 65536;
    return table;
}
