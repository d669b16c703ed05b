#pragma once
// The voice's sound sources for one oversampled sub-sample: DCO-1 and DCO-2 coupled by the cross-
// modulation mode, the sub oscillator locked to DCO-1 by its divider, white noise and the always-on
// noise floor, summed into the signal that enters the high-pass filter.

#include "dsp/FixedPoint.h"
#include "voice/BlockParams.h"
#include "voice/Voice.h"

#include <cstdint>

namespace xmod
{
// The order of the cross-modulation mode choices.
enum : int
{
    off = 0,
    sync1 = 1,
    sync2 = 2,
    crossMod = 3,
    ring = 4
};
} // namespace xmod

namespace subtype
{
// The order of the sub oscillator type choices.
enum : int
{
    square1 = 0,
    square2 = 1,
    pulse1 = 2,
    saw1 = 3
};
} // namespace subtype

// One sub-sample of the mixer sum (Q24), stepping the voice's oscillators and drawing its noise from
// the voice's random state. Uses the increments, threshold and DCO-2 level of the present control step.
inline int32_t mixSources (Voice& v, const BlockParams& bp) noexcept;

// The two parts of that sum. The oscillators: DCO-1, DCO-2 and the sub at their levels (64-bit sum).
inline int64_t oscillatorSources (Voice& v, const BlockParams& bp) noexcept;
// The noise and the noise floor, drawn from the voice's random state (|value| < 1.26 in Q24). The voice
// render draws them in the control pass, in the same order among the drift draws as sub-sample by
// sub-sample.
inline int32_t noiseSources (Voice& v, const BlockParams& bp) noexcept;
// The same drawn from a random state held apart from the voice (its copy of the voice's state), at the
// noise level levelNoise (Q24).
inline int32_t noiseSources (uint32_t& random, int32_t levelNoise) noexcept;

// ---- definitions: inlined into the voice render ----

namespace mixdetail
{
constexpr uint32_t kMaxModulatedIncrement = 0x73333333u; // 0.45 cycles per sample
constexpr int32_t kRingGain = 23488102;                  // Q24 1.4
constexpr uint32_t kSubThreshold = 0x40000000u;          // 25 % pulse of PLS −1

// X-MOD: DCO-2's increment scaled by 1 + DCO-1 × depth (never below 0), limited to 0.45 cycles.
inline uint32_t modulatedIncrement (int32_t d1, int32_t depth, uint32_t inc2) noexcept
{
    const int64_t x = fx::mulQ24 (d1, depth);
    const int64_t scale = x < -fx::kOneQ24 ? 0 : x + fx::kOneQ24;
    const int64_t inc = (scale * (int64_t) inc2) >> 24;
    return inc < (int64_t) kMaxModulatedIncrement ? (uint32_t) inc : kMaxModulatedIncrement;
}

// RING: DCO-2's part of the sum, the ring product crossfaded with DCO-2 by the depth.
inline int64_t ringPart (int32_t d1, int32_t d2, int32_t depth, int32_t dco2Level) noexcept
{
    const int64_t product = fx::mulQ24 (fx::mulQ24 (d1, d2), kRingGain);
    const int64_t mix = fx::mulQ24 (depth, product) + fx::mulQ24 (d2, (int64_t) fx::kOneQ24 - depth);
    return fx::mulQ24 (mix, dco2Level);
}

// With X-MOD OFF, DCO-2 runs only when it can be heard.
inline bool dco2Audible (const BlockParams& bp) noexcept
{
    return bp.levelD2 > 0 || bp.mixEnvAmount > 0;
}

// Wraps of DCO-1 per reset of the sub oscillator: 2, or 4 for SQR −2.
inline int32_t subDivision (int type) noexcept
{
    return type == subtype::square2 ? 4 : 2;
}

// The sub oscillator's waveform for its type.
inline int subWaveform (int type) noexcept
{
    return type == subtype::pulse1 ? wave::pulse : (type == subtype::saw1 ? wave::saw : wave::square);
}

// The sub's divider at a DCO-1 wrap fraction w (−1: no wrap): returns the wrap fraction that resets the
// sub, or −1. The divider counts even when the sub is silent.
inline int32_t subDivider (int32_t& count, int32_t w, int32_t division) noexcept
{
    if (w < 0)
        return -1;
    count += 1;
    if (count < division)
        return -1;
    count = 0;
    return w;
}

// The sub's increment: DCO-1's divided by the division (2 or 4), a shift of the unsigned increment.
inline uint32_t subIncrement (uint32_t inc1, int32_t division) noexcept
{
    return inc1 >> (division == 4 ? 2 : 1);
}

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
            const uint32_t inc2 = modulatedIncrement (d1, bp.xmodDepth, v.inc2);
            const int32_t d2 = oscillatorStep (v.dco2, inc2, bp.wave2, t);
            return fx::mulQ24 (v.dco2Level, d2);
        }
        case xmod::ring:
        {
            d1 = oscillatorStep (v.dco1, v.inc1, bp.wave1, t);
            const int32_t d2 = oscillatorStep (v.dco2, v.inc2, bp.wave2, t);
            return ringPart (d1, d2, bp.xmodDepth, v.dco2Level);
        }
        default: // OFF
            d1 = oscillatorStep (v.dco1, v.inc1, bp.wave1, t);
            if (dco2Audible (bp))
                return fx::mulQ24 (v.dco2Level, oscillatorStep (v.dco2, v.inc2, bp.wave2, t));
            return 0;
    }
}

// The sub oscillator: hard-reset by every second (or fourth) wrap of DCO-1.
inline int32_t stepSub (Voice& v, const BlockParams& bp) noexcept
{
    const int32_t cs = subDivision (bp.subType);
    const int32_t s = subDivider (v.subCount, v.dco1.wrapFraction, cs);
    if (bp.levelSub <= 0)
        return 0;
    return syncedStep (v.sub, subIncrement (v.inc1, cs), subWaveform (bp.subType), kSubThreshold, s);
}
} // namespace mixdetail

inline int64_t oscillatorSources (Voice& v, const BlockParams& bp) noexcept
{
    using namespace mixdetail;
    int32_t d1 = 0;
    int64_t h = stepDcos (v, bp, d1);
    const int32_t sub = stepSub (v, bp);
    h += fx::mulQ24 (d1, bp.levelD1) + fx::mulQ24 (sub, bp.levelSub);
    return h;
}

inline int32_t noiseSources (uint32_t& random, int32_t levelNoise) noexcept
{
    int32_t h = 0;
    if (levelNoise > 0)
    {
        const uint32_t r1 = fx::xorshift32 (random);
        const uint32_t r2 = fx::xorshift32 (random);
        h = (int32_t) fx::mulQ24 (levelNoise, (int64_t) (((int32_t) r1) >> 7) - (((int32_t) r2) >> 9));
    }

    // The noise floor, about −84 dB, always present.
    const uint32_t r3 = fx::xorshift32 (random);
    return h + (((int32_t) r3) >> 21);
}

inline int32_t noiseSources (Voice& v, const BlockParams& bp) noexcept
{
    return noiseSources (v.random, bp.levelNoise);
}

inline int32_t mixSources (Voice& v, const BlockParams& bp) noexcept
{
    return (int32_t) (oscillatorSources (v, bp) + noiseSources (v, bp));
}
