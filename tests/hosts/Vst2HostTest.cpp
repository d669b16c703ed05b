// The VST2 plug-in (libVELMOR.so, or libVELMOR.dll under wine) loaded by our own host: identity, parameters, sound, state.
#include "HostSupport.h"
#include "Vst2Host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace hosttest
{
namespace
{
// Must match numParams, checked below; it also sizes the scattered values and every per-parameter
// loop.
constexpr int kParameterCount = 90;

class Vst2Host : public testing::Test
{
protected:
    // The library is loaded once for the whole suite, and each test creates its own instances from
    // it.
    static void SetUpTestSuite() { module = std::make_unique<Module> (pluginPath()); }
    static void TearDownTestSuite() { module.reset(); }

    void SetUp() override
    {
        // Checked in each test rather than in SetUpTestSuite, so a load failure fails every test
        // and shows the path.
        ASSERT_TRUE (module->isLoaded()) << "cannot load " << pluginPath();
        main = reinterpret_cast<Vst2Main> (module->symbol ("VSTPluginMain"));
        ASSERT_NE (main, nullptr) << "no VSTPluginMain";
    }

    static std::unique_ptr<Module> module;
    Vst2Main main = nullptr;
};

std::unique_ptr<Module> Vst2Host::module;

TEST_F (Vst2Host, ReportsTheIdentityOfTheSynth)
{
    Vst2Instance plugin (main);
    const AEffect* fx = plugin.effect();
    ASSERT_NE (fx, nullptr);

    EXPECT_EQ (fx->magic, kEffectMagic);
    EXPECT_EQ (fx->uniqueID, CCONST ('V', 'l', 'm', 'r'));
    // effGetVendorVersion below must report the same value.
    EXPECT_EQ (fx->version, 65536);
    EXPECT_EQ (fx->numParams, kParameterCount);
    EXPECT_EQ (fx->numPrograms, 720); // the factory presets
    EXPECT_EQ (fx->numInputs, 0);
    EXPECT_EQ (fx->numOutputs, 2);
    EXPECT_NE (fx->processReplacing, nullptr);
    // Each flag is checked on its own, so a failure names the one that is missing.
    for (auto flag : { effFlagsIsSynth, effFlagsHasEditor, effFlagsProgramChunks, effFlagsCanReplacing })
        EXPECT_NE (fx->flags & flag, 0) << "flag " << flag;

    EXPECT_EQ (plugin.text (effGetEffectName), "VELMOR");
    EXPECT_EQ (plugin.text (effGetProductString), "VELMOR");
    EXPECT_EQ (plugin.text (effGetVendorString), "Orvantix");
    EXPECT_EQ (plugin.dispatch (effGetVendorVersion), 65536);
    EXPECT_EQ (plugin.dispatch (effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ (plugin.dispatch (effGetVstVersion), kVstVersion);

    char receive[] = "receiveVstMidiEvent", send[] = "sendVstMidiEvent";
    EXPECT_EQ (plugin.dispatch (effCanDo, 0, 0, receive), 1);
    // Checked as not 1 rather than as a fixed value, since a VST2 plug-in may answer a can't-do
    // with 0 or -1.
    EXPECT_NE (plugin.dispatch (effCanDo, 0, 0, send), 1);
}

TEST_F (Vst2Host, NamesEveryParameter)
{
    Vst2Instance plugin (main);
    ASSERT_NE (plugin.effect(), nullptr);
    ASSERT_EQ (plugin.effect()->numParams, kParameterCount);
    for (int i = 0; i < kParameterCount; ++i)
    {
        // Read without resume, so every parameter must give a name and a display text from the
        // opening state.
        EXPECT_FALSE (plugin.text (effGetParamName, i).empty()) << "parameter " << i;
        EXPECT_FALSE (plugin.text (effGetParamDisplay, i).empty()) << "parameter " << i;
    }
}

TEST_F (Vst2Host, ReportsItsOutputsAsOneStereoPair)
{
    Vst2Instance plugin (main);
    ASSERT_NE (plugin.effect(), nullptr);

    // The VST 2 pin flags by value (fst's headers leave them 0): active 1, stereo 2 on the first pin of a
    // pair, use-speaker 4.
    constexpr int active = 1, stereo = 2, useSpeaker = 4;
    // Only the first pin of the pair carries the stereo flag.
    const int expected[] = { active | stereo | useSpeaker, active | useSpeaker };
    for (int pin = 0; pin < 2; ++pin)
    {
        PinProperties properties {};
        EXPECT_EQ (plugin.dispatch (effGetOutputProperties, pin, 0, &properties), 1) << "pin " << pin;
        EXPECT_EQ (properties.pin.flags, expected[pin]) << "pin " << pin;
        EXPECT_EQ (properties.pin.arrangementType, kSpeakerArrStereo) << "pin " << pin;
    }
    PinProperties none {};
    // A third pin lies past the two outputs, so the plug-in must refuse it with 0.
    EXPECT_EQ (plugin.dispatch (effGetOutputProperties, 2, 0, &none), 0);
}

TEST_F (Vst2Host, PlaysANoteInStereo)
{
    Vst2Instance plugin (main);
    ASSERT_NE (plugin.effect(), nullptr);
    plugin.resume();

    // The twenty blocks before the key give the background level that the note is compared with.
    const auto before = plugin.render (20);
    plugin.sendMidi (0x90, 60, 100);
    const auto notes = plugin.render (40);
    plugin.sendMidi (0x80, 60, 0);
    // Releasing the key and rendering a few blocks runs the note-off; that output is not checked.
    plugin.render (4);

    expectStereoNote (before, notes, Vst2Instance::blockSize);
}

TEST_F (Vst2Host, RestoresItsStateIntoASecondInstance)
{
    Vst2Instance first (main);
    Vst2Instance second (main);
    ASSERT_NE (first.effect(), nullptr);
    ASSERT_NE (second.effect(), nullptr);

    // Seed 2024 scatters all the values; the check that at least 75 display texts differ from a
    // fresh instance keeps the restore test meaningful.
    first.setParameters (scatteredValues (kParameterCount, 2024u));
    const auto given = first.parameters();
    std::vector<std::string> givenTexts;
    for (int i = 0; i < kParameterCount; ++i)
        givenTexts.push_back (first.text (effGetParamDisplay, i));

    const auto chunk = first.chunk();
    ASSERT_GT (chunk.size(), 8u);
    EXPECT_EQ (std::memcmp (chunk.data(), "VC2!", 4), 0) << "the state starts with its magic number";

    const auto fresh = second.parameters();
    int differing = 0;
    for (int i = 0; i < kParameterCount; ++i)
        differing += givenTexts[(size_t) i] != second.text (effGetParamDisplay, i) ? 1 : 0;
    EXPECT_GE (differing, 75) << "the saved sound must differ from a fresh instance's for the check to mean anything";

    second.setChunk (chunk);
    const auto restored = second.parameters();
    ASSERT_EQ (restored.size(), given.size());
    for (int i = 0; i < kParameterCount; ++i)
    {
        const auto& text = givenTexts[(size_t) i];
        // A switch is recognised by its shown text, since its normalised value alone does not
        // tell.
        const bool isSwitch = text == "On" || text == "Off"; // the framework's texts of a switch
        // Example: a switch given 0.73 may be restored as 1.0 and still pass, since 0.73 is at or
        // above one half.
        EXPECT_TRUE (sameSetting (given[(size_t) i], restored[(size_t) i], isSwitch))
            << "parameter " << i << " (" << second.text (effGetParamName, i) << ") given " << given[(size_t) i]
            << ", restored " << restored[(size_t) i] << ", shown \"" << text << "\"";
        // The shown text must match exactly as well, so restored values that differ in what the
        // user sees fail.
        EXPECT_EQ (second.text (effGetParamDisplay, i), text) << "parameter " << i;
    }
}

// The factory presets as programs, bank by bank; the wrapper hands a host 24 characters of a name, so there
// the preset's name comes first and stays whole.
TEST_F (Vst2Host, NamesTheFactoryPresetsAsProgramsNameFirst)
{
    Vst2Instance plugin (main);
    // Programs 167 and 168 lie on either side of the boundary between the first two banks, and 719
    // is the last. Names cut at 24 characters lose the end of the bank.
    ASSERT_EQ (plugin.effect()->numPrograms, 720);
    const std::pair<int, const char*> names[] = {
        { 0, "Dance Bass (Velmor Facto" },   { 104, "Hit Bass (Velmor Factory" }, { 167, "Drop (Velmor Factory)" },
        { 168, "SYN-BASS 1 (JX Tones)" },    { 460, "BELL 1 (JX Tones)" },        { 536, "106 A11 Brass Set 1 (Jun" },
        { 719, "60 78 Telephone (Juno To" },
    };
    for (const auto& [program, name] : names)
        EXPECT_EQ (plugin.text (effGetProgramNameIndexed, program), name) << "program " << program;
    EXPECT_EQ (plugin.dispatch (effGetProgram), 0); // the start sound, Dance Bass
}

TEST_F (Vst2Host, AProgramLoadSetsThatPresetsValuesAgainAfterEdits)
{
    Vst2Instance plugin (main);
    const auto& bell = bellOne();
    // The edits come first, so the program change must overwrite them rather than find the preset
    // already set.
    plugin.setParameters (scatteredValues (kParameterCount, 99u));
    const auto edited = plugin.parameters();

    plugin.dispatch (effSetProgram, 0, bell.program);
    EXPECT_EQ (plugin.dispatch (effGetProgram), bell.program);
    EXPECT_EQ (plugin.text (effGetProgramName), std::string (bell.name) + " (" + bell.bank + ")");
    const auto loaded = plugin.parameters();
    // The loaded values must differ from the edits, or the checks below could pass without any
    // load.
    EXPECT_NE (loaded, edited);

    // The state names the preset, unmodified, and holds its values.
    const auto text = stateText (plugin.chunk());
    EXPECT_NE (text.find (std::string ("presetName=\"") + bell.name + "\""), std::string::npos) << text;
    EXPECT_NE (text.find (std::string ("presetBank=\"") + bell.bank + "\""), std::string::npos) << text;
    EXPECT_NE (text.find ("modified=\"0\""), std::string::npos) << text;
    // State texts hold real values in decimal text, so they are compared within a tolerance.
    for (const auto& [id, value] : bell.values)
        EXPECT_NEAR (stateValue (text, id), value, 1e-6) << id;

    // Chosen again after edits, it brings the preset back.
    plugin.setParameters (scatteredValues (kParameterCount, 5u));
    ASSERT_NE (plugin.parameters(), loaded);
    plugin.dispatch (effSetProgram, 0, bell.program);
    // Compared exactly: the same preset must give the same normalised values both times.
    EXPECT_EQ (plugin.parameters(), loaded);
}
} // namespace
} // namespace hosttest
