/*
 * Tests the engine's per-chunk frame. It covers empty chunks, 8 ms smoothing under any chunk
 * split, and block parameters rebuilt from controllers, transport and smoothed values. It also
 * covers deterministic per-slot seeds, resets by prepare and oversampling, and the tolerance and
 * drift offsets of each voice. The fixture turns chorus, delay, reverb and warmth off and calls
 * prepare after setParameters. Tests that change parameters call setParameters again, and call
 * prepare again where the smoothed values must jump rather than glide.
 */
#include "SynthEngine.h"

#include "ParamTable.h"
#include "dsp/FixedPoint.h"
#include "dsp/Lfo.h"
#include "voice/Drift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// One float per parameter, in table order, from each entry's default.
std::vector<float> defaults()
{
    std::vector<float> v (kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        v[i] = kParams[i].def;
    return v;
}

class EngineFrame : public ::testing::Test
{
protected:
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
    std::vector<float> params = defaults();
    // 32 samples, the largest chunk the tests render.
    std::vector<float> left = std::vector<float> (32), right = std::vector<float> (32);

    void SetUp() override
    {
        // Effects off, so that only the frame's own path shapes the output.
        params[P::chorus] = 0;
        params[P::dly_on] = 0;
        params[P::rev_on] = 0;
        params[P::warmth] = 0;
        engine->setParameters (params.data());
        engine->prepare (48000.0);
    }

    // Each chunk overwrites the same buffers, so only the last chunk's samples remain.
    void renderChunks (const std::vector<int>& sizes)
    {
        for (int n : sizes)
            engine->render (left.data(), right.data(), n);
    }
};

TEST_F (EngineFrame, ChunkOfZeroChangesNothing)
{
    params[P::master] = 1.0f;
    engine->setParameters (params.data());
    engine->noteOn (60, 1.0f);
    const float before = engine->getSmoothedParameters()[P::master];
    const uint32_t lfoPhase = engine->globalLfo.phase;
    const int32_t env = engine->getVoice (0).env2.level;
    left.assign (32, 0.25f);
    // Zero and negative lengths must return without touching smoothing, LFO phase, envelopes or
    // the buffer.
    engine->render (left.data(), right.data(), 0);
    engine->render (left.data(), right.data(), -5);
    EXPECT_EQ (engine->getSmoothedParameters()[P::master], before);
    EXPECT_EQ (engine->globalLfo.phase, lfoPhase);
    EXPECT_EQ (engine->getVoice (0).env2.level, env);
    EXPECT_EQ (left[0], 0.25f);
}

TEST_F (EngineFrame, SilenceSettlesWithinOneStep)
{
    engine->noteOn (60, 1.0f);
    // 1600 samples of the held note before allSoundOff.
    renderChunks (std::vector<int> (50, 32));
    engine->allSoundOff();
    // 96000 samples, two seconds at 48 kHz; only the last chunk is checked.
    for (int i = 0; i < 3000; ++i)
        engine->render (left.data(), right.data(), 32);
    for (int n = 0; n < 32; ++n)
    {
        // 1/2^24 is one step of the 2^24-scaled output.
        EXPECT_LE (std::fabs (left[n]), 1.0f / 16777216.0f);
        EXPECT_LE (std::fabs (right[n]), 1.0f / 16777216.0f);
    }
    EXPECT_EQ (engine->countActiveVoices(), 0);
}

TEST_F (EngineFrame, SmoothingReachesOneMinusInverseEAfterEightMs)
{
    // Three splits of 384 samples: twelve 32s, single samples, and an irregular mix.
    const std::vector<std::vector<int>> patterns = {
        std::vector<int> (12, 32),
        std::vector<int> (384, 1),
        { 7, 13, 32, 1, 29, 30, 32, 32, 32, 32, 32, 32, 32, 32, 16 },
    };
    for (const auto& pattern : patterns)
    {
        int total = 0;
        for (int n : pattern)
            total += n;
        ASSERT_EQ (total, 384); // 8 ms at 48 kHz
        params[P::vcf_freq] = 0.0f;
        params[P::lfo_wave] = 0.0f;
        engine->setParameters (params.data());
        // Preparing with both values at 0 sets the smoothed values to them at once, so each
        // pattern starts from rest.
        engine->prepare (48000.0);
        params[P::vcf_freq] = 1.0f;
        params[P::lfo_wave] = 3.0f;
        engine->setParameters (params.data());
        engine->render (left.data(), right.data(), pattern[0]);
        // A choice takes its new value in the very next chunk; a continuous value has only started.
        EXPECT_EQ (engine->getSmoothedParameters()[P::lfo_wave], 3.0f);
        EXPECT_LT (engine->getSmoothedParameters()[P::vcf_freq], 0.1f);
        for (size_t i = 1; i < pattern.size(); ++i)
            engine->render (left.data(), right.data(), pattern[i]);
        // 384 samples is one time constant, so the cutoff has gone from 0 toward 1 by 1 − 1/e ≈
        // 0.632, whatever the split.
        EXPECT_NEAR (engine->getSmoothedParameters()[P::vcf_freq], 1.0 - std::exp (-1.0), 2e-6);
    }
}

TEST_F (EngineFrame, PrepareJumpsSmoothedValuesToRaw)
{
    params[P::vcf_freq] = 0.1f;
    engine->setParameters (params.data());
    engine->prepare (44100.0);
    // Without prepare, 0.1 would be reached only over the smoothing time.
    EXPECT_EQ (engine->getSmoothedParameters()[P::vcf_freq], 0.1f);
    EXPECT_EQ (engine->getSampleRate(), 44100.0);
}

TEST_F (EngineFrame, BlockParamsFromControllersAndAmounts)
{
    params[P::bend_range] = 12;
    params[P::bend_vcf] = 0.5f;
    params[P::mod_vib] = 1.0f;
    params[P::mod_vcf] = 0.25f;
    params[P::drift] = 1.0f;
    params[P::variance] = 0.5f;
    engine->setParameters (params.data());
    engine->prepare (48000.0);
    engine->setPitchBend (-0.5f);
    engine->setModWheel (1.0f);
    engine->render (left.data(), right.data(), 8);
    const BlockParams& bp = engine->getBlockParams();
    // A bend of −0.5 over a 12-semitone range is −6 semitones, on the 65536-per-semitone scale.
    EXPECT_EQ (bp.bend, -6 * 65536);
    EXPECT_EQ (bp.bendToVcf, -6 * 65536);
    // Wheel 1 × mod_vib 1 × 0.9 semitone = 58982 after rounding.
    EXPECT_EQ (bp.vibratoDepth, (int32_t) std::llround (0.9 * 65536));
    EXPECT_EQ (bp.wheelToVcf, 6 * 65536);
    // Drift 1.0 and variance 0.5 become 2^24 and 2^23.
    EXPECT_EQ (bp.driftAmount, 1 << 24);
    EXPECT_EQ (bp.toleranceAmount, 1 << 23);
    EXPECT_EQ (bp.rate, 48000);
    EXPECT_EQ (bp.factor, 4);
    // 440 Hz as a fraction of the 192 kHz oversampled rate, scaled by 2^40: about 2.52 × 10^9.
    EXPECT_EQ (engine->getBaseIncrement(), std::llround (440.0 / (4 * 48000.0) * std::ldexp (1.0, 40)));
}

// After chunks in which nothing changed (the block parameters are then kept, not rebuilt), each input of
// the block parameters still reaches them at the next chunk.
TEST_F (EngineFrame, BlockParametersFollowEachInputAfterSteadyChunks)
{
    params[P::lfo_sync] = 1;
    params[P::lfo_delay] = 0.5f;
    engine->setParameters (params.data());
    engine->prepare (48000.0);
    engine->setTransport (120.0, 0.0, false);
    // 3200 samples of unchanged input, far past the 8 ms smoothing, so the following chunk starts
    // from a steady state.
    const auto steady = [this]
    {
        for (int i = 0; i < 100; ++i)
            engine->render (left.data(), right.data(), 32);
    };
    steady();

    engine->setPitchBend (1.0f);
    engine->render (left.data(), right.data(), 32);
    // A full upward bend at the default range gives 2 semitones.
    EXPECT_EQ (engine->getBlockParams().bend, 2 * 65536);

    steady();
    engine->setModWheel (1.0f);
    engine->render (left.data(), right.data(), 32);
    EXPECT_EQ (engine->getBlockParams().vibratoDepth, fx::round32 ((double) params[P::mod_vib] * 0.9 * 65536.0));

    steady();
    const uint32_t at120 = engine->getBlockParams().lfoIncrement;
    engine->setTransport (60.0, 0.0, false);
    engine->render (left.data(), right.data(), 32);
    const float* smoothed = engine->getSmoothedParameters();
    // With sync on, the increment is rebuilt from rate, division and the new tempo, so it differs
    // from the one at 120 BPM.
    EXPECT_EQ (engine->getBlockParams().lfoIncrement,
               lfo::increment (true, smoothed[P::lfo_rate], (int) smoothed[P::lfo_div], 60.0, 48000.0));
    EXPECT_NE (engine->getBlockParams().lfoIncrement, at120);

    steady();
    params[P::vcf_freq] = 0.25f; // a switch-like jump: smoothed over the next chunks
    engine->setParameters (params.data());
    engine->render (left.data(), right.data(), 32);
    // Cutoff is smoothed vcf_freq × 124 semitones; one chunk after the jump it is still short of
    // 0.25 × 124.
    EXPECT_NE (engine->getBlockParams().cutoff, fx::round32 (0.25 * 124.0 * 65536.0));
    steady();
    EXPECT_EQ (engine->getBlockParams().cutoff,
               fx::round32 ((double) engine->getSmoothedParameters()[P::vcf_freq] * 124.0 * 65536.0));

    // The output level too: a note, then the master turned down to nothing.
    engine->noteOn (60, 1.0f);
    steady();
    EXPECT_NE (std::fabs (left[0]) + std::fabs (left[31]), 0.0f);
    params[P::master] = 0.0f;
    engine->setParameters (params.data());
    // 64000 samples more, for the smoothed master to reach zero; then the last chunk must be
    // exactly silent.
    for (int i = 0; i < 20; ++i)
        steady();
    for (int n = 0; n < 32; ++n)
        ASSERT_EQ (left[(size_t) n], 0.0f) << n;

    steady();
    engine->prepare (96000.0);
    engine->render (left.data(), right.data(), 32);
    EXPECT_EQ (engine->getBlockParams().rate, 96000);
    // After prepare at 96 kHz the rebuilt rate is 96000, and the 0.5 delay is 1.25 s: 120000
    // samples.
    EXPECT_EQ (engine->getBlockParams().lfoDelay, (int32_t) (5.0 * 0.25 * 96000.0));
}

TEST_F (EngineFrame, TwoEnginesRenderIdentically)
{
    auto other = std::make_unique<SynthEngine>();
    other->setParameters (params.data());
    other->prepare (48000.0);
    std::vector<float> l2 (32), r2 (32);
    // Same notes, velocities and wheel on both, then chunk sizes cycling 1 to 32; samples and each
    // voice's state must match.
    for (auto* e : { engine.get(), other.get() })
    {
        e->noteOn (48, 0.8f);
        e->noteOn (55, 0.6f);
        e->setModWheel (0.5f);
    }
    for (int chunk = 0; chunk < 200; ++chunk)
    {
        const int n = 1 + chunk % 32;
        engine->render (left.data(), right.data(), n);
        other->render (l2.data(), r2.data(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (left[i], l2[i]) << chunk;
    }
    for (int slot = 0; slot < SynthEngine::kNumVoices; ++slot)
    {
        const Voice& a = engine->getVoice (slot);
        const Voice& b = other->getVoice (slot);
        EXPECT_EQ (a.random, b.random);
        EXPECT_EQ (a.commonDrift, b.commonDrift);
        EXPECT_EQ (a.env2.level, b.env2.level);
        EXPECT_EQ (a.lfoPhase, b.lfoPhase);
    }
}

TEST_F (EngineFrame, VoicesCarryTheirSlotSeeds)
{
    for (int slot : { 0, 1, 63 })
    {
        // A reference xorshift32 (shifts 13, 17, 5) seeded from the slot; r[1] to r[11] are its
        // first eleven draws.
        uint32_t h = (uint32_t) (677653 + 7919 * slot);
        uint32_t r[12];
        for (int i = 1; i <= 11; ++i)
        {
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            r[i] = h;
        }
        const VoiceSeeds s = voiceSeeds (slot);
        // Tolerances are the signed draw shifted by 7, within ±2^24; curvatures keep 19 bits
        // around 587203.
        EXPECT_EQ (s.tolCutoff, (int32_t) r[1] >> 7);
        EXPECT_EQ (s.tolPitch, (int32_t) r[2] >> 7);
        EXPECT_EQ (s.tolEnv, (int32_t) r[3] >> 7);
        EXPECT_EQ (s.tolPw, (int32_t) r[4] >> 7);
        EXPECT_EQ (s.dco1Phase, r[5]);
        EXPECT_EQ (s.dco2Phase, r[6]);
        EXPECT_EQ (s.dco1Noise, r[7]);
        EXPECT_EQ (s.dco2Noise, r[8]);
        EXPECT_EQ (s.dco1Curvature, ((int32_t) r[9] >> 13) + 587203);
        EXPECT_EQ (s.dco2Curvature, ((int32_t) r[10] >> 13) + 587203);
        EXPECT_EQ (s.random, r[11]);

        // A fresh engine carries the seeds before any prepare, with pitch at note 60, full
        // velocity and the LFO phase at the voice's random draw.
        SynthEngine fresh;
        const Voice& v = fresh.getVoice (slot);
        EXPECT_EQ (v.slot, slot);
        EXPECT_EQ (v.tolCutoff, s.tolCutoff);
        EXPECT_EQ (v.random, r[11]);
        EXPECT_EQ (v.lfoPhase, r[11]);
        EXPECT_EQ (v.pitch, 60 * 65536);
        EXPECT_EQ (v.velocity, 1 << 24);
    }
}

TEST_F (EngineFrame, PrepareSilencesVoicesAndForgetsHeldNotes)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    engine->render (left.data(), right.data(), 32);
    engine->prepare (48000.0);
    EXPECT_EQ (engine->countActiveVoices(), 0);
    EXPECT_FALSE (engine->isNoteHeld (60));
    // Held notes are forgotten but key-down counts kept, so the later noteOff balances and starts
    // no voice.
    EXPECT_EQ (engine->keyDownCount (60), 1); // the counters stay
    engine->noteOff (60);
    EXPECT_EQ (engine->countActiveVoices(), 0);
    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_EQ (engine->getVoice (slot).env2.stage, Envelope::idle);
        EXPECT_EQ (engine->getVoice (slot).env2.level, 0);
    }
    EXPECT_EQ (engine->globalLfo.phase, 0u);
}

TEST_F (EngineFrame, SameOversamplingKeepsStateOtherResets)
{
    engine->noteOn (60, 1.0f);
    engine->render (left.data(), right.data(), 32);
    // 4 is already in use, so the voice is kept.
    engine->setOversampling (4);
    EXPECT_EQ (engine->countActiveVoices(), 1);
    // 3 becomes 2, and the change clears voices and recomputes the base increment at 96 kHz.
    engine->setOversampling (3);
    EXPECT_EQ (engine->getOversampling(), 2);
    EXPECT_EQ (engine->countActiveVoices(), 0);
    EXPECT_EQ (engine->getBaseIncrement(), std::llround (440.0 / (2 * 48000.0) * std::ldexp (1.0, 40)));
    engine->noteOn (60, 1.0f);
    engine->setOversampling (2);
    EXPECT_EQ (engine->countActiveVoices(), 1);
    engine->setOversampling (8);
    // 8 becomes 4.
    EXPECT_EQ (engine->getOversampling(), 4);
    EXPECT_EQ (engine->countActiveVoices(), 0);
}

TEST_F (EngineFrame, ToleranceOffsetsStayWithinTheirRanges)
{
    for (int slot = 0; slot < SynthEngine::kNumVoices; ++slot)
    {
        // A copy, so the engine's voices are unchanged.
        Voice v = engine->getVoice (slot);
        applyTolerance (v, 1 << 24);
        EXPECT_LE (std::abs (v.pitchOffset), 2294 / 1);   // ±0.035 semitone
        EXPECT_LE (std::abs (v.cutoffOffset), 2 * 65536); // ±2 semitones
        EXPECT_LE (std::abs (v.envTolerance), 50);
        EXPECT_LE (std::abs (v.pwTolerance), 503316);
        // tolCutoff lies within ±2^24, so at amount 2^24 the offset is tolCutoff/128, at most
        // 2^17: 2 semitones.
        EXPECT_EQ (v.cutoffOffset, (int32_t) (((int64_t) (1 << 24) * v.tolCutoff) >> 31));
        applyTolerance (v, 0);
        EXPECT_EQ (v.pitchOffset, 0);
        EXPECT_EQ (v.cutoffOffset, 0);
        EXPECT_EQ (v.envTolerance, 0);
        EXPECT_EQ (v.pwTolerance, 0);
    }
}

TEST (Drift, WandersWithinBoundsAndRenewsTargets)
{
    SynthEngine engine;
    engine.prepare (48000.0);
    // Block parameters built by hand: rate, the engine's envelope coefficient table and full
    // drift.
    BlockParams bp;
    bp.rate = 48000;
    bp.envCoefTable = engine.getEnvCoefTable();
    bp.envCoefSize = rates::kEnvCoefSize;
    bp.driftAmount = 1 << 24;
    Voice v = engine.getVoice (5);
    uint32_t expectedRandom = v.random;
    driftStep (v, bp);
    // The first step draws the countdown and three targets, then the jitter.
    const uint32_t r1 = fx::xorshift32 (expectedRandom);
    // The countdown is 12000 plus the top 16 bits of r1 scaled to 48000: 12000 to 59999 samples,
    // 0.25 to 1.25 s.
    EXPECT_EQ (v.driftCountdown, 12000 + (int32_t) (((int64_t) (r1 >> 16) * 48000) >> 16));
    EXPECT_EQ (v.driftTarget[0], fx::drawToQ24 (fx::xorshift32 (expectedRandom)));
    fx::xorshift32 (expectedRandom);
    fx::xorshift32 (expectedRandom);
    fx::xorshift32 (expectedRandom);
    // Five draws in all: the countdown, three targets and the jitter.
    EXPECT_EQ (v.random, expectedRandom);
    EXPECT_GE (v.driftCountdown, 12000);
    EXPECT_LE (v.driftCountdown, 60000);

    int renewals = 0;
    int32_t last = v.driftTarget[0];
    for (int n = 0; n < 48000 * 5; ++n)
    {
        driftStep (v, bp);
        // Common drift stays within 0.08 semitone and each oscillator's within 0.07.
        ASSERT_LE (std::abs (v.commonDrift), (int32_t) (0.08 * 65536)) << n;
        ASSERT_LE (std::abs (v.dco1Drift), (int32_t) (0.07 * 65536)) << n;
        ASSERT_LE (std::abs (v.dco2Drift), (int32_t) (0.07 * 65536)) << n;
        if (v.driftTarget[0] != last)
        {
            ++renewals;
            last = v.driftTarget[0];
        }
    }
    EXPECT_GE (renewals, 3); // every 0.25 … 1.25 s
    EXPECT_LE (renewals, 20);

    bp.driftAmount = 0;
    driftStep (v, bp);
    // With drift at zero, one step brings the drifts to zero.
    EXPECT_EQ (v.commonDrift, 0);
    EXPECT_EQ (v.dco1Drift, 0);
}
} // namespace
