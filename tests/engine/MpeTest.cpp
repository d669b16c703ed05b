// MIDI Polyphonic Expression and polyphonic key pressure: notes told apart by channel, each note's own bend,
// pressure and timbre, the zones and their ranges, and the faults players meet in other instruments.
#include "EngineTestSupport.h"

#include "NoteHandler.h"

#include <vector>

namespace
{
// The centre of the 14-bit pitch-bend range; bends are counted from it, so +4096 is half of the
// full upward travel.
constexpr int kCentre = 8192;

// An engine fixture with MPE on and the variance and drift offsets at zero, so a voice's pitch and
// cutoff offsets are exact functions of its note's expression.
class Mpe : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        set (P::variance, 0.0f); // no tolerance: a voice's offsets are its note's expression alone
        set (P::drift, 0.0f);
        engine->prepare (48000.0); // the smoothed values start at the set ones
        engine->setMpe (true);
    }

    // MIDI channels as players count them (1 … 16).
    void on (int key, int channel) { engine->playKey (key, 1.0f, channel - 1); }
    void off (int key, int channel) { engine->releaseKey (key, channel - 1); }
    // channelBend reports whether the bend was taken per channel; every MPE test here expects it
    // to be.
    void bend (int channel, int value) { EXPECT_TRUE (engine->channelBend (channel - 1, value)); }
    void controller (int channel, int number, int value) { engine->channelController (channel - 1, number, value); }
    // A registered parameter's value (coarse) as a controller sends it.
    void rpn (int channel, int number, int value)
    {
        // CC 101 and CC 100 select a registered parameter (MSB 0, LSB number), then CC 6 sends its
        // coarse value. RPN 0 is the pitch-bend range in semitones, and RPN 6 is the MPE
        // configuration message.
        controller (channel, 101, 0);
        controller (channel, 100, number);
        controller (channel, 6, value);
    }

    // The voices of a key on a channel (gate on or off, still sounding).
    std::vector<const Voice*> voicesOf (int key, int channel) const
    {
        // Collects the active voices, releasing ones included, that match both the key and the
        // zero-based channel; with unison, one note yields several.
        std::vector<const Voice*> found;
        for (int s = 0; s < SynthEngine::kNumVoices; ++s)
            if (voice (s).active && voice (s).note == key && voice (s).channel == channel - 1)
                found.push_back (&voice (s));
        return found;
    }
    const Voice& voiceOf (int key, int channel) const
    {
        const auto found = voicesOf (key, channel);
        EXPECT_EQ (found.size(), 1u) << "key " << key << " channel " << channel;
        // On a count mismatch the failed expectation is recorded and voice 0 is returned, so the
        // test reports the failure without dereferencing an empty list.
        return found.empty() ? voice (0) : *found.front();
    }
    bool gated (int key, int channel) const
    {
        // True while any of the note's voices has its gate open; a stolen or released note reads
        // false even while its tail sounds.
        for (const Voice* v : voicesOf (key, channel))
            if (v->gate)
                return true;
        return false;
    }
};

TEST_F (Mpe, NotesOnTwoChannelsBendApart)
{
    on (60, 2);
    on (64, 3);
    bend (2, kCentre + 4096); // half of the default 48 semitones
    bend (3, kCentre - 2048);
    render (32);
    // Offsets are Q16 semitones: 4096 / 8192 × 48 = 24 semitones, and −2048 gives −12.
    EXPECT_EQ (voiceOf (60, 2).pitchOffset, 24 << 16);
    EXPECT_EQ (voiceOf (64, 3).pitchOffset, -(12 << 16));
}

TEST_F (Mpe, AMembersBendPlaysAsTheWholeInstrumentsBendOfTheSameSize)
{
    // The same bend reaches a note by its channel (MPE) or by the instrument's pitch bend: the same bits.
    set (P::bend_vcf, 0.0f);
    // bend_range 12 matches the 12 semitones that RPN 0 gives channel 2 below. Both settings come
    // before prepare, so both engines start from the same smoothed values.
    set (P::bend_range, 12.0f);
    engine->prepare (48000.0);
    // With channel 2's range at 12 semitones, the bend of +4096 below is 6 semitones.
    rpn (2, 0, 12);
    on (60, 2);
    bend (2, kCentre + 4096);
    std::vector<float> expressed;
    for (int i = 0; i < 100; ++i)
    {
        render (32);
        expressed.insert (expressed.end(), left, left + 32);
    }

    // A second engine with the same parameters and MPE off plays the note through the ordinary
    // pitch bend; the two outputs must be equal sample for sample.
    SynthEngine plain;
    plain.setParameters (params.data());
    plain.prepare (48000.0);
    plain.playKey (60, 1.0f);
    // Half of the full upward bend, the same share that +4096 is of the member channel's range.
    plain.setPitchBend (0.5f);
    std::vector<float> bent;
    for (int i = 0; i < 100; ++i)
    {
        plain.render (left, right, 32);
        bent.insert (bent.end(), left, left + 32);
    }
    EXPECT_EQ (expressed, bent);
}

TEST_F (Mpe, ABendBeforeTheNoteOnIsTheNotesStartAndNoLeftoverBendRemains)
{
    // A bend sent before the note-on: 1024 / 8192 × 48 = 6 semitones, where the note must start.
    bend (2, kCentre + 1024);
    on (60, 2);
    render (32);
    EXPECT_EQ (voiceOf (60, 2).pitchOffset, 6 << 16);
    off (60, 2);
    on (62, 2); // nothing sent since the last release: starts unbent
    render (32);
    EXPECT_EQ (voiceOf (62, 2).pitchOffset, 0);
}

TEST_F (Mpe, PressureAndTimbreMoveOnlyTheirNote)
{
    NoteExpression::Amounts a;
    // Full pressure sends 24 semitones to the cutoff; the loudness amount 1 << 23 is half of unity
    // in Q24.
    a.pressureToCutoff = 24 << 16;
    a.pressureToLoudness = 1 << 23;
    a.timbreToCutoff = 12 << 16;
    engine->setExpressionAmounts (a);
    on (60, 2);
    on (64, 3);
    render (32);
    // Channel 3's gain before any pressure; it is the reference for both notes' loudness checks.
    const int32_t gainAtRest = voiceOf (64, 3).velocityGain;
    // Zero-based channel 1 is MIDI channel 2, so only key 60 may move.
    EXPECT_TRUE (engine->channelPressure (1, 127));
    render (32);
    EXPECT_EQ (voiceOf (60, 2).cutoffOffset, 24 << 16);
    EXPECT_EQ (voiceOf (64, 3).cutoffOffset, 0);
    EXPECT_GT (voiceOf (60, 2).velocityGain, gainAtRest); // half the loudness follows pressure
    EXPECT_EQ (voiceOf (64, 3).velocityGain, gainAtRest);

    controller (3, 74, 96); // from the centre: half a swing up
    render (32);
    // (96 − 64) / 64 of the 12-semitone amount gives 6 semitones.
    EXPECT_EQ (voiceOf (64, 3).cutoffOffset, 6 << 16);
}

TEST_F (Mpe, TimbreCountsFromTheValueANoteStartsWith)
{
    NoteExpression::Amounts a;
    a.timbreToCutoff = 16 << 16;
    engine->setExpressionAmounts (a);
    // Timbre 100 arrives before the note, so the note starts from it and shows no offset yet.
    controller (2, 74, 100);
    on (60, 2);
    render (32);
    EXPECT_EQ (voiceOf (60, 2).cutoffOffset, 0);
    controller (2, 74, 116);
    render (32);
    // 16 steps above the starting value: 16 / 64 × 16 semitones = 4.
    EXPECT_EQ (voiceOf (60, 2).cutoffOffset, 4 << 16);
}

struct ZoneCase
{
    // The label used in failure messages and, with spaces replaced, in the test's name.
    const char* name;
    int lowerMembers, upperMembers;                         // configuration messages sent in this order (-1: not sent)
    std::vector<int> lowerChannels, upperChannels, outside; // MIDI channels 1 … 16
};

class MpeZonesTest : public ::testing::TestWithParam<ZoneCase>
{
};

TEST_P (MpeZonesTest, ConfigurationMessagesSetTheZones)
{
    // Each case builds its own MpeZones, apart from any engine.
    const ZoneCase& c = GetParam();
    MpeZones zones;
    // Sends RPN 6 with the member count on a manager channel: zero-based 0 for the lower zone, 15
    // for the upper.
    auto configure = [&] (int manager, int members)
    {
        zones.controller (manager, 101, 0);
        zones.controller (manager, 100, 6);
        zones.controller (manager, 6, members);
    };
    // The lower zone is configured before the upper one, so an upper zone that overlaps it shrinks
    // it, as in the fourth case.
    if (c.lowerMembers >= 0)
        configure (0, c.lowerMembers);
    if (c.upperMembers >= 0)
        configure (15, c.upperMembers);
    for (int ch : c.lowerChannels)
        EXPECT_EQ (zones.zoneOf (ch - 1), MpeZones::lower) << c.name << " channel " << ch;
    for (int ch : c.upperChannels)
        EXPECT_EQ (zones.zoneOf (ch - 1), MpeZones::upper) << c.name << " channel " << ch;
    for (int ch : c.outside)
        EXPECT_EQ (zones.zoneOf (ch - 1), MpeZones::none) << c.name << " channel " << ch;
}

// The cases cover five layouts. With no message, every channel is in the lower zone. Lower 7 spans
// channels 1–8. Lower 5 with upper 4 leaves 7–11 outside. Upper 8 after lower 10 takes 8–16 and
// cuts the lower zone to 1–7. Zero members turns the lower zone off.
INSTANTIATE_TEST_SUITE_P (Zones, MpeZonesTest,
                          ::testing::Values (ZoneCase { "default", -1, -1, { 1, 2, 16 }, {}, {} },
                                             ZoneCase { "lower 7", 7, -1, { 1, 8 }, {}, { 9, 16 } },
                                             ZoneCase { "both", 5, 4, { 1, 6 }, { 12, 16 }, { 7, 11 } },
                                             ZoneCase { "upper takes from lower", 10, 8, { 1, 7 }, { 8, 16 }, {} },
                                             ZoneCase { "lower off", 0, 3, {}, { 13, 16 }, { 1, 12 } }),
                          [] (const auto& info)
                          {
                              // Test names in gtest allow only letters, digits and underscores, so
                              // spaces become underscores.
                              std::string name = info.param.name;
                              for (char& ch : name)
                                  if (ch == ' ')
                                      ch = '_';
                              return name;
                          });

TEST_F (Mpe, RangesFollowRegisteredParameterZero)
{
    rpn (3, 0, 12); // a member channel: every member of the zone
    rpn (1, 0, 7);  // the manager channel: the zone-wide bend
    on (60, 2);
    bend (2, kCentre + 8191);
    bend (1, kCentre - 8192);
    render (32);
    // 8191 of 8192 steps up on the 12-semitone member range: 12 × 8191 / 8192 semitones in Q16,
    // truncated by the integer division.
    const int32_t member = (int32_t) ((int64_t) 8191 * (12 << 16) / 8192);
    // The manager bend of −8192 is the full downward travel, exactly −7 semitones, added to the
    // member bend.
    EXPECT_EQ (voiceOf (60, 2).pitchOffset, member - (7 << 16));
    EXPECT_EQ (engine->mpeZones().memberRange (MpeZones::lower), 12 << 16);
    EXPECT_EQ (engine->mpeZones().managerRange (MpeZones::lower), 7 << 16);
}

TEST_F (Mpe, TheSameKeyOnTwoChannelsIsTwoNotesAndNeitherSticks)
{
    on (60, 2);
    // The same key on another channel is a separate note with its own voice, so each release must
    // match by channel.
    on (60, 3);
    EXPECT_TRUE (gated (60, 2));
    EXPECT_TRUE (gated (60, 3));
    off (60, 2);
    EXPECT_FALSE (gated (60, 2));
    EXPECT_TRUE (gated (60, 3));
    off (60, 3);
    EXPECT_EQ (gatedCount(), 0);
}

TEST_F (Mpe, WithoutMpeChannelsPlayAlike)
{
    engine->setMpe (false);
    on (60, 2);
    on (60, 3); // the same note again
    // Without MPE the channel is ignored: two presses count twice on the one key.
    EXPECT_EQ (engine->keyDownCount (60), 2);
    // A release on channel 4 still removes one press of key 60, which stays held by the other.
    off (60, 4);
    EXPECT_TRUE (engine->isNoteHeld (60));
    off (60, 2);
    EXPECT_EQ (gatedCount(), 0);
    // With MPE off, the per-channel bend is refused.
    EXPECT_FALSE (engine->channelBend (1, 0));
}

struct MonoCase
{
    const char* name;
    int keyMode; // 1 mono, 2 legato
};

class MpeMono : public Mpe, public ::testing::WithParamInterface<MonoCase>
{
};

TEST_P (MpeMono, OverlappingNotesOnTwoChannelsHandOverTheirOwnBend)
{
    // Key mode 1 (mono) or 2 (legato), taken from the case.
    set (P::keymode, (float) GetParam().keyMode);
    bend (2, kCentre + 1024);
    on (60, 2);
    bend (3, kCentre - 1024);
    on (64, 3);
    render (32);
    // The newer note takes the voice with channel 3's −1024 bend, which is −6 semitones.
    EXPECT_EQ (voiceOf (64, 3).pitchOffset, -(6 << 16));
    off (64, 3); // back to the note still held, with its channel's bend
    render (32);
    // Note 60 comes back with channel 2's +6 semitones, not with channel 3's bend.
    EXPECT_EQ (voiceOf (60, 2).pitchOffset, 6 << 16);
    EXPECT_TRUE (gated (60, 2));
    off (60, 2);
    EXPECT_EQ (gatedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (KeyModes, MpeMono, ::testing::Values (MonoCase { "mono", 1 }, MonoCase { "legato", 2 }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Mpe, StealingWithUnisonLeavesNoVoiceOfAStolenNote)
{
    // With two voices and unison 2, the third note must take voices from an older note.
    set (P::poly, 2);
    set (P::unison, 2);
    on (60, 2);
    on (62, 3);
    on (64, 4); // takes the voices of the oldest note
    EXPECT_FALSE (gated (60, 2));
    // Both of 64's voices carry its zero-based channel 3; none keeps the stolen note's channel.
    EXPECT_EQ (voicesOf (64, 4).size(), 2u);
    for (const Voice* v : voicesOf (64, 4))
        EXPECT_EQ (v->channel, 3);
    off (60, 2);
    off (62, 3);
    off (64, 4);
    EXPECT_EQ (gatedCount(), 0);
}

TEST_F (Mpe, FifteenChannelsWithMoreNotesThanVoicesLeaveNothingStuck)
{
    set (P::poly, 8);
    // 45 notes on 15 member channels, three rounds of distinct keys per channel, against 8 voices.
    for (int round = 0; round < 3; ++round)
        for (int channel = 2; channel <= 16; ++channel)
            on (40 + round * 12 + channel, channel);
    EXPECT_LE (gatedCount(), 8);
    for (int round = 0; round < 3; ++round)
        for (int channel = 2; channel <= 16; ++channel)
            off (40 + round * 12 + channel, channel);
    EXPECT_EQ (gatedCount(), 0);
    // With a channel argument, keyDownCount counts presses per channel; every count must be back
    // to zero.
    for (int channel = 2; channel <= 16; ++channel)
        EXPECT_EQ (engine->keyDownCount (40 + channel, channel - 1), 0);
}

TEST_F (Mpe, ANoteOffAfterItsZonesRangeChangedStillReleasesIt)
{
    on (60, 2);
    bend (2, kCentre + 2000);
    // The range changes while the bent note sounds; its release must still find it.
    rpn (2, 0, 2);
    render (32);
    off (60, 2);
    EXPECT_EQ (gatedCount(), 0);
}

TEST_F (Mpe, TheArpeggiatorPlaysEachKeyWithItsChannelsExpression)
{
    set (P::arp_on, 1.0f);
    bend (2, kCentre + 1024);
    on (60, 2);
    bend (3, kCentre - 1024);
    on (67, 3);
    std::vector<int32_t> offsets;
    // Up to 3000 blocks of 32 samples, stopping once two different gated pitch offsets have been
    // seen.
    for (int i = 0; i < 3000 && offsets.size() < 2; ++i)
    {
        engine->process (left, right, 32, 0);
        for (int s = 0; s < SynthEngine::kNumVoices; ++s)
            if (voice (s).gate && (offsets.empty() || voice (s).pitchOffset != offsets.back()))
                offsets.push_back (voice (s).pitchOffset);
    }
    ASSERT_EQ (offsets.size(), 2u);
    // The first key played sounds with channel 2's +6 semitones, the next with channel 3's −6.
    EXPECT_EQ (offsets[0], 6 << 16);
    EXPECT_EQ (offsets[1], -(6 << 16));
}

TEST_F (Mpe, PolyphonicKeyPressureActsOnItsKeyByItsDepth)
{
    // Polyphonic key pressure works with MPE off and acts on one key within a channel.
    engine->setMpe (false);
    on (60, 1);
    on (64, 1);
    engine->keyPressure (0, 60, 127);
    render (32);
    EXPECT_EQ (voiceOf (60, 1).cutoffOffset, 0) << "depth 0: no effect";

    NoteExpression::Amounts a;
    a.pressureToCutoff = 24 << 16;
    // A depth of unity in Q24 passes the key's pressure on at full strength.
    a.polyPressureDepth = 1 << 24;
    engine->setExpressionAmounts (a);
    // No new pressure message is sent: the pressure already stored for key 60 takes effect once
    // the amounts are set.
    render (32);
    EXPECT_EQ (voiceOf (60, 1).cutoffOffset, 24 << 16);
    EXPECT_EQ (voiceOf (64, 1).cutoffOffset, 0);
}
} // namespace
