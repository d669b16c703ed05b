/*
 * Voice-level rendering behaviour checked through the engine fixture: the three LFO phase modes,
 * the LFO delay, host-synced LFO phase, the per-voice trigger counter, when a voice ends, the
 * amplifier gain across stop and prepare, output at both oversampling factors, and envelope times
 * under component tolerance. Each test drives the engine with notes and parameter settings and
 * then reads voice or block state straight after a render.
 */
#include "EngineTestSupport.h"

#include "dsp/Lfo.h"
#include "voice/Envelope.h"

#include <cmath>

namespace
{
using VoiceRender = EngineFixture;

TEST_F (VoiceRender, KeySyncStartsEveryNoteAtPhaseZero)
{
    set (P::lfo_mode, 1);
    set (P::lfo_wave, lfo::tri);
    render (480);
    engine->noteOn (60, 1.0f);
    engine->render (left, right, 1);
    const uint32_t inc = engine->getBlockParams().lfoIncrement;
    // The phase restarts at zero on the note, so one rendered sample leaves exactly one increment.
    EXPECT_EQ (voice (0).lfoPhase, inc);
    // The triangle's value one step in: the phase divided by 64, counted up from −(1 << 24).
    EXPECT_EQ (voice (0).lfoRaw, (int32_t) (inc / 64) - (1 << 24)); // a TRI starts at −1
    render (4800);
    engine->noteOn (64, 1.0f);
    engine->render (left, right, 1);
    EXPECT_EQ (voice (1).lfoPhase, inc);
    // Voice 0 is about 4,801 increments further on, so the second note's reset phase cannot equal
    // it.
    EXPECT_NE (voice (0).lfoPhase, voice (1).lfoPhase);
}

TEST_F (VoiceRender, VoiceModeRunsFreeFromRandomPhases)
{
    set (P::lfo_mode, 2);
    // Read before the note-on: in this mode the note does not reset the phase, so one sample later
    // it is exactly one increment on.
    const uint32_t before0 = voice (0).lfoPhase;
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    engine->render (left, right, 1);
    const uint32_t inc = engine->getBlockParams().lfoIncrement;
    EXPECT_EQ (voice (0).lfoPhase, before0 + inc);
    // Each voice starts from its own random phase, so two notes played together read different LFO
    // values.
    EXPECT_NE (voice (0).lfoRaw, voice (1).lfoRaw);
}

TEST_F (VoiceRender, GlobalModeSharesOnePhase)
{
    set (P::lfo_wave, lfo::sawUp);
    engine->noteOn (60, 1.0f);
    render (100);
    engine->noteOn (67, 1.0f);
    engine->render (left, right, 17);
    // Sample 16 is the last of the 17 rendered, and every voice takes that sample of the shared
    // buffer.
    EXPECT_EQ (voice (0).lfoRaw, engine->globalLfo.buffer[16]);
    EXPECT_EQ (voice (1).lfoRaw, voice (0).lfoRaw);
}

TEST_F (VoiceRender, LfoDelayHoldsModulationButNotVibrato)
{
    set (P::lfo_delay, 1.0f);
    set (P::lfo_wave, lfo::square);
    engine->prepare (48000.0); // no glide of the delay parameter
    engine->noteOn (60, 1.0f);
    render (48000);
    // A full delay setting gives 240,000 samples, five seconds at 48 kHz, so one second in the
    // delayed value is still held at zero.
    EXPECT_EQ (engine->getBlockParams().lfoDelay, 240000);
    EXPECT_NE (voice (0).lfoRaw, 0); // the undelayed value drives the wheel's vibrato at once
    EXPECT_EQ (voice (0).lfoDelayed, 0);
    EXPECT_EQ (voice (0).samplesSinceTrigger, 48000);
}

TEST_F (VoiceRender, HostSyncConvergesOntoTheBeat)
{
    set (P::lfo_sync, 1);
    set (P::lfo_div, 4); // 1/4 at 120 BPM: 2 Hz
    double position = 0.3;
    for (int chunk = 0; chunk < 600; ++chunk)
    {
        engine->setTransport (120.0, position, true);
        engine->render (left, right, 32);
        // The position is in beats: 32 samples are 32 / 48,000 seconds, and 120 BPM is two beats a
        // second.
        position += 32.0 / 48000.0 * 2.0;
    }
    // At 1/4 the LFO makes one cycle per beat, so the beat's fraction times 2^32 is the phase it
    // should reach.
    const double expected = std::fmod (position, 1.0) * 4294967296.0;
    const double gap = std::fabs ((double) engine->globalLfo.phase - expected);
    // The gap is taken both ways round the wrap, and must be under 0.1 % of a cycle after 19,200
    // samples.
    EXPECT_LT (std::min (gap, 4294967296.0 - gap), 4294967296.0 * 0.001);
}

TEST_F (VoiceRender, SampleCounterRestartsAtRetrigger)
{
    engine->noteOn (60, 1.0f);
    render (100);
    EXPECT_EQ (voice (0).samplesSinceTrigger, 100);
    // With one voice the second note takes voice 0 again, and its retrigger restarts the count.
    set (P::poly, 1);
    engine->noteOn (62, 1.0f);
    render (10);
    EXPECT_EQ (voice (0).samplesSinceTrigger, 10);
}

TEST_F (VoiceRender, VoiceEndsAtTheChunkItsAmplitudeEnvelopeIdles)
{
    set (P::e2_r, 0.0f);
    engine->noteOn (60, 1.0f);
    render (960);
    EXPECT_NE (voice (0).ampGain, 0);
    engine->noteOff (60);
    int samples = 0;
    // Bounded at one second so that a voice that never ends fails the test rather than hanging it.
    while (voice (0).active && samples < 48000)
    {
        engine->render (left, right, 32);
        samples += 32;
        if (voice (0).active)
            EXPECT_EQ (voice (0).gate, 0);
    }
    EXPECT_FALSE (voice (0).active);
    EXPECT_EQ (voice (0).env2.stage, Envelope::idle);
    EXPECT_EQ (voice (0).ampGain, 0);
    // With the shortest release the voice must end within 100 ms of the note-off.
    EXPECT_LT (samples, 48000 / 10);
}

TEST_F (VoiceRender, GateModeEndsWithinMillisecondsWhateverEnvTwoDoes)
{
    set (P::vca_mode, 1);
    set (P::e2_r, 1.0f);
    engine->noteOn (60, 1.0f);
    render (960);
    engine->noteOff (60);
    // The voice ends on the gate's own short release while the long envelope 2 is still running.
    render (48 * 60); // 60 ms: the 4 ms gate release is long over
    EXPECT_FALSE (voice (0).active);
    EXPECT_NE (voice (0).env2.stage, Envelope::idle);
}

TEST_F (VoiceRender, AllSoundOffKeepsTheAmplifierGain)
{
    engine->noteOn (60, 1.0f);
    render (960);
    const int32_t gain = voice (0).ampGain;
    ASSERT_NE (gain, 0);
    // Stopping all sound deactivates the voice but keeps its gain, and a later prepare keeps it
    // too.
    engine->allSoundOff();
    EXPECT_EQ (voice (0).ampGain, gain);
    EXPECT_FALSE (voice (0).active);
    engine->prepare (48000.0);
    EXPECT_EQ (voice (0).ampGain, gain);
}

TEST_F (VoiceRender, NoteSoundsAtBothOversamplingFactors)
{
    for (int setting : { 4, 2 })
    {
        engine->setOversampling (setting);
        engine->prepare (48000.0);
        engine->noteOn (57, 1.0f);
        float peak = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            engine->render (left, right, 32);
            for (float s : left)
                peak = std::max (peak, std::fabs (s));
        }
        EXPECT_GT (peak, 0.01f) << setting;
        EXPECT_LT (peak, 1.0f) << setting;
        // Silences the voice so the next factor starts from a quiet engine.
        engine->allSoundOff();
    }
}

TEST_F (VoiceRender, EnvelopeTimesFollowTheVoicesTolerance)
{
    set (P::variance, 1.0f);
    set (P::e1_a, 0.5f);
    engine->prepare (48000.0);
    engine->noteOn (60, 1.0f);
    engine->render (left, right, 1);
    const Voice& v = voice (0);
    const BlockParams& bp = engine->getBlockParams();
    // The voice's envelope tolerance: its raw tolerance scaled by 25 and shifted down by 23 bits.
    EXPECT_EQ (v.envTolerance, (int32_t) ((((int64_t) v.tolEnv * (1 << 24) >> 24) * 25) >> 23));
    // The attack coefficient is read from the block's table at the attack time's index, a fixed
    // offset and the voice's tolerance.
    EXPECT_EQ (v.env1.attackCoef,
               envCoefAt (bp.envCoefTable, bp.envCoefSize, attackTimeIndex (0.5f) + 4096 + v.envTolerance));
}
} // namespace
