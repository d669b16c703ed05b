/*
 * Checks VelmorProcessor's audio callback from the outside. It compares the output with a
 * SynthEngine rendered directly and checks when MIDI events take effect at and beyond the block's
 * edges. It also covers velocity curves, the wheels, the pedal and controllers, the transport
 * taken from a play head, channel counts, an empty block, user settings and MPE channels.
 * renderBlock prefills every channel with 0.25 and runs one block, while renderReference builds
 * the expected samples. Each test prepares its own processor through prepareAtDefaults and reads
 * the results from its engine and its ui atomics.
 */
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::AudioBuffer<float> renderBlock (VelmorProcessor& p, int samples, juce::MidiBuffer midi = {}, int channels = 2)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // The 0.25 fill makes any sample the callback leaves unwritten show up in the silence and
    // equality checks.
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, samples);
    p.processBlock (buffer, midi);
    return buffer;
}

// The engine rendered directly, in chunks of at most 32 split at the note-on, is what the callback must give.
void renderReference (SynthEngine& e, std::vector<float>& l, std::vector<float>& r, int n, int noteAt, int note,
                      float velocity)
{
    l.assign ((size_t) n, 0.0f);
    r.assign ((size_t) n, 0.0f);
    const auto run = [&] (int from, int to)
    {
        for (int pos = from; pos < to; pos += 32)
            e.render (l.data() + pos, r.data() + pos, std::min (32, to - pos));
    };
    // With noteAt 77, the chunks are 0–32, 32–64 and 64–77, then the note starts, then 77–109 and
    // so on up to n.
    run (0, noteAt);
    e.noteOn (note, velocity);
    run (noteAt, n);
}
} // namespace

TEST (AudioCallback, SegmentsAndChunksMatchTheEngineRenderedDirectly)
{
    VelmorProcessor p;
    // The processor is prepared for 300-sample blocks, the size rendered below.
    prepareAtDefaults (p, 300);

    SynthEngine reference;
    float values[kNumParams];
    p.captureValues (values);
    // The reference starts from the processor's own parameter values.
    reference.setParameters (values);
    reference.setOversampling (4);
    reference.prepare (48000.0);
    // The processor runs at 120 BPM, position 0 and stopped when it has no play head, as
    // TransportFromThePlayHead checks; the reference is given the same transport.
    reference.setTransport (120.0, 0.0, false);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 77);
    const auto out = renderBlock (p, 300, midi);

    std::vector<float> l, r;
    // Velocity 100 reaches the engine as 100 / 127.
    renderReference (reference, l, r, 300, 77, 60, 100.0f / 127.0f);
    for (int i = 0; i < 300; ++i)
    {
        // The check uses exact equality: splitting the block in the callback must give the very
        // same samples, not close ones.
        ASSERT_EQ (out.getSample (0, i), l[(size_t) i]) << i;
        ASSERT_EQ (out.getSample (1, i), r[(size_t) i]) << i;
    }
    // The note starts exactly at its sample: nothing audible before it.
    for (int i = 0; i < 77; ++i)
        EXPECT_LT (std::abs (out.getSample (0, i)), 1.0e-6f);
    float after = 0.0f;
    for (int i = 77; i < 300; ++i)
        after = std::max (after, std::abs (out.getSample (0, i)));
    EXPECT_GT (after, 1.0e-3f);
}

TEST (AudioCallback, EventsBeforeAndBeyondTheBlock)
{
    VelmorProcessor p;
    prepareAtDefaults (p);

    // Stamped beyond the block: handled after the whole block was rendered, so the block stays silent.
    juce::MidiBuffer late;
    // 900 lies past the end of the 256-sample block.
    late.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 900);
    auto out = renderBlock (p, 256, late);
    EXPECT_LT (out.getMagnitude (0, 0, 256), 1.0e-6f);
    // The voice has started although the block stayed silent.
    EXPECT_EQ (p.uiActiveVoices.load(), 1);

    // Stamped before the block: handled before anything is rendered, exactly like an event at sample 0.
    const auto playAt = [] (int position)
    {
        VelmorProcessor q;
        prepareAtDefaults (q);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), position);
        return renderBlock (q, 256, midi);
    };
    const auto early = playAt (-20);
    const auto onTime = playAt (0);
    EXPECT_GT (onTime.getMagnitude (0, 0, 256), 1.0e-3f);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (early.getSample (0, i), onTime.getSample (0, i)) << i;
}

TEST (AudioCallback, VelocityCurves)
{
    const struct
    {
        int curve;
        float expected;
    } cases[] = { { 1, 0.504f }, { 0, 0.710f }, { 2, 0.254f } };

    for (const auto& c : cases)
    {
        VelmorProcessor p;
        prepareAtDefaults (p);
        UserSettings s = p.settings;
        s.velocityCurve = c.curve;
        p.applySettings (s);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 64), 0);
        renderBlock (p, 64, midi);
        const Voice& v = p.engine.getVoice (0);
        ASSERT_TRUE (v.active);
        // Velocity is held scaled by 16777216 (2 to the 24th); dividing brings it back to the 0 to
        // 1 range.
        EXPECT_NEAR (v.velocity / 16777216.0, c.expected, 0.0005) << "curve " << c.curve;
    }
}

TEST (AudioCallback, PitchWheelSustainAndControllers)
{
    VelmorProcessor p;
    prepareAtDefaults (p);

    const struct
    {
        int wheel;
        float bend;
    } wheels[] = { { 0, -1.0f }, { 8192, 0.0f }, { 16383, 0.99988f } };
    for (const auto& w : wheels)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::pitchWheel (3, w.wheel), 0);
        renderBlock (p, 32, midi);
        // The processor's ui copy and the engine's own value must agree.
        EXPECT_NEAR (p.uiPitchBend.load(), w.bend, 0.00001f);
        EXPECT_NEAR (p.engine.getPitchBend(), w.bend, 0.00001f);
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    // A pedal value of 64 counts as down, and 63 (below) counts as up.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 64), 1);
    renderBlock (p, 32, midi);
    EXPECT_FLOAT_EQ (p.uiModWheel.load(), 1.0f);
    EXPECT_FLOAT_EQ (p.engine.getModWheel(), 1.0f);
    EXPECT_TRUE (p.engine.isSustainDown());

    // A key released under the pedal keeps sounding until the pedal (63) comes up.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
    renderBlock (p, 32, midi);
    // The note-off at sample 10 leaves the gate open because the pedal is down.
    EXPECT_TRUE (p.engine.getVoice (0).gate);
    EXPECT_TRUE (p.engine.getVoice (0).sustained);
    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 63), 0);
    renderBlock (p, 32, midi);
    EXPECT_FALSE (p.engine.isSustainDown());
    EXPECT_FALSE (p.engine.getVoice (0).gate);

    // 120 silences at once; other messages are ignored.
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::programChange (1, 5), 1);
    // CC 120 comes after the note in the same block, so a count of 0 shows that it took effect.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 5);
    renderBlock (p, 32, midi);
    EXPECT_EQ (p.uiActiveVoices.load(), 0);
}

TEST (AudioCallback, TransportFromThePlayHead)
{
    VelmorProcessor p;
    prepareAtDefaults (p);

    renderBlock (p, 16); // no play head
    EXPECT_EQ (p.engine.getTempo(), 120.0);
    EXPECT_EQ (p.engine.getSongPosition(), 0.0);
    EXPECT_FALSE (p.engine.isTransportPlaying());

    FakePlayHead head;
    p.setPlayHead (&head);
    head.playing = true;
    head.bpm = 1.0; // a tempo of 1 or less is replaced, the song position still applies
    head.ppq = 7.5;
    renderBlock (p, 16);
    EXPECT_EQ (p.engine.getTempo(), 120.0);
    EXPECT_EQ (p.engine.getSongPosition(), 7.5);
    EXPECT_TRUE (p.engine.isTransportPlaying());

    head.bpm = 90.0;
    // An empty ppq gives song position 0, while the tempo of 90 still applies.
    head.ppq = {};
    renderBlock (p, 16);
    EXPECT_EQ (p.engine.getTempo(), 90.0);
    EXPECT_EQ (p.engine.getSongPosition(), 0.0);

    // Without a position at all, the engine goes back to 120 BPM, stopped.
    head.hasPosition = false;
    renderBlock (p, 16);
    EXPECT_EQ (p.engine.getTempo(), 120.0);
    EXPECT_FALSE (p.engine.isTransportPlaying());
    p.setPlayHead (nullptr);
}

TEST (AudioCallback, MonoFoldingAndExtraChannels)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
    const auto play = [&] (int channels)
    {
        VelmorProcessor p;
        prepareAtDefaults (p);
        setParam (p, P::uni_spread, 1.0f);
        setParam (p, P::unison, 2.0f);
        auto out = renderBlock (p, 512, midi, channels);
        // The second, note-free block is the one compared, with the voices already running.
        out = renderBlock (p, 512, {}, channels);
        return std::make_pair (out, p.uiPeak.load());
    };

    const auto [stereo, stereoPeak] = play (2);
    const auto [mono, monoPeak] = play (1);
    const auto [quad, quadPeak] = play (4);

    EXPECT_GT (stereo.getMagnitude (0, 0, 512), 0.01f);
    for (int i = 0; i < 512; ++i)
    {
        // A single output channel gets the mean of the stereo pair.
        ASSERT_FLOAT_EQ (mono.getSample (0, i), (stereo.getSample (0, i) + stereo.getSample (1, i)) * 0.5f);
        ASSERT_EQ (quad.getSample (0, i), stereo.getSample (0, i));
        // Channels beyond two are written as zeros over the 0.25 fill.
        ASSERT_EQ (quad.getSample (2, i), 0.0f);
        ASSERT_EQ (quad.getSample (3, i), 0.0f);
    }
    // uiPeak is the largest magnitude across the output channels of the last block.
    EXPECT_FLOAT_EQ (stereoPeak, std::max (stereo.getMagnitude (0, 0, 512), stereo.getMagnitude (1, 0, 512)));
    EXPECT_FLOAT_EQ (monoPeak, mono.getMagnitude (0, 0, 512));
}

TEST (AudioCallback, EmptyBlockRendersNothing)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> empty (2, 0);
    // With zero samples, the note still starts, but nothing is rendered or metered.
    p.processBlock (empty, midi);
    EXPECT_EQ (p.uiPeak.load(), 0.0f);
    EXPECT_TRUE (midi.isEmpty()); // the plug-in emits no MIDI
    EXPECT_EQ (p.uiActiveVoices.load(), 1);
}

TEST (AudioCallback, SettingsReachTheEngine)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    renderBlock (p, 64, midi);
    ASSERT_EQ (p.uiActiveVoices.load(), 1);

    UserSettings s = p.settings;
    s.chorusNoise = true;
    p.applySettings (s); // same oversampling: the note keeps sounding
    EXPECT_TRUE (p.engine.getChorusNoise());
    renderBlock (p, 64);
    EXPECT_EQ (p.uiActiveVoices.load(), 1);

    s.oversampling = 2;
    p.applySettings (s); // a new factor stops every note
    EXPECT_EQ (p.engine.getOversampling(), 2);
    renderBlock (p, 64);
    EXPECT_EQ (p.uiActiveVoices.load(), 0);

    s.oversampling = 3; // below 4 means 2
    p.applySettings (s);
    EXPECT_EQ (p.engine.getOversampling(), 2);
}

// With MPE on, the callback hands each channel's notes and expression to the engine; a member channel's bend
// moves its own note, the manager's controllers act as without MPE.
TEST (AudioCallback, MpeChannelsReachTheirNotes)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    setParam (p, P::variance, 0.0f); // no tolerance: a voice's pitch offset is its note's bend alone
    renderBlock (p, 32);             // the engine takes the value ...
    p.prepareToPlay (48000.0, 512);  // ... and starts its smoothing there
    auto settings = p.settings;
    settings.mpe = true;
    p.applySettings (settings);
    EXPECT_TRUE (p.supportsMPE());

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    // 8192 + 4096 is half the wheel's range upward, on MIDI channel 2.
    midi.addEvent (juce::MidiMessage::pitchWheel (2, 8192 + 4096), 1);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 1);
    renderBlock (p, 64, midi);
    EXPECT_EQ (p.uiActiveVoices.load(), 2);
    EXPECT_TRUE (p.engine.isSustainDown()); // the manager channel's pedal holds every note
    // The member channel's bend goes to its own note, not to the engine's global bend.
    EXPECT_FLOAT_EQ (p.engine.getPitchBend(), 0.0f);
    int bent = 0, straight = 0;
    for (int s = 0; s < SynthEngine::kNumVoices; ++s)
    {
        const Voice& v = p.engine.getVoice (s);
        if (! v.active)
            continue;
        // Voice channels count from zero, so 1 is MIDI channel 2 and 2 is MIDI channel 3; the bent
        // note's offset is 24 << 16, and the straight one's is 0.
        if (v.channel == 1 && v.pitchOffset == 24 << 16)
            ++bent;
        if (v.channel == 2 && v.pitchOffset == 0)
            ++straight;
    }
    EXPECT_EQ (bent, 1);
    EXPECT_EQ (straight, 1);

    // Off again: every channel plays alike, and a channel's bend is the instrument's.
    settings.mpe = false;
    p.applySettings (settings);
    midi.clear();
    // With MPE off, a wheel at 0 on channel 2 sets the engine's bend to -1.
    midi.addEvent (juce::MidiMessage::pitchWheel (2, 0), 0);
    renderBlock (p, 32, midi);
    EXPECT_FALSE (p.supportsMPE());
    EXPECT_FLOAT_EQ (p.engine.getPitchBend(), -1.0f);
}
