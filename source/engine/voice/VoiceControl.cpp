/*
 * Turns smoothed parameter values into the fixed-point oscillator, mixer, filter and amplifier
 * fields of the block parameters, and turns a voice's velocity into its per-chunk factors. Pitches
 * become Q16 semitones and levels Q24 gains. The filter coefficients are taken at the oversampled
 * rate. fillOscFilterParams must run before voiceChunkStart, which reads the four dynamics fields
 * it writes.
 */
#include "voice/VoiceControl.h"

#include "ParamCurves.h"
#include "dsp/FixedPoint.h"
#include "dsp/RateTables.h"
#include "voice/Amplifier.h"
#include "voice/BlockParams.h"
#include "voice/Filters.h"
#include "voice/Mixer.h"
#include "voice/Oscillator.h"
#include "voice/Voice.h"

#include "ParamTable.h"

#include <cmath>

namespace
{
// Semitones of the range choices 32', 16', 8', 4', 2'.
int32_t rangeSemitones (float choice) noexcept
{
    // The choice is truncated, and out-of-range indices clamp to the ends. For example, 2.7 gives
    // index 2, which is 0 semitones (8').
    const int index = (int) choice;
    if (index < 1)
        return -24;
    if (index > 3)
        return 24;
    static const int32_t semitones[5] = { -24, -12, 0, 12, 24 };
    return semitones[index];
}

int32_t roundQ24 (double v) noexcept
{
    return fx::round32 (v * 16777216.0);
}
int32_t roundQ16 (double v) noexcept
{
    return fx::round32 (v * 65536.0);
}

// Q16 semitones of an LFO depth control: a square law up to 12 semitones.
int32_t lfoPitchDepth (float depth) noexcept
{
    const double d = depth;
    // Square law: depth 0.5 gives 0.25 × 12 = 3 semitones, which is 196608 in Q16.
    return fx::round32 (d * 12.0 * d * 65536.0);
}

// Q16 semitones of an envelope depth control: a signed square law up to ±36 semitones.
int32_t envPitchDepth (float depth) noexcept
{
    const double d = depth;
    // d·|d| keeps the sign: depth −0.5 gives −9 semitones.
    return fx::round32 (d * 36.0 * std::fabs (d) * 65536.0);
}
} // namespace

void voiceChunkStart (Voice& v, const BlockParams& bp)
{
    // Held for the whole chunk, so the control steps only multiply by them.
    v.pitchEnvVelocity = velocityFactor (bp.pitchEnvDynamics, v.velocity);
    v.mixEnvVelocity = velocityFactor (bp.mixDynamics, v.velocity);
    v.filterEnvVelocity = velocityFactor (bp.filterDynamics, v.velocity);
    v.velocityGain = velocityGain (bp.vcaDynamics, v.velocity);
}

void fillOscFilterParams (BlockParams& bp, const float* p, int factor, double rate)
{
    // The HPF and boost run once per sub-sample, so at factor 2 and 48 kHz their coefficients use
    // 96 kHz.
    const double osRate = factor * rate;

    bp.wave1 = (int) p[P::d1_wave];
    bp.wave2 = (int) p[P::d2_wave];
    // Tune is rounded half away from zero before the range is added. For example, tune 2.5 with
    // range index 2 gives 3 semitones.
    bp.dco1Offset = roundQ16 ((double) (fx::roundHalfAway (p[P::d1_tune]) + rangeSemitones (p[P::d1_range])));
    bp.dco2Offset = roundQ16 ((double) (fx::roundHalfAway (p[P::d2_tune]) + rangeSemitones (p[P::d2_range]))
                              + (double) p[P::d2_fine] * 0.01);
    bp.dco1LfoDepth = lfoPitchDepth (p[P::d1_lfo]);
    bp.dco2LfoDepth = lfoPitchDepth (p[P::d2_lfo]);
    bp.dco1EnvDepth = envPitchDepth (p[P::d1_env]);
    bp.dco2EnvDepth = envPitchDepth (p[P::d2_env]);
    bp.pitchEnvDynamics = roundQ24 (p[P::dco_dyn]);
    bp.pitchEnvSource = (int) p[P::dco_env_src];

    bp.xmodMode = (int) p[P::xmod];
    const double depth = p[P::xmod_depth];
    // Cross-mod uses 1.2·d², so depth 0.5 gives 0.3. The other modes take the depth as it is.
    bp.xmodDepth = bp.xmodMode == xmod::crossMod ? roundQ24 (1.2 * depth * depth) : roundQ24 (depth);

    bp.pulseWidth = roundQ24 (p[P::pw]);
    bp.pwmDepth = roundQ24 (p[P::pwm]);
    bp.pwmSource = (int) p[P::pwm_src];

    bp.levelD1 = roundQ24 (p[P::mix_d1]);
    bp.levelD2 = roundQ24 (p[P::mix_d2]);
    bp.levelSub = roundQ24 (p[P::mix_sub]);
    bp.levelNoise = roundQ24 (p[P::mix_noise]);
    bp.mixEnvAmount = roundQ24 (p[P::mix_env]);
    bp.mixDynamics = roundQ24 (p[P::mix_dyn]);
    bp.mixEnvSource = (int) p[P::mix_env_src];
    bp.subType = (int) p[P::sub_type];

    const double hpf = p[P::hpf];
    // At 0.001 or below, the HPF sits at a fixed 12 Hz instead of following the curve.
    const double hpfFreq = hpf <= 0.001 ? 12.0 : curve::hpfHz (p[P::hpf]);
    bp.hpfCoef = onePoleCoefficient (hpfFreq, osRate);
    bp.boostAmount = roundQ24 ((double) p[P::boost] * 1.9);
    bp.boostCoef = onePoleCoefficient (110.0, osRate);

    const double res = std::pow ((double) p[P::vcf_res], 1.15);
    bp.cutoff = roundQ16 (curve::cutoffSemitones (p[P::vcf_freq]));
    // At full resonance, res is 1: resonance is 4.15 and resonanceComp is 2.8675. At zero
    // resonance, resonanceComp is 1.
    bp.resonance = roundQ24 (res * 4.15);
    bp.resonanceComp = roundQ24 (res * 1.8675 + 1.0);
    bp.vcfEnvDepth = roundQ16 ((double) p[P::vcf_env] * 160.0);
    bp.vcfEnvSource = (int) p[P::vcf_env_src];
    bp.vcfLfoDepth = roundQ16 ((double) p[P::vcf_lfo] * 48.0);
    bp.keyFollow = roundQ24 ((double) p[P::vcf_key] * 1.5);
    bp.filterDynamics = roundQ24 (p[P::vcf_dyn]);
    bp.twelveDb = (int) p[P::vcf_slope] == 1;

    const double drive = p[P::vcf_drive];
    // Drive 0 gives driveIn 0.38 and driveOut about 2.63. Drive 1 gives driveIn about 1.37 and
    // driveOut about 1.17.
    bp.driveIn = roundQ24 ((2.6 * drive + 1.0) * 0.38);
    bp.driveOut = roundQ24 (1.0 / ((1.25 * drive + 1.0) * 0.38));
    bp.vcaLevel = roundQ24 (p[P::vca_level]);
    bp.vcaDynamics = fx::round32 ((double) p[P::vca_dyn] * 6144.0);
}
