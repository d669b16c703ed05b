#pragma once
// Analog variation of a voice: slow random pitch wander with jitter (drift), and the fixed per-voice
// component tolerance of cutoff, pitch, envelope times and pulse width.

#include "dsp/FixedPoint.h"
#include "voice/BlockParams.h"
#include "voice/Envelope.h"
#include "voice/Voice.h"

#include <cstdint>

// One control step of the voice's drift: new targets every 0.25 … 1.25 s, slow values and jitter
// moving toward them, and the resulting common, DCO-1 and DCO-2 pitch offsets stored in the voice.
inline void driftStep (Voice& v, const BlockParams& bp) noexcept;

// The same with the coefficients of the slow values and of the jitter given (the same for a whole chunk).
inline void driftStep (Voice& v, const BlockParams& bp, int32_t slowCoef, int32_t jitterCoef) noexcept;
// The coefficients of the slow values (time constant ≈ 0.6 s) and of the jitter (≈ 8.85 ms).
inline int32_t driftSlowCoefficient (const BlockParams& bp) noexcept;
inline int32_t driftJitterCoefficient (const BlockParams& bp) noexcept;

// The voice's tolerance offsets for the tolerance amount V (Q24), stored in the voice.
void applyTolerance (Voice& v, int32_t V) noexcept;

// The fixed random values of a voice, drawn from its slot's seed at construction.
struct VoiceSeeds
{
    int32_t tolCutoff, tolPitch, tolEnv, tolPw; // Q24, ±1
    uint32_t dco1Phase, dco2Phase;
    uint32_t dco1Noise, dco2Noise;        // never 0
    int32_t dco1Curvature, dco2Curvature; // Q24 saw curvature, 0.035 ± 0.0156
    uint32_t random;                      // the voice's random state and LFO phase
};

VoiceSeeds voiceSeeds (int slot) noexcept;

// ---- definitions: inlined into the voice render ----

inline int32_t driftSlowCoefficient (const BlockParams& bp) noexcept
{
    return envCoefAt (bp.envCoefTable, bp.envCoefSize, 3907); // time constant ≈ 0.6 s
}

inline int32_t driftJitterCoefficient (const BlockParams& bp) noexcept
{
    return envCoefAt (bp.envCoefTable, bp.envCoefSize, 2350); // ≈ 8.85 ms
}

inline void driftStep (Voice& v, const BlockParams& bp) noexcept
{
    driftStep (v, bp, driftSlowCoefficient (bp), driftJitterCoefficient (bp));
}

inline void driftStep (Voice& v, const BlockParams& bp, int32_t slowCoef, int32_t jitterCoef) noexcept
{
    if (--v.driftCountdown <= 0)
    {
        const uint32_t r1 = fx::xorshift32 (v.random);
        v.driftCountdown = (int32_t) ((bp.rate >> 2) + ((((int64_t) (r1 >> 16)) * bp.rate) >> 16));
        for (int i = 0; i < 3; ++i)
            v.driftTarget[i] = fx::drawToQ24 (fx::xorshift32 (v.random));
    }
    for (int i = 0; i < 3; ++i)
        fx::onePole (v.driftSlow[i], v.driftTarget[i], slowCoef);

    const uint32_t r5 = fx::xorshift32 (v.random);
    fx::onePole (v.jitter, fx::drawToQ24 (r5), jitterCoef);

    const int64_t D = bp.driftAmount;
    const int64_t wander = fx::mulQ24 (v.driftSlow[0], 1006633) + fx::mulQ24 (v.jitter, 335544);
    v.commonDrift = (int32_t) (fx::mulQ24 (D, wander) >> 8);
    v.dco1Drift = (int32_t) (fx::mulQ24 (D, fx::mulQ24 (v.driftSlow[1], 1174405)) >> 8);
    v.dco2Drift = (int32_t) (fx::mulQ24 (D, fx::mulQ24 (v.driftSlow[2], 1174405)) >> 8);
}
