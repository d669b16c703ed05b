// The arpeggiator's key intake and clock, driven as the processor drives them: a transport per host block,
// then the stretches between events and the keys at their offsets.
#include "ParamTable.h"
#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Event
{
    int at;
    int note; // the key, or -1 for a mod-wheel move (an event that only splits the block)
    bool on = true;
};

struct ClockFixture
{
    SynthEngine engine;
    float values[kNumParams];
    bool playing = false;
    double bpm = 120.0;
    double ppq = 0.0;

    ClockFixture()
    {
        for (int i = 0; i < kNumParams; ++i)
            values[i] = kParams[i].def;
        values[P::arp_on] = 1.0f;
        engine.setParameters (values);
        engine.prepare (48000.0);
    }

    Arpeggiator& arp() { return engine.getArpeggiator(); }

    void set (int index, float value) { values[index] = value; }

    // One host block of the given length with its events.
    void block (int samples, const std::vector<Event>& events = {})
    {
        engine.setParameters (values);
        engine.setTransport (bpm, ppq, playing);
        std::vector<float> left ((size_t) samples), right ((size_t) samples);
        int a = 0;
        for (const Event& e : events)
        {
            if (e.at > a)
            {
                engine.process (left.data() + a, right.data() + a, e.at - a, a);
                a = e.at;
            }
            if (e.note < 0)
                engine.setModWheel (0.5f);
            else if (e.on)
                engine.playKey (e.note, 100.0f / 127.0f);
            else
                engine.releaseKey (e.note);
        }
        if (a < samples)
            engine.process (left.data() + a, right.data() + a, samples - a, a);
    }
};
} // namespace

TEST (ArpClock, HostStoppedFiresTheFirstStepAtOnce)
{
    ClockFixture f;
    f.block (64, { { 10, 60 } });
    EXPECT_EQ (f.arp().soundingNote(), 60);
    EXPECT_TRUE (f.arp().isRunning());
    EXPECT_EQ (f.engine.getVoice (0).note, 60);
    // The note handling does not hear the key itself: only the arpeggiator's note sounds.
    EXPECT_EQ (f.engine.countActiveVoices(), 1);
}

TEST (ArpClock, HostPlayingAlignsTheFirstStepToTheTimeline)
{
    // 120 BPM, 1/16 (0.25 beats), 48 kHz, block starting at 10.1 quarter notes: the next sixteenth (10.25)
    // is 3600 samples later. An event splitting the block must not move the step.
    for (const int firstBlock : { 3600, 3601 })
    {
        ClockFixture f;
        f.set (P::arp_rate, 3.0f);
        f.playing = true;
        f.ppq = 10.1;
        f.block (firstBlock, { { 0, 64 }, { 1000, -1 } });
        EXPECT_EQ (f.arp().soundingNote(), firstBlock > 3600 ? 64 : -1) << firstBlock;

        f.ppq = 10.1 + firstBlock / 48000.0 * 2.0;
        f.block (16);
        EXPECT_EQ (f.arp().soundingNote(), 64);
    }
}

TEST (ArpClock, HoldKeepsNotesAndTheNextKeyReplacesThem)
{
    ClockFixture f;
    f.set (P::arp_hold, 1.0f);
    f.block (32, { { 0, 60 }, { 1, 64 }, { 5, 60, false }, { 6, 64, false } });
    EXPECT_EQ (f.arp().notes().size(), 2);
    EXPECT_EQ (f.arp().keysDown(), 0);

    f.block (32, { { 0, 67 } });
    ASSERT_EQ (f.arp().notes().size(), 1);
    EXPECT_EQ (f.arp().notes()[0].note, 67);
}

TEST (ArpClock, TurningTheArpeggiatorOffReleasesItsNote)
{
    ClockFixture f;
    f.set (P::arp_gate, 1.0f);
    f.block (64, { { 0, 60 } });
    ASSERT_EQ (f.arp().soundingNote(), 60);
    ASSERT_TRUE (f.engine.getVoice (0).gate);

    f.set (P::arp_on, 0.0f);
    f.block (32);
    EXPECT_EQ (f.arp().soundingNote(), -1);
    EXPECT_FALSE (f.arp().isRunning());
    EXPECT_EQ (f.arp().position(), -1);
    EXPECT_FALSE (f.engine.getVoice (0).gate);
}

TEST (ArpClock, KeysReachTheNoteHandlingWhileTheArpeggiatorIsOff)
{
    ClockFixture f;
    f.set (P::arp_on, 0.0f);
    f.block (32, { { 0, 60 }, { 0, 64 } });
    EXPECT_EQ (f.engine.countActiveVoices(), 2);
    EXPECT_TRUE (f.arp().notes().empty());
    f.block (32, { { 0, 60, false } });
    EXPECT_FALSE (f.engine.isNoteHeld (60));
    EXPECT_TRUE (f.engine.isNoteHeld (64));
}

TEST (ArpClock, StepsAndGateEndsAtTheirSamples)
{
    // 120 BPM, 1/16 at 48 kHz: a step every 6000 samples, a 50 % gate of 3000.
    ClockFixture f;
    f.set (P::arp_rate, 3.0f);
    f.block (2999, { { 0, 60 }, { 0, 67 } });
    EXPECT_EQ (f.arp().soundingNote(), 60);
    f.block (1);
    EXPECT_EQ (f.arp().soundingNote(), -1); // gate end at sample 3000
    f.block (3000);
    EXPECT_EQ (f.arp().soundingNote(), -1);
    f.block (1);
    EXPECT_EQ (f.arp().soundingNote(), 67); // second step at sample 6000
}

TEST (ArpClock, AllNotesOffForgetsTheKeysAllSoundOffKeepsThem)
{
    ClockFixture f;
    f.block (64, { { 0, 60 }, { 0, 64 } });
    ASSERT_EQ (f.arp().keysDown(), 2);
    ASSERT_EQ (f.arp().position(), 0);
    f.engine.allSoundOff();
    EXPECT_EQ (f.arp().notes().size(), 2);
    f.engine.allNotesOff();
    EXPECT_TRUE (f.arp().notes().empty());
    EXPECT_EQ (f.arp().keysDown(), 0);
    EXPECT_EQ (f.arp().position(), -1);
}
