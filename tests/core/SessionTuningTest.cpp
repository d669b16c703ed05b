// The session's tuning in the processor: what plays (pitch measured from the rendered audio), MIDI Tuning
// Standard messages where they fall in the block, and the tuning's place in the instance state.
#include "PitchMeasure.h"
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

namespace
{
const char* const nineteenEqual = "! 19-EDO\n19 equal divisions of the octave\n19\n"
                                  "63.15789\n126.31579\n189.47368\n252.63158\n315.78947\n378.94737\n442.10526\n"
                                  "505.26316\n568.42105\n631.57895\n694.73684\n757.89474\n821.05263\n884.21053\n"
                                  "947.36842\n1010.52632\n1073.68421\n1136.84211\n2/1\n";
const char* const justMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n";
const char* const bohlenPierce = "Bohlen-Pierce, 13 equal steps of the tritave\n13\n"
                                 "146.30\n292.61\n438.91\n585.22\n731.52\n877.83\n1024.13\n1170.44\n1316.74\n"
                                 "1463.05\n1609.35\n1755.66\n3/1\n";
// The white keys play their 12-equal degrees, the black keys nothing; A above middle C at 432 Hz.
const char* const whiteKeys = "! white keys\n12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\nx\n4\n5\nx\n7\nx\n9\nx\n11\n";

// A processor whose sound is a plain saw through an open filter: no drift, modulation or effects.
void preparePlainSound (VelmorProcessor& p)
{
    prepareAtDefaults (p);
    for (const auto& [index, value] : std::initializer_list<std::pair<int, float>> { { P::drift, 0.0f },
                                                                                     { P::variance, 0.0f },
                                                                                     { P::mix_d2, 0.0f },
                                                                                     { P::mix_sub, 0.0f },
                                                                                     { P::mix_noise, 0.0f },
                                                                                     { P::chorus, 0.0f },
                                                                                     { P::dly_on, 0.0f },
                                                                                     { P::rev_on, 0.0f } })
        setParam (p, index, value);
}

// The fundamental of one note held for half a second, measured after its attack.
double frequencyOfNote (VelmorProcessor& p, int note)
{
    const int block = 512, blocks = 48;
    std::vector<float> left;
    juce::AudioBuffer<float> buffer (2, block);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        if (b == blocks - 1)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), block - 1);
        buffer.clear();
        p.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    // Let the voice end before the next note.
    for (int b = 0; b < 200; ++b)
    {
        juce::MidiBuffer none;
        buffer.clear();
        p.processBlock (buffer, none);
    }
    return fundamentalFrequency (left, 48000.0, 9600);
}

// Plays a system-exclusive message (hex bytes) at the start of a block.
void sendSysex (VelmorProcessor& p, const std::vector<uint8_t>& bytes)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage (bytes.data(), (int) bytes.size()), 0);
    juce::AudioBuffer<float> buffer (2, 64);
    p.processBlock (buffer, midi);
}

juce::MemoryBlock stateOf (VelmorProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> stateXml (VelmorProcessor& p)
{
    const auto block = stateOf (p);
    return juce::parseXML (
        juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9));
}
} // namespace

TEST (SessionTuning, RenderedPitchesFollowTheLoadedScale)
{
    VelmorProcessor p;
    preparePlainSound (p);
    const double a440 = frequencyOfNote (p, 69);
    ASSERT_NEAR (a440, 440.0, 1.0);

    struct Case
    {
        const char* scale;
        const char* mapping;
        int note;
        double centsFromA440;
    };
    const Case cases[] = {
        // 19 equal: note 60 sits on degree 0, A (69) stays at 440 Hz; key 60 + k is k steps of 63.16 cents.
        { nineteenEqual, nullptr, 72, (72 - 69) * 1200.0 / 19.0 },
        { nineteenEqual, nullptr, 79, (79 - 69) * 1200.0 / 19.0 },
        // Just major from middle C: G (degree 4 = 3/2) above C, C placed so that 69 (degree 9 = 7 + 2: an
        // octave and 5/4) sounds 440 Hz.
        { justMajor, nullptr, 64, 1200.0 * std::log2 (3.0 / 2.0) - 1200.0 - 1200.0 * std::log2 (5.0 / 4.0) },
        // Bohlen-Pierce: 13 steps per 3/1; key 60 + k is k * 146.3 cents from middle C.
        { bohlenPierce, nullptr, 73, 1200.0 * std::log2 (3.0) - 9 * 1200.0 * std::log2 (3.0) / 13.0 },
        // White keys only, A at 432 Hz: E above middle C is the third degree of 12-equal, 500 cents below A.
        { nullptr, whiteKeys, 64, 1200.0 * std::log2 (432.0 / 440.0) - 500.0 },
        { nullptr, whiteKeys, 69, 1200.0 * std::log2 (432.0 / 440.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "note " << c.note << " " << (c.scale ? c.scale : c.mapping));
        p.tuning.reset();
        if (c.scale != nullptr)
            ASSERT_EQ (p.tuning.loadScale (c.scale), "");
        if (c.mapping != nullptr)
            ASSERT_EQ (p.tuning.loadMapping (c.mapping), "");
        EXPECT_NEAR (centsBetween (a440, frequencyOfNote (p, c.note)), c.centsFromA440, 2.0);
    }
}

TEST (SessionTuning, AnUnmappedKeyPlaysNothing)
{
    VelmorProcessor p;
    preparePlainSound (p);
    ASSERT_EQ (p.tuning.loadMapping (whiteKeys), "");
    frequencyOfNote (p, 61);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 100), 0);
    juce::AudioBuffer<float> buffer (2, 512);
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.engine.countActiveVoices(), 0);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 512), 0.0f);
}

TEST (SessionTuning, TuningMessagesRetuneFromWhereTheyFall)
{
    VelmorProcessor p;
    preparePlainSound (p);
    const double a440 = frequencyOfNote (p, 69);

    // Single-note change (real time, all devices): key 69 to semitone 70 and a half.
    sendSysex (p, { 0xf0, 0x7f, 0x7f, 0x08, 0x02, 0x00, 0x01, 69, 70, 0x40, 0x00, 0xf7 });
    EXPECT_NEAR (centsBetween (a440, frequencyOfNote (p, 69)), 150.0, 2.0);
    EXPECT_EQ (p.tuning.pitches()[69], 70 * 65536 + 32768);
    EXPECT_TRUE (p.tuning.description().endsWith ("(retuned by MIDI)"));

    // For another device: nothing changes.
    sendSysex (p, { 0xf0, 0x7f, 0x05, 0x08, 0x02, 0x00, 0x01, 69, 69, 0x00, 0x00, 0xf7 });
    EXPECT_EQ (p.tuning.pitches()[69], 70 * 65536 + 32768);

    // Scale/octave, 1 byte: A 20 cents flat, in the same block as the note that plays it.
    juce::MidiBuffer midi;
    const uint8_t octave[] = { 0xf0, 0x7e, 0x7f, 0x08, 0x08, 0x03, 0x7f, 0x7f, 0x40, 0x40, 0x40,
                               0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x2c, 0x40, 0x40, 0xf7 };
    midi.addEvent (juce::MidiMessage (octave, (int) sizeof (octave)), 10);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 10);
    juce::AudioBuffer<float> buffer (2, 64);
    p.processBlock (buffer, midi);
    int sounding = -1;
    for (int slot = 0; slot < SynthEngine::kNumVoices; ++slot)
        if (p.engine.getVoice (slot).active && p.engine.getVoice (slot).gate && p.engine.getVoice (slot).note == 69)
            sounding = slot;
    ASSERT_GE (sounding, 0);
    EXPECT_EQ (p.engine.getVoice (sounding).targetPitch, 69 * 65536 - (20 * 65536 + 50) / 100);
    EXPECT_EQ (p.tuning.pitches()[69], 69 * 65536 - (20 * 65536 + 50) / 100);
}

TEST (SessionTuning, TheStateKeepsTheTuningAndAStateWithoutOnePlaysEqualTemperament)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    // 12-TET: the state holds no tuning element at all.
    EXPECT_EQ (stateXml (p)->getChildByName ("TUNING"), nullptr);
    const auto equalState = stateOf (p);

    ASSERT_EQ (p.tuning.loadScale (nineteenEqual), "");
    ASSERT_EQ (p.tuning.loadMapping (whiteKeys), "");
    sendSysex (p, { 0xf0, 0x7f, 0x7f, 0x08, 0x02, 0x00, 0x01, 100, 101, 0x00, 0x00, 0xf7 });
    const auto tunedPitches = p.tuning.pitches();
    const auto description = p.tuning.description();
    const auto tunedState = stateOf (p);

    // A preset load leaves the tuning as it is.
    p.loadPreset (p.library.find ("Velmor Factory", "Dance Bass"));
    EXPECT_EQ (p.tuning.pitches(), tunedPitches);

    VelmorProcessor restored;
    prepareAtDefaults (restored);
    restored.setStateInformation (tunedState.getData(), (int) tunedState.getSize());
    EXPECT_EQ (restored.tuning.pitches(), tunedPitches);
    EXPECT_EQ (restored.tuning.description(), description);
    EXPECT_EQ (stateOf (restored), tunedState);

    restored.setStateInformation (equalState.getData(), (int) equalState.getSize());
    EXPECT_TRUE (restored.tuning.isEqualTempered());
    EXPECT_EQ (restored.tuning.pitches(), equalTemperament());
    EXPECT_EQ (stateOf (restored), equalState);
}

TEST (SessionTuning, BadTextsAndDamagedStateElementsChangeNothingOrRestoreEqualTemperament)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    ASSERT_EQ (p.tuning.loadScale (justMajor), "");
    const auto pitches = p.tuning.pitches();

    EXPECT_TRUE (p.tuning.loadScale ("broken\n3\n100.0\nabc\n").startsWith ("line 4:"));
    EXPECT_TRUE (p.tuning.loadMapping ("0\n0\n127\n60\n69\n-5\n0\n").startsWith ("line 6:"));
    EXPECT_EQ (p.tuning.pitches(), pitches);
    EXPECT_EQ (p.tuning.description(), "Just major");

    // A pitches list of the wrong length or range is not used; the texts still are.
    auto state = stateXml (p);
    auto* element = state->getChildByName ("TUNING");
    ASSERT_NE (element, nullptr);
    element->setAttribute ("pitches", "1 2 3");
    const auto text = state->toString (juce::XmlElement::TextFormat().singleLine());
    juce::MemoryBlock blob;
    const uint32_t header[2] = { 0x21324356u, (uint32_t) text.getNumBytesAsUTF8() };
    blob.append (header, 8);
    blob.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    blob.append ("", 1);
    VelmorProcessor restored;
    prepareAtDefaults (restored);
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (restored.tuning.pitches(), pitches);
    EXPECT_EQ (restored.tuning.description(), "Just major");
}
