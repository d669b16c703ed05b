// MIDI learn and aftertouch in the processor: learned controllers move their parameters through the host
// parameter, the map in the state and the default map file, the controllers that cannot be learned, and
// channel pressure on the mod wheel's destinations.
#include "LibraryFolder.h"
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

namespace
{
// Puts every message at sample 0 of one 64-sample block, so they reach the processor in the order
// given, and renders that block once.
void playMidi (VelmorProcessor& p, const std::vector<juce::MidiMessage>& messages)
{
    juce::MidiBuffer midi;
    for (const auto& m : messages)
        midi.addEvent (m, 0);
    juce::AudioBuffer<float> buffer (2, 64);
    p.processBlock (buffer, midi);
}

float valueOf (VelmorProcessor& p, int index)
{
    // Reads the parameter's real (denormalised) value from the value tree by its table id, not the
    // host's 0..1 value.
    return p.params.getRawParameterValue (kParams[index].id)->load();
}

std::unique_ptr<juce::XmlElement> stateXml (VelmorProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    // The binary state is an 8-byte header, the UTF-8 XML text and one terminating zero byte, so
    // the text starts 8 bytes in and is getSize() - 9 bytes long.
    return juce::parseXML (
        juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9));
}

struct MidiLearnTest : public ::testing::Test
{
    // The default map file is read by every new processor, so it is removed before and after each
    // test; a map saved by one test would otherwise start the next test's instances with its
    // assignments.
    void SetUp() override { MidiLearn::defaultMapFile().deleteFile(); }
    void TearDown() override { MidiLearn::defaultMapFile().deleteFile(); }
};
} // namespace

TEST_F (MidiLearnTest, ALearnedControllerMovesItsParameterOverTheWholeRange)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    const int cutoff = findParam ("vcf_freq"), wave = findParam ("lfo_wave");
    p.midiLearn.assign (74, cutoff);
    p.midiLearn.assign (75, wave);

    auto* cutoffParameter = p.params.getParameter ("vcf_freq");
    for (int v : { 0, 1, 64, 126, 127 })
    {
        playMidi (p, { juce::MidiMessage::controllerEvent (1, 74, v) });
        // The expected host value goes through the range both ways, so whatever the range does to
        // v / 127 is allowed for; at v = 64 the controller asks for 64 / 127, about 0.504 of the
        // range.
        EXPECT_FLOAT_EQ (cutoffParameter->getValue(),
                         cutoffParameter->convertTo0to1 (cutoffParameter->convertFrom0to1 ((float) v / 127.0f)))
            << v;
        EXPECT_FLOAT_EQ (valueOf (p, cutoff), cutoffParameter->convertFrom0to1 ((float) v / 127.0f)) << v;
    }
    // A choice steps through its entries: the bottom and the top of the controller reach the first and last.
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 75, 0) });
    // The choice parameter's real value is its entry index, so controller 0 must land exactly on
    // the table's min and 127 on its max.
    EXPECT_EQ (valueOf (p, wave), kParams[wave].min);
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 75, 127) });
    EXPECT_EQ (valueOf (p, wave), kParams[wave].max);
    // A learned controller moving a parameter marks the sound as modified.
    EXPECT_TRUE (p.modified.load());
}

TEST_F (MidiLearnTest, LearningTakesTheNextLearnableControllerAndTheSynthsOwnStayTheirs)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    const int cutoff = findParam ("vcf_freq");
    // learn() waits for the next learnable controller; learningParameter() stays at cutoff until
    // one arrives.
    p.midiLearn.learn (cutoff);
    // The mod wheel, sustain and bank select keep their meaning and are not learned.
    playMidi (p,
              { juce::MidiMessage::controllerEvent (1, 1, 100), juce::MidiMessage::controllerEvent (1, 64, 127),
                juce::MidiMessage::controllerEvent (1, 0, 3), juce::MidiMessage::controllerEvent (1, 32, 3) });
    // None of the four messages ended learning, yet controller 1 still set the mod wheel to 100 /
    // 127.
    EXPECT_EQ (p.midiLearn.learningParameter(), cutoff);
    EXPECT_FLOAT_EQ (p.engine.getModWheel(), 100.0f / 127.0f);
    EXPECT_EQ (p.midiLearn.controllerFor (cutoff), -1);

    // The controller being learned also moves the parameter at once: value 127 sets the cutoff to
    // its table max.
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 21, 127) });
    EXPECT_EQ (p.midiLearn.learningParameter(), -1);
    EXPECT_EQ (p.midiLearn.controllerFor (cutoff), 21);
    EXPECT_EQ (valueOf (p, cutoff), kParams[cutoff].max);

    // Learning again moves the parameter to the new controller; forgetting frees it.
    p.midiLearn.learn (cutoff);
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 22, 0) });
    EXPECT_EQ (p.midiLearn.controllerFor (cutoff), 22);
    // A parameter has one controller at a time: taking 22 frees 21.
    EXPECT_EQ (p.midiLearn.parameterFor (21), -1);
    p.midiLearn.forget (cutoff);
    EXPECT_EQ (p.midiLearn.parameterFor (22), -1);

    // Controllers 120 and 123 are refused as well as the synth's own 0, 1, 32 and 64.
    for (int controller : { 0, 1, 32, 64, 120, 123 })
        EXPECT_FALSE (MidiLearn::isLearnable (controller)) << controller;
}

TEST_F (MidiLearnTest, MapFilesAreReadStrictly)
{
    MidiLearn map;
    map.assign (74, findParam ("vcf_freq"));
    struct Case
    {
        const char* text;
        const char* mention; // nullptr: read
    };
    const Case cases[] = {
        { "<MIDIMAP><CC number=\"20\" param=\"vcf_res\"/><CC number=\"21\" param=\"master\"/></MIDIMAP>", nullptr },
        { "<MIDIMAP><CC number=\"20\" param=\"nope\"/></MIDIMAP>", "'nope'" },
        { "<MIDIMAP><CC number=\"64\" param=\"vcf_res\"/></MIDIMAP>", "controller 64" },
        { "<MIDIMAP><CC number=\"0\" param=\"vcf_res\"/></MIDIMAP>", "controller 0" },
        { "<MIDIMAP><CC number=\"128\" param=\"vcf_res\"/></MIDIMAP>", "'128'" },
        { "<MIDIMAP><CC number=\"-3\" param=\"vcf_res\"/></MIDIMAP>", "'-3'" },
        { "<MIDIMAP><NOTE number=\"20\"/></MIDIMAP>", "<NOTE>" },
        { "<MAP/>", "<MAP>" },
        { "not xml", "not a MIDI map" },
    };
    for (const auto& c : cases)
    {
        MidiLearn before;
        before.assign (74, findParam ("vcf_freq"));
        // readText returns an empty string on success and otherwise a message naming the fault,
        // such as the bad parameter id or the number text in quotes.
        const auto error = before.readText (c.text);
        if (c.mention == nullptr)
        {
            EXPECT_EQ (error, "") << c.text;
            EXPECT_EQ (before.parameterFor (20), findParam ("vcf_res"));
            EXPECT_EQ (before.parameterFor (74), -1); // the file's map replaces the one in force
            continue;
        }
        EXPECT_TRUE (error.contains (c.mention)) << c.text << " -> " << error;
        EXPECT_EQ (before.parameterFor (74), findParam ("vcf_freq")) << c.text; // left as it was
    }
}

TEST_F (MidiLearnTest, TheMapTravelsInTheStateAndTheDefaultFileStartsNewInstances)
{
    juce::MemoryBlock withoutMap;
    {
        VelmorProcessor fresh;
        prepareAtDefaults (fresh);
        EXPECT_EQ (stateXml (fresh)->getChildByName ("MIDIMAP"), nullptr); // never used: nothing written
        fresh.getStateInformation (withoutMap);
    }

    VelmorProcessor p;
    prepareAtDefaults (p);
    p.midiLearn.assign (74, findParam ("vcf_freq"));
    p.midiLearn.assign (20, findParam ("dly_time"));
    auto state = stateXml (p);
    auto* map = state->getChildByName ("MIDIMAP");
    ASSERT_NE (map, nullptr);
    // Entries are written in controller order, 20 before 74, though 74 was assigned first.
    EXPECT_EQ (map->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<MIDIMAP><CC number=\"20\" param=\"dly_time\"/><CC number=\"74\" param=\"vcf_freq\"/></MIDIMAP>");

    juce::MemoryBlock block;
    p.getStateInformation (block);
    VelmorProcessor restored;
    prepareAtDefaults (restored);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.midiLearn.parameterFor (74), findParam ("vcf_freq"));
    EXPECT_EQ (restored.midiLearn.parameterFor (20), findParam ("dly_time"));

    // The default map: a new instance starts with it, and a state without a map leaves it in force.
    ASSERT_TRUE (p.midiLearn.saveAsDefault());
    VelmorProcessor next;
    prepareAtDefaults (next);
    EXPECT_EQ (next.midiLearn.parameterFor (74), findParam ("vcf_freq"));
    // The state from a fresh instance has no MIDIMAP, so restoring it keeps the default map this
    // instance started with, and the state written afterwards then carries that map.
    next.setStateInformation (withoutMap.getData(), (int) withoutMap.getSize());
    EXPECT_EQ (next.midiLearn.parameterFor (20), findParam ("dly_time"));
    EXPECT_NE (stateXml (next)->getChildByName ("MIDIMAP"), nullptr);
}

TEST_F (MidiLearnTest, ChannelPressureActsWithTheWheelOnlyWhenTheSettingIsOn)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    // With the setting off, pressure 100 is ignored and the wheel's 40 stands.
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 1, 40), juce::MidiMessage::channelPressureChange (1, 100) });
    EXPECT_FLOAT_EQ (p.engine.getModWheel(), 40.0f / 127.0f); // off: pressure is ignored

    auto settings = p.settings;
    settings.aftertouchMod = true;
    // applySettings takes a whole settings copy; only aftertouchMod differs from what is in force.
    p.applySettings (settings);
    playMidi (p, { juce::MidiMessage::channelPressureChange (1, 100) });
    EXPECT_FLOAT_EQ (p.engine.getModWheel(), 100.0f / 127.0f); // the larger of the two
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 1, 120) });
    EXPECT_FLOAT_EQ (p.engine.getModWheel(), 120.0f / 127.0f);
    // Wheel 0 and pressure 10 give 10 / 127: the larger of the two wins even when it is the
    // pressure.
    playMidi (p, { juce::MidiMessage::controllerEvent (1, 1, 0), juce::MidiMessage::channelPressureChange (1, 10) });
    EXPECT_FLOAT_EQ (p.engine.getModWheel(), 10.0f / 127.0f);
    EXPECT_FLOAT_EQ (p.uiModWheel.load(), 0.0f); // the wheel shows the wheel
}
