/*
 * Exercises the engine's note handling through its public calls and the fixture's voice accessors.
 * It covers key counting, slot choice and stealing, sustain, unison spread and level trims, the
 * MONO and LEGATO key modes, portamento, the two all-off messages and pitch tables. Tests change
 * parameters with set, play with noteOn and noteOff, and read the voice slots directly, while
 * render advances time so envelopes and glides move. The last tests call the portamento functions
 * on their own to check glide timing and the rate step.
 */
#include "EngineTestSupport.h"

#include "dsp/Lfo.h"
#include "voice/Envelope.h"
#include "voice/Portamento.h"

#include <cmath>
#include <set>

namespace
{
using NoteHandling = EngineFixture;

TEST_F (NoteHandling, SameNoteTwiceNeedsTwoReleases)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (60, 1.0f);
    // Each press counts, and the key stays held until its count returns to 0.
    EXPECT_EQ (engine->keyDownCount (60), 2);
    EXPECT_EQ (gatedSlots (60).size(), 1u); // the second note-on restarts the same voice
    engine->noteOff (60);
    EXPECT_EQ (gatedSlots (60).size(), 1u);
    EXPECT_TRUE (engine->isNoteHeld (60));
    engine->noteOff (60);
    EXPECT_TRUE (gatedSlots (60).empty());
    EXPECT_FALSE (engine->isNoteHeld (60));
    EXPECT_EQ (engine->keyDownCount (60), 0);
}

TEST_F (NoteHandling, NotesAboveTheKeyboardAreNotCounted)
{
    // 130 lies above the 0 … 127 key range; after one release, no voice of it is gated.
    engine->noteOn (130, 1.0f);
    engine->noteOn (130, 1.0f);
    engine->noteOff (130);
    EXPECT_TRUE (gatedSlots (130).empty());
}

TEST_F (NoteHandling, SerialsCountStartsFromZero)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (62, 1.0f);
    // Serials follow the order in which voices start, beginning at 0.
    EXPECT_EQ (voice (0).serial, 0u);
    EXPECT_EQ (voice (1).serial, 1u);
}

TEST_F (NoteHandling, SinglePolyphonyTakesTheVoiceOverWithoutTail)
{
    set (P::poly, 1);
    // A non-zero attack, so that after 960 samples env2 is partway up and its level can be
    // compared.
    set (P::e2_a, 0.5f);
    engine->noteOn (60, 1.0f);
    render (960);
    const int32_t level = voice (0).env2.level;
    ASSERT_GT (level, 0);
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (voice (0).note, 64);
    EXPECT_EQ (voice (0).env2.stage, Envelope::attack);
    EXPECT_EQ (voice (0).env2.level, level); // attacks from where it was
    EXPECT_EQ (engine->countActiveVoices(), 1);
}

TEST_F (NoteHandling, PolyphonyEightUsesOnlyTheFirstEightSlots)
{
    std::set<int> used;
    // 40 notes with a render between each and every third one released, so slots free up and fill
    // again over time.
    for (int i = 0; i < 40; ++i)
    {
        engine->noteOn (40 + i, 1.0f);
        render (64);
        if (i % 3 == 0)
            engine->noteOff (40 + i);
        for (int s = 0; s < SynthEngine::kNumVoices; ++s)
            if (voice (s).active)
                used.insert (s);
    }
    // With the default polyphony, only slots 0 … 7 are ever active, and all eight are used.
    EXPECT_EQ (*used.rbegin(), 7);
    EXPECT_EQ (used.size(), 8u);
}

TEST_F (NoteHandling, RoundRobinMovesOnPastFreedSlots)
{
    // A release of 0 lets voice 0 finish within the 4800 samples.
    set (P::e2_r, 0.0f);
    engine->noteOn (60, 1.0f);
    engine->noteOff (60);
    render (4800);
    ASSERT_FALSE (voice (0).active);
    engine->noteOn (62, 1.0f);
    // The next note goes to slot 1 even though slot 0 is free again.
    EXPECT_EQ (gatedSlots (62), std::vector<int> { 1 });
}

TEST_F (NoteHandling, OldestNoteIsReleasedAtThePolyphonyLimit)
{
    set (P::poly, 2);
    engine->noteOn (60, 1.0f);
    engine->noteOn (62, 1.0f);
    engine->noteOn (64, 1.0f);
    // With two voices, 60's voice is released to make room for the third note.
    EXPECT_TRUE (gatedSlots (60).empty());
    EXPECT_EQ (gatedSlots (62), std::vector<int> { 1 });
    // The released voice of 60 is the quietest releasing one of the full pool.
    EXPECT_EQ (gatedSlots (64), std::vector<int> { 0 });
}

TEST_F (NoteHandling, SustainedNotesCountTowardPolyphony)
{
    set (P::poly, 2);
    engine->setSustain (true);
    engine->noteOn (60, 1.0f);
    engine->noteOff (60);
    engine->noteOn (62, 1.0f);
    engine->noteOff (62);
    // The pedal keeps both released notes gated, and they count against the two-voice limit.
    EXPECT_EQ (gatedCount(), 2);
    EXPECT_TRUE (voice (0).sustained);
    engine->noteOn (64, 1.0f);
    // The oldest sustained note is the one stolen.
    EXPECT_TRUE (gatedSlots (60).empty());
    EXPECT_EQ (gatedSlots (62).size(), 1u);
    engine->setSustain (false);
    // Pedal up releases 62, which was only sustained, while 64, still held by its key, stays
    // gated.
    EXPECT_TRUE (gatedSlots (62).empty());
    EXPECT_EQ (gatedSlots (64).size(), 1u);
    EXPECT_FALSE (voice (1).sustained);
    EXPECT_EQ (voice (1).env2.stage, Envelope::releasing);
}

TEST_F (NoteHandling, NinthUnisonChordTakesOverTheOldestVoices)
{
    set (P::poly, 16);
    set (P::unison, 8);
    for (int i = 0; i < 8; ++i)
        engine->noteOn (48 + i, 1.0f);
    // Eight notes times eight unison voices gives 64 gated voices.
    EXPECT_EQ (gatedCount(), 64);
    const std::vector<int> firstNote = gatedSlots (48);
    ASSERT_EQ (firstNote.size(), 8u);
    engine->noteOn (70, 1.0f);
    // The ninth note reuses exactly the first note's eight slots, in the same order.
    EXPECT_EQ (gatedSlots (70), firstNote);
    EXPECT_TRUE (gatedSlots (48).empty());
    EXPECT_EQ (gatedCount(), 64); // nothing else was released
    // Each voice that is taken over restarts from its attack.
    for (int s : firstNote)
        EXPECT_EQ (voice (s).env2.stage, Envelope::attack);
}

TEST_F (NoteHandling, RepressedNoteRestartsItsReleasingVoices)
{
    set (P::unison, 2);
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    render (320);
    // The slots of 60 before its release; pressing it again during the release must reclaim these
    // and no others.
    const std::vector<int> slots = gatedSlots (60);
    engine->noteOff (60);
    render (320);
    engine->noteOn (60, 1.0f);
    EXPECT_EQ (gatedSlots (60), slots);
}

TEST_F (NoteHandling, UnisonSpreadsDetuneAndPan)
{
    set (P::unison, 3);
    set (P::uni_detune, 1.0f);
    set (P::uni_spread, 1.0f);
    engine->noteOn (60, 1.0f);
    // A per-voice gain of 1.25 / √3 in Q24, computed in float before rounding, so the expected
    // bits follow float arithmetic.
    const int32_t gain = (int32_t) std::llround ((double) (1.25f / sqrtf (3.0f) * 16777216.0f));
    // The outer voices' detune is −0.45 − 0.12 = −0.57 semitone in Q16, computed in float like the
    // gain.
    const int32_t outer = (int32_t) std::llround ((double) ((-0.45f - 0.12f) * 65536.0f));
    EXPECT_EQ (voice (0).unisonDetune, outer);
    EXPECT_EQ (voice (1).unisonDetune, 0);
    EXPECT_EQ (voice (2).unisonDetune, -outer);
    // The first voice is panned hard left: √2 on the left in Q24 and nothing on the right.
    EXPECT_EQ (voice (0).panLeft, (int32_t) std::llround ((double) (1.41421356f * 16777216.0f)));
    EXPECT_EQ (voice (0).panRight, 0);
    // The last voice's left gain is √2 times cosf at the float nearest a quarter turn, which is
    // not exactly zero, so the same float expression is used.
    EXPECT_EQ (voice (2).panLeft,
               (int32_t) std::llround ((double) (cosf (0.5f * 3.14159265358979323846f) * 1.41421356f * 16777216.0f)));
    // The middle voice sits at the centre, about unity on each side.
    EXPECT_NEAR (voice (1).panLeft, 1 << 24, 2);
    EXPECT_EQ (voice (1).panLeft, voice (1).panRight);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (voice (k).unisonGain, gain);
    engine->noteOff (60);
    // Back to one voice: gain, pan and detune return to their neutral values for the new note.
    set (P::unison, 1);
    engine->noteOn (62, 1.0f);
    const int slot = gatedSlots (62)[0];
    EXPECT_EQ (voice (slot).unisonGain, 1 << 24);
    EXPECT_EQ (voice (slot).panLeft, 1 << 24);
    EXPECT_EQ (voice (slot).unisonDetune, 0);
}

TEST_F (NoteHandling, LevelTrimIsFixedPerSlotAndNote)
{
    auto expected = [] (uint32_t slot, uint32_t note)
    {
        // The expected trim hashes slot and note with multiplies, xors and shifts. It keeps 16
        // bits, centres them on 0 and scales the result into a small band around unity.
        uint32_t h = (slot * 40503u) ^ (note * 0x9E3779B1u);
        h = (h ^ (h >> 13)) * 0x5BD1E995u;
        return (int32_t) (((((int64_t) ((h ^ (h >> 15)) & 0xFFFF)) - 32768) * 599186 >> 15) + (1 << 24));
    };
    set (P::unison, 4);
    engine->noteOn (61, 0.5f);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (voice (k).levelTrim, expected (k, 61)) << k;
        // Each trim lies within 0.036 of unity.
        EXPECT_LE (std::abs (voice (k).levelTrim - (1 << 24)), (int32_t) (0.036 * 16777216));
    }
    // Velocity 0.5 becomes 1 << 23, half of unity in Q24.
    EXPECT_EQ (voice (0).velocity, 1 << 23);
}

TEST_F (NoteHandling, MonoReturnsToTheHeldNoteWithoutNewAttack)
{
    set (P::keymode, 1);
    engine->noteOn (60, 1.0f);
    render (320);
    engine->noteOn (64, 1.0f);
    EXPECT_EQ (voice (0).note, 64);
    EXPECT_EQ (voice (0).samplesSinceTrigger, 0); // MONO retriggers
    render (320);
    engine->noteOff (64);
    EXPECT_EQ (voice (0).note, 60);
    // The held note returns at its own pitch, 60 in Q16 semitones.
    EXPECT_EQ (voice (0).pitch, 60 << 16);
    EXPECT_EQ (voice (0).samplesSinceTrigger, 320); // no new attack
    EXPECT_TRUE (voice (0).gate);
    engine->noteOn (67, 1.0f);
    engine->noteOff (60); // not the top: nothing changes
    EXPECT_EQ (voice (0).note, 67);
    EXPECT_TRUE (voice (0).gate);
    engine->noteOff (67);
    // Releasing the last key closes the gate.
    EXPECT_FALSE (voice (0).gate);
}

TEST_F (NoteHandling, LegatoRetriggersOnlyAfterAllKeysAreUp)
{
    set (P::keymode, 2);
    engine->noteOn (60, 1.0f);
    render (320);
    engine->noteOn (62, 1.0f);
    // In LEGATO a second key changes the note but keeps the sample count since the trigger, so
    // there is no retrigger.
    EXPECT_EQ (voice (0).samplesSinceTrigger, 320);
    EXPECT_EQ (voice (0).note, 62);
    engine->noteOff (62);
    engine->noteOff (60);
    // With all keys up the voice is releasing: still active, with its gate closed.
    EXPECT_TRUE (voice (0).active);
    EXPECT_FALSE (voice (0).gate);
    engine->noteOn (65, 1.0f);
    // A note played with no key held starts a new attack.
    EXPECT_EQ (voice (0).samplesSinceTrigger, 0);
    EXPECT_EQ (voice (0).env2.stage, Envelope::attack);
}

TEST_F (NoteHandling, LegatoRestartsEnvelopesWhenEnvOneHasEnded)
{
    // A note left in the stack from LEGATO play, its voice released meanwhile in POLY.
    set (P::keymode, 2);
    // e1_r 0 ends env1 quickly while e2_r 1 keeps the voice sounding, so env1 goes idle on a voice
    // that is still active.
    set (P::e1_r, 0.0f);
    set (P::e2_r, 1.0f);
    engine->prepare (48000.0);
    engine->noteOn (60, 1.0f);
    render (320);
    set (P::keymode, 0);
    engine->noteOff (60);
    render (960);
    ASSERT_EQ (voice (0).env1.stage, Envelope::idle);
    ASSERT_TRUE (voice (0).active);
    set (P::keymode, 2);
    engine->noteOn (64, 1.0f);
    // With env1 ended, the legato note restarts both envelopes instead of sliding.
    EXPECT_EQ (voice (0).env1.stage, Envelope::attack);
    EXPECT_EQ (voice (0).env2.stage, Envelope::attack);
    EXPECT_EQ (voice (0).samplesSinceTrigger, 0);
}

TEST_F (NoteHandling, LegatoKeepsTheKeySyncPhase)
{
    set (P::keymode, 2);
    // In lfo_mode 1 a first note sets lfoPhase to 0, as the check below shows; a legato note must
    // leave the phase running.
    set (P::lfo_mode, 1);
    engine->noteOn (60, 1.0f);
    EXPECT_EQ (voice (0).lfoPhase, 0u);
    render (320);
    const uint32_t phase = voice (0).lfoPhase;
    engine->noteOn (62, 1.0f);
    EXPECT_EQ (voice (0).lfoPhase, phase);
}

TEST_F (NoteHandling, MonoReleasesEveryVoiceOutsideItsSlots)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    engine->noteOn (67, 1.0f);
    EXPECT_EQ (gatedCount(), 3);
    set (P::keymode, 1);
    // The first MONO note after three POLY voices takes slot 0 and releases the rest.
    engine->noteOn (72, 1.0f);
    EXPECT_EQ (gatedCount(), 1);
    EXPECT_EQ (gatedSlots (72), std::vector<int> { 0 });
    EXPECT_TRUE (voice (1).active);
    // The released voices keep sounding their tails.
    EXPECT_FALSE (voice (1).gate);
}

TEST_F (NoteHandling, MonoNoteOffOnEmptyStackReleasesEveryVoice)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    set (P::keymode, 1);
    engine->noteOff (64); // never in the mono stack
    EXPECT_EQ (gatedCount(), 0);
    // Both voices go on releasing.
    EXPECT_EQ (engine->countActiveVoices(), 2);
}

TEST_F (NoteHandling, MonoPedalMarksVoicesSustained)
{
    set (P::keymode, 1);
    engine->setSustain (true);
    engine->noteOn (60, 1.0f);
    engine->noteOff (60);
    // In MONO the pedal keeps the released note gated, with sustained set.
    EXPECT_TRUE (voice (0).gate);
    EXPECT_TRUE (voice (0).sustained);
    engine->setSustain (false);
    EXPECT_FALSE (voice (0).gate);
}

TEST_F (NoteHandling, PolyPortamentoGlidesFromTheLastNote)
{
    set (P::porta, 0.3f);
    // prepare starts the smoothed portamento time at 0.3.
    engine->prepare (48000.0);
    set (P::e2_r, 0.0f);
    engine->noteOn (48, 1.0f);
    engine->noteOff (48);
    // With a release of 0, 9600 samples let the voice end, yet the next note still starts from
    // 48's pitch.
    render (9600);
    ASSERT_EQ (engine->countActiveVoices(), 0);
    engine->noteOn (60, 1.0f);
    const int slot = gatedSlots (60)[0];
    // The new note starts at the last note's pitch and glides toward 60.
    EXPECT_EQ (voice (slot).pitch, 48 << 16);
    EXPECT_EQ (voice (slot).targetPitch, 60 << 16);
    render (32);
    EXPECT_GT (voice (slot).pitch, 48 << 16);
    EXPECT_LT (voice (slot).pitch, 60 << 16);
}

TEST_F (NoteHandling, LegatoPortamentoGlidesOnlyWhileAKeyIsHeld)
{
    set (P::porta, 0.3f);
    // With porta_mode 1, a glide happens only while another key is held.
    set (P::porta_mode, 1);
    engine->noteOn (48, 1.0f);
    EXPECT_EQ (voice (0).pitch, 48 << 16);
    engine->noteOn (60, 1.0f);
    // 60, pressed while 48 is held, starts at 48's pitch.
    EXPECT_EQ (voice (1).pitch, 48 << 16);
    engine->noteOff (48);
    engine->noteOff (60);
    engine->noteOn (55, 1.0f);
    // With every key up, 55 starts at its own pitch.
    EXPECT_EQ (voice (2).pitch, 55 << 16);
}

TEST_F (NoteHandling, MonoGlideContinuesFromThePresentPitch)
{
    set (P::keymode, 1);
    set (P::porta, 0.5f);
    engine->prepare (48000.0);
    engine->noteOn (48, 1.0f);
    engine->noteOn (72, 1.0f);
    render (480);
    // 480 samples into the glide from 48 to 72, the pitch is partway.
    const int32_t midway = voice (0).pitch;
    ASSERT_GT (midway, 48 << 16);
    ASSERT_LT (midway, 72 << 16);
    engine->noteOn (60, 1.0f);
    // A new note continues the glide from the present pitch rather than from 72.
    EXPECT_EQ (voice (0).pitch, midway);
    engine->noteOff (60); // back to 72: the running glide carries on
    EXPECT_EQ (voice (0).targetPitch, 72 << 16);
    EXPECT_EQ (voice (0).pitch, midway);
    // porta is set to 0 without prepare; note operations read the raw parameter, so the next notes
    // jump.
    set (P::porta, 0.0f);
    engine->noteOn (50, 1.0f);
    engine->noteOff (50);
    EXPECT_EQ (voice (0).pitch, 72 << 16); // without portamento the pitch jumps
}

TEST_F (NoteHandling, AllSoundOffSilencesAtOnceAllNotesOffLetsReleasesSound)
{
    engine->noteOn (60, 1.0f);
    engine->noteOn (64, 1.0f);
    render (320);
    // All Notes Off releases every voice and clears the key counts, but the voices keep sounding.
    engine->allNotesOff();
    EXPECT_EQ (engine->countActiveVoices(), 2);
    EXPECT_EQ (gatedCount(), 0);
    EXPECT_EQ (voice (0).env2.stage, Envelope::releasing);
    EXPECT_EQ (engine->keyDownCount (60), 0);
    EXPECT_FALSE (engine->isNoteHeld (64));

    engine->noteOn (67, 1.0f);
    // All Sound Off stops every voice at once: envelope levels at 0, gate envelopes idle and key
    // counts cleared.
    engine->allSoundOff();
    EXPECT_EQ (engine->countActiveVoices(), 0);
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_EQ (voice (s).env1.level, 0);
        EXPECT_EQ (voice (s).env2.level, 0);
        EXPECT_EQ (voice (s).gateEnv.stage, Envelope::idle);
    }
    EXPECT_EQ (engine->keyDownCount (67), 0);
    EXPECT_FALSE (engine->isNoteHeld (67));
}

// A table that retunes two keys, leaves key 61 unmapped and keeps the rest equal-tempered.
PitchTable retunedTable()
{
    auto table = equalTemperament();
    // Entries are Q16 semitones: key 60 is raised by 12345 / 65536 ≈ 0.19 semitone, key 64 plays
    // 63's pitch and key 61 is unmapped.
    table[60] = 60 * 65536 + 12345;
    table[61] = kUnmappedKey;
    table[64] = 63 * 65536;
    return table;
}

TEST_F (NoteHandling, APitchTableGivesEachKeyItsPitchInEveryKeyMode)
{
    const auto table = retunedTable();
    engine->setPitchTable (table.data());
    // POLY, MONO and LEGATO in turn; allSoundOff and then allNotesOff clear voices and keys
    // between modes.
    for (int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        set (P::keymode, (float) mode);
        engine->noteOn (60, 1.0f);
        ASSERT_EQ (gatedSlots (60).size(), 1u);
        EXPECT_EQ (voice (gatedSlots (60)[0]).targetPitch, table[60]);
        // There is no portamento, so the start pitch equals the target.
        EXPECT_EQ (voice (gatedSlots (60)[0]).pitch, table[60]);
        engine->noteOn (64, 1.0f);
        ASSERT_EQ (gatedSlots (64).size(), 1u);
        EXPECT_EQ (voice (gatedSlots (64)[0]).targetPitch, table[64]);
        if (mode != 0)
        {
            // Back to the held key: its table pitch, not its note number's.
            engine->noteOff (64);
            ASSERT_EQ (gatedSlots (60).size(), 1u);
            EXPECT_EQ (voice (gatedSlots (60)[0]).targetPitch, table[60]);
            EXPECT_EQ (voice (gatedSlots (60)[0]).pitch, table[60]);
        }
        engine->allSoundOff();
        engine->allNotesOff();
    }
}

TEST_F (NoteHandling, AnUnmappedKeyStartsNothingAndItsReleaseChangesNothing)
{
    const auto table = retunedTable();
    engine->setPitchTable (table.data());
    engine->noteOn (61, 1.0f);
    // An unmapped key starts no voice and is not counted as down.
    EXPECT_EQ (engine->countActiveVoices(), 0);
    EXPECT_EQ (engine->keyDownCount (61), 0);

    // In MONO the release of a key outside the stack would release every voice: not for an unmapped key.
    set (P::keymode, 1);
    engine->noteOn (60, 1.0f);
    engine->noteOff (61);
    // The release of unmapped key 61 leaves 60's voice gated.
    EXPECT_EQ (gatedCount(), 1);
}

TEST_F (NoteHandling, WithoutATableAndWithTheEqualTemperedOneEveryKeyPlaysItsNoteNumber)
{
    const auto equal = equalTemperament();
    // A null table and the equal-tempered table must give the same pitches.
    for (const int32_t* table : { (const int32_t*) nullptr, equal.data() })
    {
        engine->setPitchTable (table);
        // Both ends of the key range and a few keys between.
        for (int note : { 0, 21, 60, 69, 127 })
        {
            engine->noteOn (note, 1.0f);
            ASSERT_EQ (gatedSlots (note).size(), 1u);
            EXPECT_EQ (voice (gatedSlots (note)[0]).targetPitch, note * 65536) << note;
            engine->allSoundOff();
            engine->allNotesOff();
        }
    }
}

TEST_F (NoteHandling, NoteOperationsReadTheRawParameters)
{
    set (P::unison, 1);
    engine->prepare (48000.0);
    set (P::unison, 4); // not yet smoothed or rendered
    engine->noteOn (60, 1.0f);
    // noteOn uses the raw unison value of 4 before any smoothing.
    EXPECT_EQ (gatedCount(), 4);
}

TEST_F (NoteHandling, GlideParametersFromTheSmoothedTime)
{
    set (P::porta, 0.5f);
    set (P::porta_type, 1);
    engine->prepare (48000.0);
    render (32);
    // The expected glide time for porta 0.5: 3 × 0.125 + 0.004 = 0.379 s.
    const float T = 3.0f * 0.5f * 0.5f * 0.5f + 0.004f;
    const BlockParams& bp = engine->getBlockParams();
    // An exponential coefficient in Q30 with a time constant of 0.33 T: 1 − e^(−1/6003) ≈ 1.67e-4,
    // which times 2^30 is about 1.79e5.
    EXPECT_EQ (bp.glideCoef,
               (int32_t) std::llround ((1.0 - std::exp (-1.0 / (0.33 * (double) T * 48000.0))) * 1073741824.0));
    // 786432 = 12 << 16, so the rate covers 12 semitones in T: 786432 / (48000 × 0.379) ≈ 43 Q16
    // units per sample.
    EXPECT_EQ (bp.glideRate, (int32_t) std::llround (786432.0 / (48000.0 * (double) T)));
    set (P::porta, 0.0f);
    engine->prepare (48000.0);
    render (32);
    // At portamento 0 the coefficient is unity, a one-step jump, and the rate is 0.
    EXPECT_EQ (engine->getBlockParams().glideCoef, 1 << 30);
    EXPECT_EQ (engine->getBlockParams().glideRate, 0);
}

// Control steps until a glide over the interval arrives (RATE) or comes within 5 % (TIME).
int glideSteps (bool rateType, int semitones)
{
    const float p = 0.4f;
    const int32_t coef = portamento::glideCoefficient (p, 48000.0);
    const int32_t rate = portamento::glideRate (p, rateType, 48000.0);
    const int32_t target = (48 + semitones) << 16;
    int32_t pitch = 48 << 16;
    int n = 0;
    // Capped at a million steps, so a glide that never arrives still ends the loop.
    while (n < 1000000)
    {
        // A RATE glide must land exactly on the target. A TIME glide stops once within 5 % of the
        // interval; for 12 semitones that is (12 << 16) / 20 = 39321.
        if (rateType ? pitch == target : (target - pitch) <= (semitones << 16) / 20)
            break;
        portamento::step (pitch, target, coef, rate);
        ++n;
    }
    return n;
}

TEST (Portamento, RateGlideTimeGrowsWithTheIntervalTimeGlideDoesNot)
{
    const double T = (double) portamento::glideTime (0.4f);
    const int rate12 = glideSteps (true, 12);
    const int rate24 = glideSteps (true, 24);
    // The step is rounded to whole Q16 units, and the exponential glide's truncating steps slow its
    // tail a little: both agree with T to within about one percent.
    EXPECT_NEAR (rate12, T * 48000.0, T * 48000.0 * 0.01);
    // Twice the interval takes twice the steps, give or take two.
    EXPECT_NEAR (rate24, 2 * rate12, 2.0);
    const int time12 = glideSteps (false, 12);
    const int time24 = glideSteps (false, 24);
    // The exponential glide reaches 5 % in a time set by its coefficient, not by the interval.
    EXPECT_NEAR (time12, time24, time12 * 0.01);
    // With the 0.33 T time constant that bp.glideCoef has above, 5 % remains after ln 20 × 0.33 T
    // ≈ 0.99 T.
    EXPECT_NEAR (time12, T * 48000.0, T * 48000.0 * 0.03);
}

TEST (Portamento, RateStepLandsExactlyOnTarget)
{
    int32_t pitch = 0;
    // With coef 0 and rate 300, a linear step of 300 toward 1000.
    portamento::step (pitch, 1000, 0, 300);
    EXPECT_EQ (pitch, 300);
    portamento::step (pitch, 1000, 0, 800);
    // 300 + 800 would pass 1000, so the step stops on the target.
    EXPECT_EQ (pitch, 1000);
    portamento::step (pitch, -5000, 0, 800);
    // Toward a lower target the step goes down by the rate: 1000 − 800 = 200.
    EXPECT_EQ (pitch, 200);
    int32_t jump = 0;
    // A coefficient of unity with rate 0 jumps straight to the target.
    portamento::step (jump, 777 << 16, 1 << 30, 0);
    EXPECT_EQ (jump, 777 << 16);
    // Even a tiny portamento gets a rate of at least 1, so a RATE glide always moves.
    EXPECT_EQ (portamento::glideRate (0.0001f, true, 48000.0) >= 1, true);
}
} // namespace
