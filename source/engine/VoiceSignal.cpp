/*
 * Turns the smoothed parameters into the block parameters' oscillator, mixer, filter and amplifier
 * fields, and runs a voice through them: voiceChunkStart sets the velocity factors once per chunk,
 * voiceControlStep then derives increments, pulse threshold, DCO-2 level, cutoff coefficient and
 * gain target from the voice's envelope, LFO and drift outputs, and voiceSubSamples uses those
 * values for factor filtered, amplified and panned sub-samples.
 */
#include "VoiceSignal.h"

#include "Amplifier.h"
#include "BlockParams.h"
#include "Filters.h"
#include "FixedPoint.h"
#include "Mixer.h"
#include "Oscillator.h"
#include "RateTables.h"
#include "Voice.h"

#include "ParamTable.h"

#include <cmath>

namespace
{
// Semitones of the range choices 32', 16', 8', 4', 2'.
int32_t rangeSemitones (float choice) noexcept
{
    // Truncates the choice; indices below 1 give 32' and above 3 give 2', so 0 and 4 and any value
    // outside the range land on the ends: 2.0 gives 0 semitones, 4.7 gives 24.
    const int index = (int) choice;
    if (index < 1)
        return -24;
    if (index > 3)
        return 24;
    static const int32_t semitones[5] = { -24, -12, 0, 12, 24 };
    return semitones[index];
}

int32_t roundQ24 (double v) noexcept { return fx::round32 (v * 16777216.0); }
int32_t roundQ16 (double v) noexcept { return fx::round32 (v * 65536.0); }

// Q16 semitones of an LFO depth control: a square law up to 12 semitones.
int32_t lfoPitchDepth (float depth) noexcept
{
    const double d = depth;
    // Example: depth 0.5 gives 0.5 × 12 × 0.5 = 3 semitones, 196608 in Q16.
    return fx::round32 (d * 12.0 * d * 65536.0);
}

// Q16 semitones of an envelope depth control: a signed square law up to ±36 semitones.
int32_t envPitchDepth (float depth) noexcept
{
    const double d = depth;
    // Multiplying by |d| instead of d keeps the sign: depth -0.5 gives -9 semitones.
    return fx::round32 (d * 36.0 * std::fabs (d) * 65536.0);
}

int32_t pick (int source, int32_t env1, int32_t env2) noexcept { return source == 1 ? env2 : env1; }

// Pulse-width control of the present step by the PWM source: LFO (0 … 1), MAN (1.0), ENV-1 or ENV-2.
int64_t pulseWidthControl (const Voice& v, const BlockParams& bp) noexcept
{
    int64_t s;
    switch (bp.pwmSource)
    {
        // Halving and adding 0x800000 (0.5 in Q24) maps an LFO value of -1.0 … 1.0 to 0 … 1.0:
        // -0x1000000 gives 0, 0 gives 0x800000.
        case 0: s = (v.lfoDelayed >> 1) + 0x800000; break;
        case 1: s = fx::kOneQ24; break;
        case 2: s = v.env1Out; break;
        default: s = v.env2Out; break;
    }
    return fx::mulQ24 (s, bp.pwmDepth) + bp.pulseWidth + v.pwTolerance;
}
} // namespace

void voiceChunkStart (Voice& v, const BlockParams& bp)
{
    // Velocity and the dynamics settings hold for the whole chunk, so these factors are computed
    // here rather than at each control step.
    v.pitchEnvVelocity = velocityFactor (bp.pitchEnvDynamics, v.velocity);
    v.mixEnvVelocity = velocityFactor (bp.mixDynamics, v.velocity);
    v.filterEnvVelocity = velocityFactor (bp.filterDynamics, v.velocity);
    v.velocityGain = velocityGain (bp.vcaDynamics, v.velocity);
}

void voiceControlStep (Voice& v, const BlockParams& bp)
{
    // Pitch sums and increments of the two DCOs.
    const int64_t env = fx::mulQ24 (pick (bp.pitchEnvSource, v.env1Out, v.env2Out), v.pitchEnvVelocity);
    // Sums are kept in 64 bits so the many Q16 terms cannot overflow before the single narrowing
    // to 32 bits for the increment.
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
    // The envelope-moved level is clamped to 0 … 1.0 before velocity scales it, so a negative
    // envelope amount silences DCO-2 rather than inverting it.
    m = m < 0 ? 0 : (m > fx::kOneQ24 ? fx::kOneQ24 : m);
    v.dco2Level = (int32_t) fx::mulQ24 (m, v.mixEnvVelocity);

    // Cutoff sum and coefficient.
    const int64_t filterEnv = fx::mulQ24 (pick (bp.vcfEnvSource, v.env1Out, v.env2Out), v.filterEnvVelocity);
    // Key follow is measured from pitch 36 semitones, where it adds nothing; the common drift
    // enters the cutoff four times as strongly as the pitch.
    const int64_t c = (int64_t) bp.cutoff + fx::mulQ24 (bp.vcfEnvDepth, filterEnv)
                      + fx::mulQ24 (v.lfoDelayed, bp.vcfLfoDepth)
                      + fx::mulQ24 (bp.keyFollow, (int64_t) v.pitch - 36 * 65536) + bp.bendToVcf
                      + fx::mulQ24 (v.lfoRaw, bp.wheelToVcf) + v.cutoffTolerance + 4 * (int64_t) v.commonDrift;
    v.cutoffCoef = cutoffCoefficient (c, bp.cutoffCoefTable, bp.cutoffCoefSize);

    // Amplifier gain target.
    const int32_t amp = bp.ampFollowsGate ? v.gateOut : v.env2Out;
    v.ampTarget = amplifierTarget (bp.vcaLevel, amp, v.velocityGain, v.unisonGain, v.levelTrim);
}

void voiceSubSamples (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int factor)
{
    const LadderSettings ladder { bp.driveIn, bp.resonance, bp.twelveDb };
    const int32_t from = v.ampGain;
    const int32_t to = v.ampTarget;
    // Sub-samples m = 1 … factor fill mix slots 0 … factor-1; results are added, so the caller
    // clears the mix buffers beforehand.
    for (int m = 1; m <= factor; ++m)
    {
        const int32_t g = interpolatedGain (from, to, m, factor);
        int32_t h = mixSources (v, bp);
        h = highPass (v.hpfState, h, bp.hpfCoef);
        const int32_t x = bassBoost (v.boostState, h, bp.boostAmount, bp.boostCoef);
        const int32_t y = ladderStep (v.ladder, ladder, x, v.cutoffCoef);
        const int32_t o = amplifierOut (y, bp.resonanceComp, bp.driveOut, g);
        mixL[m - 1] += (int32_t) fx::mulQ24 (o, v.panLeft);
        mixR[m - 1] += (int32_t) fx::mulQ24 (o, v.panRight);
    }
    // The next control step's ramp starts from this step's target.
    v.ampGain = to;
}

void fillOscFilterParams (BlockParams& bp, const float* p, int factor, double rate)
{
    // Filter coefficients are computed for the oversampled rate: factor 4 at 48 kHz gives 192 kHz.
    const double osRate = factor * rate;

    bp.wave1 = (int) p[P::d1_wave];
    bp.wave2 = (int) p[P::d2_wave];
    bp.dco1Offset = roundQ16 ((double) (fx::roundHalfAway (p[P::d1_tune]) + rangeSemitones (p[P::d1_range])));
    // Fine tune is in hundredths of a semitone: 50 adds 0.5 semitone.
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
    // Cross-mod depth follows 1.2 × depth², so it grows gently at low settings; the other modes
    // take the depth as it is.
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
    // At or below 0.001 the HPF sits at 12 Hz; above it follows 18 × 2^(6.2 p) Hz, e.g. p = 1
    // gives about 1323 Hz.
    const double hpfFreq = hpf <= 0.001 ? 12.0 : 18.0 * (double) powf (2.0f, 6.2f * p[P::hpf]);
    bp.hpfCoef = onePoleCoefficient (hpfFreq, osRate);
    bp.boostAmount = roundQ24 ((double) p[P::boost] * 1.9);
    bp.boostCoef = onePoleCoefficient (110.0, osRate);

    const double res = std::pow ((double) p[P::vcf_res], 1.15);
    // Cutoff spans 0 … 124 semitones in Q16.
    bp.cutoff = roundQ16 ((double) p[P::vcf_freq] * 124.0);
    bp.resonance = roundQ24 (res * 4.15);
    bp.resonanceComp = roundQ24 (res * 1.8675 + 1.0);
    bp.vcfEnvDepth = roundQ16 ((double) p[P::vcf_env] * 160.0);
    bp.vcfEnvSource = (int) p[P::vcf_env_src];
    bp.vcfLfoDepth = roundQ16 ((double) p[P::vcf_lfo] * 48.0);
    bp.keyFollow = roundQ24 ((double) p[P::vcf_key] * 1.5);
    bp.filterDynamics = roundQ24 (p[P::vcf_dyn]);
    bp.twelveDb = (int) p[P::vcf_slope] == 1;

    const double drive = p[P::vcf_drive];
    bp.driveIn = roundQ24 ((2.6 * drive + 1.0) * 0.38);
    // The output gain undoes a gentler drive curve than the input one: drive 0 gives 0.38 in and
    // about 2.63 out.
    bp.driveOut = roundQ24 (1.0 / ((1.25 * drive + 1.0) * 0.38));
    bp.vcaLevel = roundQ24 (p[P::vca_level]);
    // Unlike the other dynamics, this is scaled by 6144 rather than to Q24.
    bp.vcaDynamics = fx::round32 ((double) p[P::vca_dyn] * 6144.0);
}
