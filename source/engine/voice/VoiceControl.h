#pragma once
// The control side of a voice: once per chunk its velocity factors; once per host-rate control step its
// envelopes, LFO, portamento and drift, then the control values of its signal path (pitch increments, pulse
// width, DCO-2 level, cutoff coefficient, amplifier target). Written once, for the chunk render and for the
// reference render alike.

#include "dsp/FixedPoint.h"
#include "dsp/Lfo.h"
#include "voice/Amplifier.h"
#include "voice/BlockParams.h"
#include "voice/Drift.h"
#include "voice/Mixer.h"
#include "voice/Oscillator.h"
#include "voice/Portamento.h"
#include "voice/Voice.h"

#include <cstdint>

// Once per chunk: velocity factors of the DCO pitch envelope, the DCO-2 level and the filter envelope,
// and the amplifier's velocity gain.
void voiceChunkStart (Voice& v, const BlockParams& bp);

// Once per control step, after the envelopes, LFO, portamento and drift: pitch sums
// and phase increments, pulse width, mixer levels, cutoff and the amplifier's gain target.
inline void voiceControlStep (Voice& v, const BlockParams& bp);

// What every control step of a chunk shares, taken from the block parameters once.
struct VoiceStepContext
{
    bool ownLfo; // the voice runs its own LFO (key sync or per voice) instead of the global one
    int32_t slowCoef, jitterCoef;

    explicit VoiceStepContext (const BlockParams& bp) noexcept;
};

// Control step k of a chunk: the envelopes, the samples since trigger, the LFO and its delay, portamento
// and drift, then voiceControlStep.
inline void voiceStep (Voice& v, const BlockParams& bp, const VoiceStepContext& x, int k) noexcept;

// The oscillator, mixer, filter and amplifier fields of the block parameters, from the smoothed
// parameter values (indexed by parameter), the oversampling factor and the host rate.
void fillOscFilterParams (BlockParams& bp, const float* smoothed, int factor, double rate);

// ---- definitions: inlined into the voice render ----

namespace voicedetail
{
inline int32_t pick (int source, int32_t env1, int32_t env2) noexcept
{
    return source == 1 ? env2 : env1;
}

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
    const int64_t base = (int64_t) v.pitch + bp.bend + v.unisonDetune + v.pitchOffset + v.commonDrift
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
        + fx::mulQ24 (v.lfoDelayed, bp.vcfLfoDepth) + fx::mulQ24 (bp.keyFollow, (int64_t) v.pitch - 36 * 65536)
        + bp.bendToVcf + fx::mulQ24 (v.lfoRaw, bp.wheelToVcf) + v.cutoffOffset + 4 * (int64_t) v.commonDrift;
    v.cutoffCoef = cutoffCoefficient (c, bp.cutoffCoefTable, bp.cutoffCoefSize);

    // Amplifier gain target.
    const int32_t amp = bp.ampFollowsGate ? v.gateOut : v.env2Out;
    v.ampTarget = amplifierTarget (bp.vcaLevel, amp, v.velocityGain, v.unisonGain, v.levelTrim);
}

inline VoiceStepContext::VoiceStepContext (const BlockParams& bp) noexcept
    : ownLfo (bp.lfoMode == lfo::keySync || bp.lfoMode == lfo::voice), slowCoef (driftSlowCoefficient (bp)),
      jitterCoef (driftJitterCoefficient (bp))
{
}

inline void voiceStep (Voice& v, const BlockParams& bp, const VoiceStepContext& x, int k) noexcept
{
    v.env1Out = v.env1.step();
    v.env2Out = v.env2.step();
    v.gateOut = v.gateEnv.step();

    if (v.samplesSinceTrigger < INT32_MAX)
        ++v.samplesSinceTrigger;

    int32_t value;
    if (x.ownLfo)
    {
        lfo::advance (v.lfoPhase, v.lfoHeld, v.random, bp.lfoIncrement);
        value = lfo::value (bp.lfoWave, v.lfoPhase, v.lfoHeld);
    }
    else
    {
        value = bp.globalLfo[k];
    }
    v.lfoRaw = value;
    v.lfoDelayed = lfo::delayed (value, v.samplesSinceTrigger, bp.lfoDelay);

    portamento::step (v.pitch, v.targetPitch, bp.glideCoef, bp.glideRate);
    driftStep (v, bp, x.slowCoef, x.jitterCoef);

    voiceControlStep (v, bp);
}
