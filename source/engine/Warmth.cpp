/*
 * Saturates a sample by mixing it towards 0.625 × tanh(1.6 x) in proportion to a Q24 amount.
 */
#include "Warmth.h"

#include "DspTables.h"
#include "FixedPoint.h"

namespace fx
{
namespace
{
constexpr int32_t kDrive = 26843546; // 1.6
} // namespace

int32_t warmthAmount (float warmth) noexcept
{
    return round32 ((double) warmth * 16777216.0);
}

int32_t warmth (int32_t x, int32_t amount) noexcept
{
    // A zero or negative amount returns the sample bit for bit.
    if (amount <= 0)
        return x;
    const int64_t s = tableLookup (dspTables.tanhTable, clamp32 (((int64_t) x * kDrive) >> 24));
    // x + W × (0.625 s − x): W of 1.0 in Q24 gives the saturated sample alone.
    return (int32_t) (x + (((int64_t) amount * (((s * 5) >> 3) - x)) >> 24));
}
} // namespace fx
