/*
 * Scales the 0 … 1 warmth control to a Q24 amount, so that 1.0 gives 2^24.
 */
#include "dsp/Warmth.h"

namespace fx
{
int32_t warmthAmount (float warmth) noexcept
{
    return round32 ((double) warmth * 16777216.0);
}
} // namespace fx
