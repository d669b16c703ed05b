/*
 * Checks that the processor gives the host the parameter table kParams as it stands: the same
 * count and order, each row's id, name, range, default and parameter class, and value texts built
 * from the table's rules. It also pins the plug-in's identity: name, MIDI flags, tail length,
 * programs, buses and version macros. Each test builds its own VelmorProcessor and none prepares
 * it or renders audio.
 */
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

TEST (ParameterLayout, HostSeesTheNinetyParametersInTableOrder)
{
    VelmorProcessor p;
    const auto& list = p.getParameters();
    // The host list and the table must match in length; index i in getParameters() is row i of
    // kParams.
    ASSERT_EQ (list.size(), kNumParams);

    for (int i = 0; i < kNumParams; ++i)
    {
        const ParamDef& row = kParams[i];
        SCOPED_TRACE (row.id);
        // Every parameter must be a RangedAudioParameter, or the range and default checks below
        // could not be made.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_EQ (ranged->getName (100), row.name);
        // No unit label: units appear in the value text instead, as in "-2.1 dB" in the next test.
        EXPECT_EQ (ranged->getLabel(), "");
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_EQ (ranged->getNormalisableRange().start, row.min);
        EXPECT_EQ (ranged->getNormalisableRange().end, row.max);
        // The default is held normalised, so it is turned back into the real value before
        // comparing with the table.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.def);

        switch (row.kind)
        {
            case ParamKind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                // Float parameters are linear and continuous: skew 1 and no step interval.
                EXPECT_EQ (ranged->getNormalisableRange().skew, 1.0f);
                EXPECT_EQ (ranged->getNormalisableRange().interval, 0.0f);
                break;
            case ParamKind::Int: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr); break;
            case ParamKind::Choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (choice, nullptr);
                // The entries joined with '|' must equal the table's choices string exactly.
                EXPECT_EQ (choice->choices.joinIntoString ("|"), row.choices);
                break;
            }
            case ParamKind::Bool: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
        }
    }
}

struct HostTextCase
{
    int index;
    float value;
    const char* text;
};

TEST (ParameterLayout, HostValueTextsComeFromTheTableRules)
{
    VelmorProcessor p;
    const HostTextCase cases[] = {
        { P::master, 0.7f, "-2.1 dB" },  { P::vcf_freq, 0.65f, "1.58 kHz" }, { P::hpf, 0.0f, "FLAT" },
        { P::d1_tune, 12.0f, "+12 st" }, { P::d1_tune, 0.0f, "0 st" },       { P::arp_range, 1.0f, "1 oct" },
        { P::poly, 8.0f, "8" },          { P::chorus, 1.0f, "I" },           { P::keymode, 1.0f, "MONO" },
        { P::dly_ping, 1.0f, "On" },     { P::dly_ping, 0.0f, "Off" },
    };
    for (const auto& c : cases)
    {
        auto* parameter = p.params.getParameter (kParams[c.index].id);
        // Values are given in real units and normalised before getText; 1024 characters is long
        // enough that no text is cut.
        EXPECT_EQ (parameter->getText (parameter->convertTo0to1 (c.value), 1024), c.text) << kParams[c.index].id;
    }

    // Typed text for a float parameter goes through the table's reading; integers use the framework's.
    auto* cutoff = p.params.getParameter ("vcf_freq");
    // The cutoff's real value is not in hertz: 0.65 displays as 1.58 kHz, and "2 kHz" reads back
    // as about 0.6831.
    EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValueForText ("2 kHz")), 0.6831f, 0.0002f);
    auto* tune = p.params.getParameter ("d1_tune");
    EXPECT_FLOAT_EQ (tune->convertFrom0to1 (tune->getValueForText ("7")), 7.0f);
}

TEST (ParameterLayout, PluginIdentity)
{
    VelmorProcessor p;
    EXPECT_EQ (p.getName(), "VELMOR");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getTailLengthSeconds(), 4.0);
    // The factory presets are its programs (HostProgramsTest); the start sound, Dance Bass, is the first.
    EXPECT_EQ (p.getNumPrograms(), 720);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Velmor Factory: " + p.presetName);
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // Stereo and mono outputs are accepted, 5.1 is not.
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    EXPECT_TRUE (p.isBusesLayoutSupported (layout));
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    EXPECT_FALSE (p.isBusesLayoutSupported (layout));
    EXPECT_STREQ (JucePlugin_Manufacturer, "Orvantix");
    EXPECT_STREQ (JucePlugin_VersionString, "1.0.0");
    // The version code packs 1.0.0 as major × 65536 + minor × 256 + patch, giving 65536.
    EXPECT_EQ (JucePlugin_VersionCode, 65536);
}
