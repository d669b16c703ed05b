/*
 * Tests the path from float parameters to a sounding voice. fillOscFilterParams turns the
 * parameter array into fixed-point BlockParams at 4 × 48 kHz. Per voice, voiceChunkStart sets
 * velocity factors, and voiceControlStep turns block parameters and modulators into oscillator
 * increments, a pulse-width threshold, the DCO-2 level, a cutoff coefficient and an amplifier
 * target. referenceSubSamples then adds kFactor sub-samples of the voice into a stereo mix.
 * Amounts use 1 << 24 as 1.0, pitches are 16.16 semitones, and the last tests measure whole-engine
 * pitch by autocorrelation.
 */
#include "EngineTestSupport.h"
#include "ParamTable.h"
#include "dsp/RateTables.h"
#include "voice/Amplifier.h"
#include "voice/BlockParams.h"
#include "voice/Filters.h"
#include "voice/Oscillator.h"
#include "voice/ReferenceRender.h"
#include "voice/Voice.h"
#include "voice/VoiceControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
constexpr int32_t kOne = 1 << 24;
constexpr double kRate = 48000.0;
// Oversampling factor; the voice runs at 4 × 48000 = 192000 Hz.
constexpr int kFactor = 4;

// Rounds to the nearest step of 2^-24, the scale where kOne is 1.0; q24 (0.3) is 5033165.
int32_t q24 (double v)
{
    return (int32_t) std::llround (v * 16777216.0);
}
// The same for 16.16 semitone pitches: q16 (0.5) is 32768.
int32_t q16 (double v)
{
    return (int32_t) std::llround (v * 65536.0);
}

// Block parameters of a parameter set at 4 × 48 kHz, with the frame's fields a voice needs.
class VoiceControlTest : public ::testing::Test
{
protected:
    // One float per parameter index, reset to the defaults in SetUp.
    std::vector<float> p;
    BlockParams bp;
    Voice v;
    // Cutoff coefficients at 192 kHz; bp keeps a pointer into this array, which lives as long as
    // the fixture.
    int32_t cutoffTable[rates::kCutoffCoefSize];

    void SetUp() override
    {
        p.resize (kNumParams);
        for (int i = 0; i < kNumParams; ++i)
            p[(size_t) i] = kParams[i].def;
        rates::fillCutoffCoefTable (cutoffTable, kFactor * kRate);
        bp.factor = kFactor;
        bp.rate = (int) kRate;
        // 440 Hz as a fraction of 192000 Hz, scaled by 2^40: 0.0022917 × 2^40 ≈ 2.52e9. Shifted
        // right by 8, it becomes the 32-bit phase step for note 69.
        bp.baseIncrement = std::llround (440.0 / (kFactor * kRate) * 1099511627776.0);
        bp.cutoffCoefTable = cutoffTable;
        bp.cutoffCoefSize = rates::kCutoffCoefSize;
        // fill runs after the fixed fields above are set.
        fill();
        // Both current and target pitch start at note 69, the note that baseIncrement stands for.
        v.pitch = v.targetPitch = 69 << 16;
    }

    // Must be called again after any change to p; the parameter-derived fields of bp are
    // recomputed from p here.
    void fill() { fillOscFilterParams (bp, p.data(), kFactor, kRate); }
};

// ---------------------------------------------------------------- block parameters

TEST_F (VoiceControlTest, DefaultSoundParameters)
{
    EXPECT_EQ (bp.wave1, wave::saw);
    EXPECT_EQ (bp.dco1Offset, 0);
    EXPECT_EQ (bp.dco2Offset, 0);
    EXPECT_EQ (bp.levelD1, kOne);
    EXPECT_EQ (bp.levelD2, 0);
    EXPECT_EQ (bp.xmodMode, 0);
    EXPECT_EQ (bp.xmodDepth, q24 (0.3));
    // 0.65 of a 124-semitone range, about 80.6 semitones; the float literal keeps the float
    // rounding of 0.65.
    EXPECT_EQ (bp.cutoff, q16 (0.65f * 124.0));
    EXPECT_EQ (bp.resonance, 0);
    EXPECT_EQ (bp.resonanceComp, kOne);
    EXPECT_EQ (bp.vcfEnvDepth, q16 (0.3f * 160.0));
    EXPECT_EQ (bp.keyFollow, kOne * 3 / 4);
    // Drive 0.25 gives 0.38 × (1 + 2.6 × 0.25) = 0.627 in, and out is 1 / (0.38 × (1 + 1.25 ×
    // 0.25)) ≈ 2.005.
    EXPECT_EQ (bp.driveIn, q24 ((2.6 * 0.25 + 1.0) * 0.38));
    EXPECT_EQ (bp.driveOut, q24 (1.0 / ((1.25 * 0.25 + 1.0) * 0.38)));
    EXPECT_EQ (bp.vcaLevel, q24 (0.8f));
    EXPECT_EQ (bp.vcaDynamics, 1843);
    // One-pole coefficients at 12 Hz and 110 Hz, both computed at the oversampled rate of 192 kHz.
    EXPECT_EQ (bp.hpfCoef, onePoleCoefficient (12.0, kFactor * kRate));
    EXPECT_EQ (bp.boostCoef, onePoleCoefficient (110.0, kFactor * kRate));
    EXPECT_FALSE (bp.twelveDb);
}

// One mapping check: a label, the parameter index, the value to set, an accessor for the affected
// BlockParams field and its exact fixed-point value.
struct FieldCase
{
    const char* what;
    int param;
    float value;
    std::function<int32_t (const BlockParams&)> field;
    int32_t expected;
};

// The high-pass stays at 12 Hz below 0.001 and follows 18 × 2^(6.2 h) Hz from there, about 1323 Hz
// at the top. powf keeps these expectations in float arithmetic, so they can match exactly.
TEST_F (VoiceControlTest, ParameterMappings)
{
    // Range steps are 12 semitones with index 2 at 0, so index 0 is −24 and index 4 is +24; tune
    // −6.5 rounds to −7, and 50 cents is 32768. Pitch LFO and envelope depths follow a signed
    // square law: 0.5² × 12 = 3 and −(0.5² × 36) = −9. Resonance is 4.15 × r^1.15, and its
    // compensation at full is 1 + 0.45 × 4.15 = 2.8675.
    const FieldCase cases[] = {
        { "32' range", P::d1_range, 0, [] (const BlockParams& b) { return b.dco1Offset; }, -24 * 65536 },
        { "16' range", P::d1_range, 1, [] (const BlockParams& b) { return b.dco1Offset; }, -12 * 65536 },
        { "2' range", P::d2_range, 4, [] (const BlockParams& b) { return b.dco2Offset; }, 24 * 65536 },
        { "tune rounds", P::d1_tune, -6.5f, [] (const BlockParams& b) { return b.dco1Offset; }, -7 * 65536 },
        { "fine +50 cents", P::d2_fine, 50, [] (const BlockParams& b) { return b.dco2Offset; }, 32768 },
        { "fine −25 cents", P::d2_fine, -25, [] (const BlockParams& b) { return b.dco2Offset; }, -16384 },
        { "LFO depth square law", P::d1_lfo, 0.5f, [] (const BlockParams& b) { return b.dco1LfoDepth; }, 3 * 65536 },
        { "full LFO depth", P::d2_lfo, 1, [] (const BlockParams& b) { return b.dco2LfoDepth; }, 12 * 65536 },
        { "env depth keeps its sign", P::d1_env, -0.5f, [] (const BlockParams& b) { return b.dco1EnvDepth; },
          -9 * 65536 },
        { "full env depth", P::d2_env, 1, [] (const BlockParams& b) { return b.dco2EnvDepth; }, 36 * 65536 },
        { "full cutoff", P::vcf_freq, 1, [] (const BlockParams& b) { return b.cutoff; }, 124 * 65536 },
        { "full resonance", P::vcf_res, 1, [] (const BlockParams& b) { return b.resonance; }, q24 (4.15) },
        { "resonance compensation", P::vcf_res, 1, [] (const BlockParams& b) { return b.resonanceComp; },
          q24 (2.8675) },
        { "resonance curve", P::vcf_res, 0.5f, [] (const BlockParams& b) { return b.resonance; },
          q24 (std::pow (0.5, 1.15) * 4.15) },
        { "filter env", P::vcf_env, -1, [] (const BlockParams& b) { return b.vcfEnvDepth; }, -160 * 65536 },
        { "filter LFO", P::vcf_lfo, 1, [] (const BlockParams& b) { return b.vcfLfoDepth; }, 48 * 65536 },
        { "key follow", P::vcf_key, 1, [] (const BlockParams& b) { return b.keyFollow; }, q24 (1.5) },
        { "no drive in", P::vcf_drive, 0, [] (const BlockParams& b) { return b.driveIn; }, q24 (0.38) },
        { "full drive in", P::vcf_drive, 1, [] (const BlockParams& b) { return b.driveIn; }, q24 (1.368) },
        { "no drive out", P::vcf_drive, 0, [] (const BlockParams& b) { return b.driveOut; }, q24 (1.0 / 0.38) },
        { "full drive out", P::vcf_drive, 1, [] (const BlockParams& b) { return b.driveOut; },
          q24 (1.0 / (2.25 * 0.38)) },
        { "12 dB", P::vcf_slope, 1, [] (const BlockParams& b) { return (int32_t) b.twelveDb; }, 1 },
        { "full boost", P::boost, 1, [] (const BlockParams& b) { return b.boostAmount; }, q24 (1.9) },
        { "full VCA dynamics", P::vca_dyn, 1, [] (const BlockParams& b) { return b.vcaDynamics; }, 6144 },
        { "noise level", P::mix_noise, 0.25f, [] (const BlockParams& b) { return b.levelNoise; }, kOne / 4 },
        { "mixer env", P::mix_env, -1, [] (const BlockParams& b) { return b.mixEnvAmount; }, -kOne },
        { "HPF at its top", P::hpf, 1, [] (const BlockParams& b) { return b.hpfCoef; },
          onePoleCoefficient (18.0 * (double) powf (2.0f, 6.2f), kFactor * kRate) },
        { "HPF just off stays at 12 Hz", P::hpf, 0.0009f, [] (const BlockParams& b) { return b.hpfCoef; },
          onePoleCoefficient (12.0, kFactor * kRate) },
        { "HPF at 0.001 (a float a little above 0.001)", P::hpf, 0.001f,
          [] (const BlockParams& b) { return b.hpfCoef; },
          onePoleCoefficient (18.0 * (double) powf (2.0f, 6.2f * 0.001f), kFactor * kRate) },
    };
    for (const auto& c : cases)
    {
        // SetUp restores the defaults, so each row changes only its own parameter.
        SetUp();
        p[(size_t) c.param] = c.value;
        fill();
        EXPECT_EQ (c.field (bp), c.expected) << c.what;
    }
}

TEST_F (VoiceControlTest, CrossModDepthIsSquaredOnlyForXMod)
{
    p[P::xmod_depth] = 1.0f;
    for (int mode = 0; mode <= 4; ++mode)
    {
        p[P::xmod] = (float) mode;
        fill();
        // At full depth, mode 3 gives 1.2 and the other modes give 1.0.
        EXPECT_EQ (bp.xmodDepth, mode == 3 ? q24 (1.2) : kOne) << mode;
    }
    p[P::xmod] = 3;
    p[P::xmod_depth] = 0.5f;
    fill();
    // At half depth, mode 3 gives 0.5² × 1.2 = 0.3, a square law.
    EXPECT_EQ (bp.xmodDepth, q24 (0.3));
}

// ---------------------------------------------------------------- control step: pitch

TEST_F (VoiceControlTest, A440AtTheDefaultRange)
{
    // voiceChunkStart sets the velocity factors that the control step applies to envelope terms.
    voiceChunkStart (v, bp);
    voiceControlStep (v, bp);
    // At note 69 with no offsets, both increments equal baseIncrement >> 8, the 32-bit phase step
    // for 440 Hz at 192 kHz.
    EXPECT_EQ (v.inc1, (uint32_t) (bp.baseIncrement >> 8));
    EXPECT_EQ (v.inc2, v.inc1);
}

TEST_F (VoiceControlTest, FineTuneRaisesDco2ByHalfASemitone)
{
    p[P::d2_fine] = 50;
    fill();
    voiceChunkStart (v, bp);
    voiceControlStep (v, bp);
    // +50 cents on DCO-2 only, so the increment ratio should be 2^(1/24) ≈ 1.0293.
    EXPECT_NEAR ((double) v.inc2 / v.inc1, std::pow (2.0, 1.0 / 24.0), 2e-5);
}

// A modulation setup, and the pitch each DCO should then reach.
struct PitchCase
{
    const char* what;
    std::function<void (Voice&, BlockParams&)> setup;
    double semis1; // expected DCO-1 pitch above note 69
    double semis2; // expected DCO-2 pitch above note 69
};

TEST_F (VoiceControlTest, PitchSumsOfBothDcos)
{
    // pitchOffset and commonDrift of 0.25 each give 0.5, and vibrato is the raw LFO times its
    // depth, −1 × 0.9. The DCO LFO depths use the delayed LFO: 0.5 × 12 = 6 and 0.5 × 2 = 1. The
    // envelope term is the selected envelope times its depth, for example 0.5 × −4 = −2, or 0.25 ×
    // 12 = 3 from ENV-2. Velocity 0.5 at full dynamics halves ENV-1's 12 to 6.
    const PitchCase cases[] = {
        { "bend", [] (Voice&, BlockParams& b) { b.bend = 2 << 16; }, 2, 2 },
        { "unison detune", [] (Voice& x, BlockParams&) { x.unisonDetune = -(1 << 15); }, -0.5, -0.5 },
        { "tolerance and common drift",
          [] (Voice& x, BlockParams&)
          {
              x.pitchOffset = 1 << 14;
              x.commonDrift = 1 << 14;
          },
          0.5, 0.5 },
        { "own drifts",
          [] (Voice& x, BlockParams&)
          {
              x.dco1Drift = 1 << 15;
              x.dco2Drift = -(1 << 15);
          },
          0.5, -0.5 },
        { "vibrato from the undelayed LFO",
          [] (Voice& x, BlockParams& b)
          {
              x.lfoRaw = -kOne;
              x.lfoDelayed = 0;
              b.vibratoDepth = q16 (0.9);
          },
          -0.9, -0.9 },
        { "LFO depths from the delayed LFO",
          [] (Voice& x, BlockParams& b)
          {
              x.lfoRaw = 0;
              x.lfoDelayed = kOne / 2;
              b.dco1LfoDepth = 12 << 16;
              b.dco2LfoDepth = 2 << 16;
          },
          6, 1 },
        { "offsets",
          [] (Voice&, BlockParams& b)
          {
              b.dco1Offset = -(12 << 16);
              b.dco2Offset = 7 << 16;
          },
          -12, 7 },
        { "pitch envelope from ENV-1",
          [] (Voice& x, BlockParams& b)
          {
              x.env1Out = kOne / 2;
              x.env2Out = kOne;
              b.dco1EnvDepth = 12 << 16;
              b.dco2EnvDepth = -(4 << 16);
          },
          6, -2 },
        { "pitch envelope from ENV-2",
          [] (Voice& x, BlockParams& b)
          {
              x.env1Out = kOne;
              x.env2Out = kOne / 4;
              b.pitchEnvSource = 1;
              b.dco1EnvDepth = 12 << 16;
          },
          3, 0 },
        { "pitch envelope with velocity",
          [] (Voice& x, BlockParams& b)
          {
              x.env1Out = kOne;
              x.velocity = kOne / 2;
              b.pitchEnvDynamics = kOne;
              b.dco1EnvDepth = 12 << 16;
          },
          6, 0 },
    };
    for (const auto& c : cases)
    {
        // A fresh voice and a copy of bp in each row keep one setup from leaking into the next.
        Voice voice;
        voice.pitch = 69 << 16;
        BlockParams b = bp;
        c.setup (voice, b);
        voiceChunkStart (voice, b);
        voiceControlStep (voice, b);
        // Expectations go through pitchToIncrement, so this checks the summed pitch rather than
        // the exponential conversion.
        EXPECT_EQ (voice.inc1, pitchToIncrement (69 * 65536 + q16 (c.semis1), b.baseIncrement)) << c.what;
        EXPECT_EQ (voice.inc2, pitchToIncrement (69 * 65536 + q16 (c.semis2), b.baseIncrement)) << c.what;
    }
}

// ---------------------------------------------------------------- control step: pulse width

struct PwmCase
{
    const char* what;
    int source;
    // depth, width and tolerance are PWM settings, and lfo, env1 and env2 are modulator values,
    // all plain fractions converted with q24.
    double depth, width, lfo, env1, env2, tolerance;
    double control; // expected width control before clamping
};

TEST_F (VoiceControlTest, PulseWidthFromEachSource)
{
    // For the LFO source the control is width + depth × (lfo + 1) / 2, so 0.1 + 0.8 × 0.5 = 0.5 at
    // LFO 0. MAN adds depth to width. ENV-1 and ENV-2 scale their envelope: 0.5 × 0.6 = 0.3 and
    // 0.5 × 0.2 = 0.1. Tolerance adds on, and the sum clamps to [0, 1].
    const PwmCase cases[] = {
        { "no modulation", 0, 0.0, 0.0, 0.7, 0, 0, 0, 0.0 },
        { "LFO at −1", 0, 0.8, 0.1, -1.0, 0, 0, 0, 0.1 },
        { "LFO at +1", 0, 0.8, 0.1, 1.0, 0, 0, 0, 0.9 },
        { "LFO at 0", 0, 0.8, 0.1, 0.0, 0, 0, 0, 0.5 },
        { "MAN adds depth and width", 1, 0.5, 0.25, 0.3, 0, 0, 0, 0.75 },
        { "ENV-1", 2, 0.5, 0.0, 0.3, 0.6, 0.2, 0, 0.3 },
        { "ENV-2", 3, 0.5, 0.0, 0.3, 0.6, 0.2, 0, 0.1 },
        { "tolerance", 1, 0.0, 0.2, 0.0, 0, 0, 0.03, 0.23 },
        { "clamped at full", 1, 0.8, 0.8, 0.0, 0, 0, 0, 1.0 },
        { "clamped at zero", 1, 0.0, 0.0, 0.0, 0, 0, -0.03, 0.0 },
    };
    for (const auto& c : cases)
    {
        Voice voice;
        BlockParams b = bp;
        b.pwmSource = c.source;
        b.pwmDepth = q24 (c.depth);
        b.pulseWidth = q24 (c.width);
        voice.lfoDelayed = q24 (c.lfo);
        voice.lfoRaw = 0;
        voice.env1Out = q24 (c.env1);
        voice.env2Out = q24 (c.env2);
        voice.pwTolerance = q24 (c.tolerance);
        voiceControlStep (voice, b);
        // The threshold as a fraction of the 2^32 phase cycle.
        const double duty = voice.pwThreshold / 4294967296.0;
        // Duty is 0.5 − 0.465 × control: 50 % at control 0 and 3.5 % at control 1.
        EXPECT_NEAR (duty, 0.5 - 0.465 * c.control, 2e-6) << c.what;
    }
}

// ---------------------------------------------------------------- control step: DCO-2 level

TEST_F (VoiceControlTest, Dco2LevelWithEnvelopeAndVelocity)
{
    struct Case
    {
        double level, amount, env1, env2;
        int source;
        double dynamics, velocity, expected;
    };
    // The level is the DCO-2 level plus amount × the selected envelope, for example 0.2 + 0.5 ×
    // 0.8 = 0.6, clamped to [0, 1]. The velocity factor 1 − dynamics × (1 − velocity) applies
    // after the clamp, so 0.8 × 0.5 = 0.4.
    const Case cases[] = {
        { 0.6, 0.0, 0.5, 0.5, 0, 0.0, 1.0, 0.6 },  { 0.2, 0.5, 0.8, 0.0, 0, 0.0, 1.0, 0.6 }, // ENV-1 opens it
        { 0.2, 0.5, 0.0, 0.8, 1, 0.0, 1.0, 0.6 },                                            // ENV-2 by the source
        { 0.8, 1.0, 1.0, 0.0, 0, 0.0, 1.0, 1.0 },                                            // clamped at 1
        { 0.3, -1.0, 1.0, 0.0, 0, 0.0, 1.0, 0.0 },                                           // clamped at 0
        { 0.8, 0.0, 0.0, 0.0, 0, 1.0, 0.5, 0.4 },                                            // velocity after the clamp
    };
    for (const auto& c : cases)
    {
        Voice voice;
        BlockParams b = bp;
        b.levelD2 = q24 (c.level);
        b.mixEnvAmount = q24 (c.amount);
        b.mixEnvSource = c.source;
        b.mixDynamics = q24 (c.dynamics);
        voice.velocity = q24 (c.velocity);
        voice.env1Out = q24 (c.env1);
        voice.env2Out = q24 (c.env2);
        voiceChunkStart (voice, b);
        voiceControlStep (voice, b);
        EXPECT_NEAR (voice.dco2Level / (double) kOne, c.expected, 1e-6)
            << c.level << " " << c.amount << " " << c.velocity;
    }
}

// ---------------------------------------------------------------- control step: cutoff and amplifier

TEST_F (VoiceControlTest, CutoffSumOfEveryTerm)
{
    struct Case
    {
        const char* what;
        std::function<void (Voice&, BlockParams&)> setup;
        double semis; // expected cutoff sum
    };
    // Each row adds one term to the 30-semitone base. Envelope: 40 × 1 × velocity factor 0.5 = 20,
    // or 40 × 0.25 = 10 from ENV-2. Delayed LFO: 48 × 0.5 = 24. Key follow: 1.5 × (48 − 36) = 18.
    // The wheel term scales the raw LFO, 24 × −0.5 = −12, next to bendToVcf's 5. cutoffOffset 1
    // plus four times a 0.25 drift gives 2.
    const Case cases[] = {
        { "base", [] (Voice&, BlockParams& b) { b.cutoff = 60 << 16; }, 60 },
        { "envelope with velocity",
          [] (Voice& x, BlockParams& b)
          {
              b.vcfEnvDepth = 40 << 16;
              b.filterDynamics = kOne;
              x.velocity = kOne / 2;
              x.env1Out = kOne;
          },
          20 },
        { "ENV-2 source",
          [] (Voice& x, BlockParams& b)
          {
              b.vcfEnvDepth = 40 << 16;
              b.vcfEnvSource = 1;
              x.env1Out = kOne;
              x.env2Out = kOne / 4;
          },
          10 },
        { "delayed LFO",
          [] (Voice& x, BlockParams& b)
          {
              b.vcfLfoDepth = 48 << 16;
              x.lfoDelayed = kOne / 2;
          },
          24 },
        { "key follow from note 36",
          [] (Voice& x, BlockParams& b)
          {
              b.keyFollow = q24 (1.5);
              x.pitch = 48 << 16;
          },
          18 },
        { "bend and wheel",
          [] (Voice& x, BlockParams& b)
          {
              b.bendToVcf = 5 << 16;
              b.wheelToVcf = 24 << 16;
              x.lfoRaw = -kOne / 2;
          },
          5 - 12 },
        { "tolerance and four times the drift",
          [] (Voice& x, BlockParams&)
          {
              x.cutoffOffset = 1 << 16;
              x.commonDrift = 1 << 14;
          },
          2 },
    };
    for (const auto& c : cases)
    {
        Voice voice;
        // Key follow adds nothing at note 36, and only the key-follow row moves the pitch from
        // there.
        voice.pitch = 36 << 16;
        BlockParams b = bp;
        b.cutoff = 30 << 16;
        // Envelope depth and key follow start at zero so each row measures only its own term.
        b.vcfEnvDepth = 0;
        b.keyFollow = 0;
        c.setup (voice, b);
        voiceChunkStart (voice, b);
        voiceControlStep (voice, b);
        // The base row overwrote the cutoff with 60, so its expectation starts from 0 instead of
        // 30.
        const double base = c.what == std::string ("base") ? 0.0 : 30.0;
        // The expected sum goes through the same table lookup, so the check is on the summed
        // cutoff.
        EXPECT_EQ (voice.cutoffCoef, cutoffCoefficient (q16 (base + c.semis), cutoffTable, rates::kCutoffCoefSize))
            << c.what;
    }
}

TEST_F (VoiceControlTest, AmplifierTargetFollowsTheVcaMode)
{
    v.env2Out = kOne / 2;
    v.gateOut = kOne;
    v.velocity = kOne;
    voiceChunkStart (v, bp);
    voiceControlStep (v, bp);
    // With ENV-2 at half, the target comes from amplifierTarget applied to the VCA level and that
    // envelope value.
    EXPECT_EQ (v.ampTarget, amplifierTarget (bp.vcaLevel, kOne / 2, kOne, kOne, kOne));
    // In gate mode, with the gate fully open, the target is the plain VCA level.
    bp.ampFollowsGate = true;
    voiceControlStep (v, bp);
    EXPECT_EQ (v.ampTarget, bp.vcaLevel);
}

TEST_F (VoiceControlTest, ChunkStartSetsTheVelocityFactors)
{
    // Each factor is 1 − dynamics × (1 − velocity); at velocity 0 that gives 0, 0.5 and 0.75 for
    // dynamics 1, 0.5 and 0.25.
    bp.pitchEnvDynamics = kOne;
    bp.mixDynamics = kOne / 2;
    bp.filterDynamics = kOne / 4;
    bp.vcaDynamics = 6144;
    v.velocity = 0;
    voiceChunkStart (v, bp);
    EXPECT_EQ (v.pitchEnvVelocity, 0);
    EXPECT_EQ (v.mixEnvVelocity, kOne / 2);
    EXPECT_EQ (v.filterEnvVelocity, 3 * kOne / 4);
    // VCA gain follows its own curve, checked against velocityGain at dynamics 6144.
    EXPECT_EQ (v.velocityGain, velocityGain (6144, 0));
}

// ---------------------------------------------------------------- sub-samples

TEST_F (VoiceControlTest, SubSamplesAddIntoTheMixAndReachTheGainTarget)
{
    v.env2Out = kOne;
    v.panLeft = kOne;
    // ENV-2 is fully open, with left pan at full and right at half.
    v.panRight = kOne / 2;
    voiceChunkStart (v, bp);
    int32_t mixL[4] = { 1000, 1000, 1000, 1000 };
    int32_t mixR[4] = { -7, -7, -7, -7 };
    int32_t prevL = 0;
    bool moved = false;
    for (int step = 0; step < 200; ++step)
    {
        voiceControlStep (v, bp);
        for (int i = 0; i < 4; ++i)
            mixL[i] = mixR[i] = 0;
        referenceSubSamples (v, bp, mixL, mixR, kFactor);
        // By the end of each sub-sample block, the gain has reached the step's target.
        EXPECT_EQ (v.ampGain, v.ampTarget);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (mixR[i], mixL[i] / 2, 1) << step; // right at half the gain of left
        // moved records that the output changes between steps, so a silent or stuck voice fails.
        moved = moved || mixL[3] != prevL;
        prevL = mixL[3];
    }
    EXPECT_TRUE (moved);

    // the voice adds to what the mix already holds
    Voice copy = v;
    // The copy is taken before either render, so both start from identical state; rendering into
    // zeros and into 1000 must differ by exactly 1000.
    int32_t alone[4] = { 0, 0, 0, 0 }, aloneR[4] = { 0, 0, 0, 0 };
    referenceSubSamples (copy, bp, alone, aloneR, kFactor);
    int32_t withBase[4] = { 1000, 1000, 1000, 1000 }, baseR[4] = { 0, 0, 0, 0 };
    referenceSubSamples (v, bp, withBase, baseR, kFactor);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (withBase[i], alone[i] + 1000);
}

TEST_F (VoiceControlTest, SilentAmplifierAddsNothing)
{
    // gain 0 at both ends of the step: the saturation of 0 is 0, whatever the oscillators do
    v.env2Out = 0;
    voiceChunkStart (v, bp);
    voiceControlStep (v, bp);
    v.ampGain = 0;
    int32_t mixL[4] = { 5, 5, 5, 5 }, mixR[4] = { 5, 5, 5, 5 };
    referenceSubSamples (v, bp, mixL, mixR, kFactor);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (mixL[i], 5);
        EXPECT_EQ (mixR[i], 5);
    }
}

TEST_F (VoiceControlTest, GainIsInterpolatedAcrossTheSubSamples)
{
    // a quiet square through an open filter: the output steps up with the gain from 0 to the target
    bp.wave1 = wave::square;
    bp.levelD1 = kOne / 20; // small enough for the output saturation to stay linear
    bp.cutoff = 124 << 16;
    bp.resonance = 0;
    bp.resonanceComp = kOne;
    bp.driveIn = kOne;
    bp.driveOut = kOne;
    bp.vcaLevel = kOne;
    v.env2Out = kOne;
    // 0x10000000 is one sixteenth of the 2^32 phase cycle.
    v.dco1.phase = 0x10000000u;
    v.inc1 = 1 << 20; // stays in the high half for the whole test
    voiceChunkStart (v, bp);
    for (int i = 0; i < 100; ++i) // settle the oscillator lag and the filter with the amplifier closed
    {
        voiceControlStep (v, bp);
        // Forcing the target to 0 after each control step keeps the amplifier closed while the
        // rest settles.
        v.ampTarget = 0;
        int32_t l[4] {}, r[4] {};
        referenceSubSamples (v, bp, l, r, kFactor);
    }
    // This step sets a non-zero target while the gain still starts from 0.
    voiceControlStep (v, bp);
    int32_t l[4] {}, r[4] {};
    referenceSubSamples (v, bp, l, r, kFactor);
    // Gain rises linearly from 0 over 4 sub-samples, so sub-sample i gets (i + 1) / 4 of the
    // target; with the square and filter steady, l[i] / l[0] ≈ i + 1.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR ((double) l[i] / l[0], (i + 1.0), 0.01) << i;
}

// ---------------------------------------------------------------- the whole voice

using VoiceSound = EngineFixture;

// Fundamental of a signal by autocorrelation between 100 Hz and 2 kHz.
double fundamental (const std::vector<float>& x, double rate)
{
    // Lags run from rate / 2000 to rate / 100, which is 24 to 480 samples at 48 kHz.
    const int minLag = (int) (rate / 2000.0), maxLag = (int) (rate / 100.0);
    const int n = (int) x.size() - maxLag;
    double best = -1e30;
    int bestLag = minLag;
    // Indexed by lag and sized maxLag + 2, so the end lags have neighbours for the peak test and
    // the interpolation.
    std::vector<double> r ((size_t) maxLag + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag)
    {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += (double) x[(size_t) i] * x[(size_t) (i + lag)];
        r[(size_t) lag] = sum;
    }
    // the first strong peak: the highest peak among lags whose correlation reaches 90 % of the best
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max (best, r[(size_t) lag]);
    // Taking the first qualifying local maximum rather than the largest avoids locking onto a
    // multiple of the period, such as 218 samples instead of 109 for 440 Hz.
    for (int lag = minLag; lag <= maxLag; ++lag)
        if (r[(size_t) lag] > 0.9 * best && r[(size_t) lag] >= r[(size_t) lag - 1]
            && r[(size_t) lag] >= r[(size_t) lag + 1])
        {
            bestLag = lag;
            break;
        }
    const double a = r[(size_t) bestLag - 1], b = r[(size_t) bestLag], c = r[(size_t) bestLag + 1];
    // A parabola through the three correlations around the peak gives a fractional offset; at 440
    // Hz the true lag is 48000 / 440 ≈ 109.09 samples.
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return rate / (bestLag + shift);
}

TEST_F (VoiceSound, DefaultSoundPlaysAtThePitchOfItsNote)
{
    struct Case
    {
        int note;
        double hz;
    };
    // Note 57 is an octave below 69, and note 76 is seven semitones above: 440 × 2^(7/12) ≈
    // 659.255 Hz.
    for (const Case c : { Case { 69, 440.0 }, Case { 57, 220.0 }, Case { 76, 659.255 } })
    {
        // SetUp runs again so each note starts from a freshly set up fixture.
        SetUp();
        engine->noteOn (c.note, 1.0f);
        render (4800); // past the attack
        std::vector<float> out;
        // 300 chunks of 32 give 9600 samples, 200 ms of the left channel.
        for (int i = 0; i < 300; ++i)
        {
            engine->render (left, right, 32);
            out.insert (out.end(), left, left + 32);
        }
        double energy = 0;
        for (float s : out)
            energy += (double) s * s;
        // The mean square must exceed 1e-4, so the pitch is measured on real sound.
        ASSERT_GT (energy / out.size(), 1e-4) << c.note;
        // drift and voice variance move the pitch by a few cents at most
        EXPECT_NEAR (fundamental (out, 48000.0) / c.hz, 1.0, 0.006) << "note " << c.note;
        engine->noteOff (c.note);
    }
}

TEST_F (VoiceSound, RangeAndTuneMoveThePitch)
{
    set (P::d1_range, 1); // 16'
    set (P::d1_tune, 7);
    engine->prepare (48000.0);
    engine->noteOn (69, 1.0f);
    render (4800);
    std::vector<float> out;
    for (int i = 0; i < 300; ++i)
    {
        engine->render (left, right, 32);
        out.insert (out.end(), left, left + 32);
    }
    // The 16' range drops the note an octave to 220 Hz, and tune +7 raises it to 220 × 2^(7/12) ≈
    // 329.6 Hz.
    EXPECT_NEAR (fundamental (out, 48000.0) / (220.0 * std::pow (2.0, 7.0 / 12.0)), 1.0, 0.006);
}
} // namespace
