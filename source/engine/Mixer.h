#pragma once
// The voice's sound sources for one oversampled sub-sample: DCO-1 and DCO-2 coupled by the cross-
// modulation mode, the sub oscillator locked to DCO-1 by its divider, white noise and the always-on
// noise floor, summed into the signal that enters the high-pass filter.

#include "BlockParams.h"
#include "FixedPoint.h"
#include "Voice.h"

#include <cstdint>

namespace xmod
{
// The order of the cross-modulation mode choices.
enum : int { off = 0, sync1 = 1, sync2 = 2, crossMod = 3, ring = 4 };
}

namespace subtype
{
// The order of the sub oscillator type choices.
enum : int { square1 = 0, square2 = 1, pulse1 = 2, saw1 = 3 };
}

// One sub-sample of the mixer sum (Q24), stepping the voice's oscillators and drawing its noise from
// the voice's random state. Uses the increments, threshold and DCO-2 level of the present control step.
inline int32_t mixSources (Voice& v, const BlockParams& bp) noexcept;

// ---- definitions: inlined into the voice render ----

namespace mixdetail
{
constexpr uint32_t kMaxModulatedIncrement = 0x73333333u; // 0.45 cycles per sample
constexpr int32_t kRingGain = 23488102;                  // Q24 1.4
constexpr uint32_t kSubThreshold = 0x40000000u;          // 25 % pulse of PLS −1

// The two oscillators under the cross-modulation mode; returns the DCO-2 part of the sum and sets d1.
inline int64_t stepDcos (Voice& v, const BlockParams& bp, int32_t& d1) noexcept
{
    const uint32_t t = v.pwThreshold;
    switch (bp.xmodMode)
    {
        case xmod::sync1:
        {
            d1 = oscillatorStep (v.dco1, v.inc1, bp.wave1, t);
            const int32_t d2 = syncedStep (v.dco2, v.inc2, bp.wave2, t, v.dco1.wrapFraction);
            return fx::mulQ24 (v.dco2Level, d2);
        }
        case xmod::sync2:
        {
            const int32_t d2 = oscillatorStep (v.dco2, v.inc2, bp.wave2, t);
            d1 = syncedStep (v.dco1, v.inc1, bp.wave1, t, v.dco2.wrapFraction);
            return fx::mulQ24 (v.dco2Level, d2);
        }
        case xmod::crossMod:
        {
            d1 = oscillatorStep (v.dco1, v.inc1, bp.wave1, t);
            const int64_t x = fx::mulQ24 (d1, bp.xmodDepth);
            const int64_t scale = x < -fx::kOneQ24 ? 0 : x + fx::kOneQ24;
            const int64_t inc = (scale * (int64_t) v.inc2) >> 24;
            const uint32_t inc2 = inc < (int64_t) kMaxModulatedIncrement ? (uint32_t) inc : kMaxModulatedIncrement;
            const int32_t d2 = oscillatorStep (v.dco2, inc2, bp.wave2, t);
            return fx::mulQ24 (v.dco2Level, d2);
        }
        case xmod::ring:
        {
            d1 = oscillatorStep (v.dco1, v.inc1, bp.wave1, t);
            const int32_t d2 = oscillatorStep (v.dco2, v.inc2, bp.wave2, t);
            const int64_t product = fx::mulQ24 (fx::mulQ24 (d1, d2), kRingGain);
            const int64_t mix = fx::mulQ24 (bp.xmodDepth, product)
                                + fx::mulQ24 (d2, (int64_t) fx::kOneQ24 - bp.xmodDepth);
            return fx::mulQ24 (mix, v.dco2Level);
        }
        default: // OFF: DCO-2 runs only when it can be heard
            d1 = oscillatorStep (v.dco1, v.inc1, bp.wave1, t);
            if (bp.levelD2 > 0 || bp.mixEnvAmount > 0)
                return fx::mulQ24 (v.dco2Level, oscillatorStep (v.dco2, v.inc2, bp.wave2, t));
            return 0;
    }
}

// The sub oscillator: hard-reset by every second (or fourth) wrap of DCO-1. The divider counts even
// when the sub is silent.
inline int32_t stepSub (Voice& v, const BlockParams& bp) noexcept
{
    const int32_t cs = bp.subType == subtype::square2 ? 4 : 2;
    int32_t s = v.dco1.wrapFraction;
    if (s >= 0)
    {
        v.subCount += 1;
        if (v.subCount < cs)
            s = -1;
        else
            v.subCount = 0;
    }
    if (bp.levelSub <= 0)
        return 0;
    const int w = bp.subType == subtype::pulse1 ? wave::pulse : (bp.subType == subtype::saw1 ? wave::saw : wave::square);
    return syncedStep (v.sub, v.inc1 / (uint32_t) cs, w, kSubThreshold, s);
}
} // namespace mixdetail

inline int32_t mixSources (Voice& v, const BlockParams& bp) noexcept
{
    using namespace mixdetail;
    int32_t d1 = 0;
    int64_t h = stepDcos (v, bp, d1);
    const int32_t sub = stepSub (v, bp);
    h += fx::mulQ24 (d1, bp.levelD1) + fx::mulQ24 (sub, bp.levelSub);

    if (bp.levelNoise > 0)
    {
        const uint32_t r1 = fx::xorshift32 (v.random);
        const uint32_t r2 = fx::xorshift32 (v.random);
        h += fx::mulQ24 (bp.levelNoise, (int64_t) (((int32_t) r1) >> 7) - (((int32_t) r2) >> 9));
    }

    // The noise floor, about −84 dB, always present.
    const uint32_t r3 = fx::xorshift32 (v.random);
    h += ((int32_t) r3) >> 21;
    return (int32_t) h;
}
