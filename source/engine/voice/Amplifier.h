#pragma once
// The voice's amplifier (VCA): velocity gain, gain target per control step interpolated across the
// sub-samples, the soft output saturation the gain drives, and the stereo pan into the mix.

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

#include <cstdint>

// Q24 factor 1 − amount × (1 − velocity) of a Q24 dynamics amount and a Q24 velocity.
int32_t velocityFactor (int32_t amount, int32_t velocity) noexcept;

// Q24 gain 2^(a/4096) of the velocity attenuation: dynamics in 1/256 dB at zero velocity (0 … 6144),
// linear in dB over the velocity; exactly 1.0 at full velocity.
int32_t velocityGain (int32_t dynamics, int32_t velocity) noexcept;

// Q24 gain target of a control step: level × amplitude envelope × velocity gain × unison gain × level trim.
inline int32_t amplifierTarget (int32_t level, int32_t envelope, int32_t velGain, int32_t unisonGain,
                                int32_t levelTrim) noexcept;

// Gain of sub-sample m (1 … factor) on the way from the previous control step's gain p to the target a.
inline int32_t interpolatedGain (int32_t p, int32_t a, int m, int factor) noexcept
{
    return (int32_t) (p + ((int64_t) a - p) * m / factor);
}

// The amplifier and output saturation: the tap y with resonance compensation, drive out and gain g,
// through a soft tanh whose small-signal gain is 1. Bounded by about +2.31 and −2.40.
inline int32_t amplifierOut (int32_t y, int32_t resonanceCompensation, int32_t driveOut, int32_t g) noexcept;

// ---- definitions: inlined into the voice render ----

inline int32_t amplifierTarget (int32_t level, int32_t envelope, int32_t velGain, int32_t unisonGain,
                                int32_t levelTrim) noexcept
{
    int64_t a = fx::mulQ24 (level, envelope);
    a = fx::mulQ24 (a, velGain);
    a = fx::mulQ24 (a, unisonGain);
    return (int32_t) fx::mulQ24 (a, levelTrim);
}

inline int32_t amplifierOut (int32_t y, int32_t resonanceCompensation, int32_t driveOut, int32_t g) noexcept
{
    int64_t w = fx::mulQ24 (y, resonanceCompensation);
    w = fx::mulQ24 (w, driveOut);
    w = fx::mulQ24 (w, g) >> 1;
    return 2 * tableLookup (dspTables.tanhSoftTable, fx::clamp32 (w));
}
