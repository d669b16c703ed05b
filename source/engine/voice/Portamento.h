#pragma once
// Portamento: the glide of a voice's pitch toward its target, exponential (TIME) or at a fixed rate
// in semitones per second (RATE), stepped once per control step.

#include "ParamCurves.h"
#include "dsp/FixedPoint.h"

#include <cstdint>

namespace portamento
{
// Glide time T = 3p³ + 0.004 seconds of the portamento parameter p (single precision).
inline float glideTime (float p) noexcept
{
    return curve::glideSecondsF (p);
}

// Q30 coefficient of the exponential glide (time constant 0.33 T); 2^30 (no glide) for p ≤ 0.
int32_t glideCoefficient (float p, double rate) noexcept;

// Q16 semitones per control step of the RATE glide (one octave per T); 0 unless p > 0 and rate type.
int32_t glideRate (float p, bool rateType, double rate) noexcept;

inline void step (int32_t& pitch, int32_t target, int32_t coef, int32_t rate) noexcept
{
    if (rate == 0)
    {
        fx::onePole (pitch, target, coef);
        return;
    }
    const int32_t d = target - pitch;
    if (d > rate)
        pitch += rate;
    else if (d < -rate)
        pitch -= rate;
    else
        pitch = target;
}
} // namespace portamento
