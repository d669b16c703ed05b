#pragma once
// The voice's signal path: oscillators, mixer, filters and amplifier, driven by the voice render of the
// engine frame once per chunk, once per control step and once per run of sub-samples.

#include "Amplifier.h"
#include "BlockParams.h"
#include "Filters.h"
#include "FixedPoint.h"
#include "Mixer.h"
#include "Oscillator.h"
#include "Voice.h"

#include <cstdint>

// Once per chunk: velocity factors of the DCO pitch envelope, the DCO-2 level and the filter envelope,
// and the amplifier's velocity gain.
void voiceChunkStart (Voice& v, const BlockParams& bp);

// Once per control step, after the frame has stepped envelopes, LFO, portamento and drift: pitch sums
// and phase increments, pulse width, mixer levels, cutoff and the amplifier's gain target.
inline void voiceControlStep (Voice& v, const BlockParams& bp);

// The filter states of a voice, copied out of the voice while a chunk renders.
struct FilterState
{
    int32_t hpf;
    int32_t boost;
    Ladder ladder;
};

// HPF, bass boost, VCF and amplifier with output saturation for one sub-sample of the mixer sum h: the
// voice's output before the pan.
inline int32_t filterAndAmplify (FilterState& f, const BlockParams& bp, const LadderSettings& ladder, int32_t h,
                                 int32_t cutoffCoef, int32_t gain) noexcept;

// The factor sub-samples of one control step, added into mixL[0..factor-1] and mixR[0..factor-1].
inline void voiceSubSamples (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int factor);

// The oscillator, mixer, filter and amplifier fields of the block parameters, from the smoothed
// parameter values (indexed by parameter), the oversampling factor and the host rate.
void fillOscFilterParams (BlockParams& bp, const float* smoothed, int factor, double rate);

// ---- definitions: inlined into the voice render ----

namespace voicedetail
{
inline int32_t pick (int source, int32_t env1, int32_t env2) noexcept { return source == 1 ? env2 : env1; }

// Pulse-width control of the present step by the PWM source: LFO (0 … 1), MAN (1.0), ENV-1 or ENV-2.
inline int64_t pulseWidthControl (const Voice& v, const BlockParams& bp) noexcept
{
    int64_t s;
    switch (bp.pwmSource)
    {
        case 0: s = (v.lfoDelayed >> 1) + 0x800000; break;
        case 1: s = fx::kOneQ24; break;
        case 2: s = v.env1Out; break;
        default: s = v.env2Out; break;
    }
    return fx::mulQ24 (s, bp.pwmDepth) + bp.pulseWidth + v.pwTolerance;
}
} // namespace voicedetail

inline void voiceControlStep (Voice& v, const BlockParams& bp)
{
    using namespace voicedetail;
    // Pitch sums and increments of the two DCOs.
    const int64_t env = fx::mulQ24 (pick (bp.pitchEnvSource, v.env1Out, v.env2Out), v.pitchEnvVelocity);
    const int64_t base = (int64_t) v.pitch + bp.bend + v.unisonDetune + v.pitchTolerance + v.commonDrift
                         + fx::mulQ24 (v.lfoRaw, bp.vibratoDepth);
    const int64_t pitch1 = base + bp.dco1Offset + fx::mulQ24 (v.lfoDelayed, bp.dco1LfoDepth)
                           + fx::mulQ24 (env, bp.dco1EnvDepth) + v.dco1Drift;
    const int64_t pitch2 = base + bp.dco2Offset + fx::mulQ24 (v.lfoDelayed, bp.dco2LfoDepth)
                           + fx::mulQ24 (env, bp.dco2EnvDepth) + v.dco2Drift;
    v.inc1 = pitchToIncrement ((int32_t) pitch1, bp.baseIncrement);
    v.inc2 = pitchToIncrement ((int32_t) pitch2, bp.baseIncrement);

    v.pwThreshold = pulseThreshold (pulseWidthControl (v, bp));

    // DCO-2 level with its envelope and velocity.
    int64_t m = fx::mulQ24 (bp.mixEnvAmount, pick (bp.mixEnvSource, v.env1Out, v.env2Out)) + bp.levelD2;
    m = m < 0 ? 0 : (m > fx::kOneQ24 ? fx::kOneQ24 : m);
    v.dco2Level = (int32_t) fx::mulQ24 (m, v.mixEnvVelocity);

    // Cutoff sum and coefficient.
    const int64_t filterEnv = fx::mulQ24 (pick (bp.vcfEnvSource, v.env1Out, v.env2Out), v.filterEnvVelocity);
    const int64_t c = (int64_t) bp.cutoff + fx::mulQ24 (bp.vcfEnvDepth, filterEnv)
                      + fx::mulQ24 (v.lfoDelayed, bp.vcfLfoDepth)
                      + fx::mulQ24 (bp.keyFollow, (int64_t) v.pitch - 36 * 65536) + bp.bendToVcf
                      + fx::mulQ24 (v.lfoRaw, bp.wheelToVcf) + v.cutoffTolerance + 4 * (int64_t) v.commonDrift;
    v.cutoffCoef = cutoffCoefficient (c, bp.cutoffCoefTable, bp.cutoffCoefSize);

    // Amplifier gain target.
    const int32_t amp = bp.ampFollowsGate ? v.gateOut : v.env2Out;
    v.ampTarget = amplifierTarget (bp.vcaLevel, amp, v.velocityGain, v.unisonGain, v.levelTrim);
}

inline int32_t filterAndAmplify (FilterState& f, const BlockParams& bp, const LadderSettings& ladder, int32_t h,
                                 int32_t cutoffCoef, int32_t gain) noexcept
{
    h = highPass (f.hpf, h, bp.hpfCoef);
    const int32_t x = bassBoost (f.boost, h, bp.boostAmount, bp.boostCoef);
    const int32_t y = ladderStep (f.ladder, ladder, x, cutoffCoef);
    return amplifierOut (y, bp.resonanceComp, bp.driveOut, gain);
}

inline void voiceSubSamples (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int factor)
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
