#pragma once
// Warmth of the output stage: a cross-fade from the dry sample to 0.625 × tanh(1.6 x), per sample and
// channel, by an amount in Q24 (0 leaves the sample untouched).

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

#include <cstdint>

namespace fx
{
constexpr int32_t kWarmthDrive = 26843546; // 1.6

// The warmth amount of a chunk in Q24 from the 0 … 1 control.
int32_t warmthAmount (float warmth) noexcept;

// One sample through the warmth saturation with amount W (Q24).
inline int32_t warmth (int32_t x, int32_t amount) noexcept
{
    if (amount <= 0)
        return x;
    const int64_t s = tableLookup (dspTables.tanhTable, clamp32 (((int64_t) x * kWarmthDrive) >> 24));
    return (int32_t) (x + (((int64_t) amount * (((s * 5) >> 3) - x)) >> 24));
}
} // namespace fx
