#pragma once
// Warmth of the output stage: a cross-fade from the dry sample to 0.625 × tanh(1.6 x), per sample and
// channel, by an amount in Q24 (0 leaves the sample untouched).

#include <cstdint>

namespace fx
{
// The warmth amount of a chunk in Q24 from the 0 … 1 control.
int32_t warmthAmount (float warmth) noexcept;

// One sample through the warmth saturation with amount W (Q24).
int32_t warmth (int32_t x, int32_t amount) noexcept;
} // namespace fx
