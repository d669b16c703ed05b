/*
 * Turns the portamento parameter into the per-control-step coefficient of the exponential glide
 * and the fixed step of the rate glide.
 */
#include "voice/Portamento.h"

#include "dsp/RateTables.h"

#include <algorithm>

namespace portamento
{
int32_t glideCoefficient (float p, double rate) noexcept
{
    if (p <= 0.0f)
        return fx::kOneQ30;
    return timeConstantCoefficient (0.33 * (double) glideTime (p), rate);
}

int32_t glideRate (float p, bool rateType, double rate) noexcept
{
    // The negated test also sends a NaN p to 0, the exponential glide.
    if (! (p > 0.0f) || ! rateType)
        return 0;
    // 786432 is 12 × 65536, one octave in Q16 semitones, spread over rate × T steps; the floor of
    // 1 keeps a long glide from stalling.
    return (int32_t) std::max<int64_t> (1, fx::roundHalfAway (786432.0 / (rate * (double) glideTime (p))));
}
} // namespace portamento
