#pragma once
// The reference render of one voice: control step by control step, and within each step sub-sample by
// sub-sample through mixer, filter chain and amplifier, in the plainest order. It does not run in the
// plug-in: the chunk render (VoiceRender.h) runs instead, in passes that must leave the same mix and the same
// voice bit for bit; the tests hold the two against each other.

#include "dsp/FixedPoint.h"
#include "voice/BlockParams.h"
#include "voice/FilterChain.h"
#include "voice/Mixer.h"
#include "voice/Voice.h"
#include "voice/VoiceControl.h"

#include <cstdint>

// The factor sub-samples of one control step (after voiceStep), added into mixL[0..factor-1] and
// mixR[0..factor-1].
inline void referenceSubSamples (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int factor) noexcept;

// count control steps of a voice whose chunk start is done, added into mixL and mixR (factor × count
// sub-samples).
inline void referenceRender (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int count) noexcept;

// ---- definitions ----

inline void referenceSubSamples (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int factor) noexcept
{
    const LadderSettings ladder { bp.driveIn, bp.resonance, bp.twelveDb };
    const int32_t from = v.ampGain;
    const int32_t to = v.ampTarget;
    FilterState f { v.hpfState, v.boostState, v.ladder };
    for (int m = 1; m <= factor; ++m)
    {
        const int32_t g = interpolatedGain (from, to, m, factor);
        const int32_t o = filterAndAmplify (f, bp, ladder, mixSources (v, bp), v.cutoffCoef, g);
        mixL[m - 1] += (int32_t) fx::mulQ24 (o, v.panLeft);
        mixR[m - 1] += (int32_t) fx::mulQ24 (o, v.panRight);
    }
    v.hpfState = f.hpf;
    v.boostState = f.boost;
    v.ladder = f.ladder;
    v.ampGain = to;
}

inline void referenceRender (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int count) noexcept
{
    const VoiceStepContext x (bp);
    for (int k = 0; k < count; ++k)
    {
        voiceStep (v, bp, x, k);
        referenceSubSamples (v, bp, mixL + k * bp.factor, mixR + k * bp.factor, bp.factor);
    }
}
