// The numbers hosts and MIDI give the presets: the factory programs in bank and library order with their
// names, and MIDI's banks of 128 programs, the factory banks first, then the user banks, each from a new bank.
#include "FactoryTable.h"
#include "PresetFile.h"
#include "ProgramNumbering.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace
{
// The library index of the `position`-th preset (in library order) of a bank, factory or user.
int nthOfBank (const PresetLibrary& library, const juce::String& bank, int position, bool factory = true)
{
    for (int i = 0; i < library.size(); ++i)
        if (library[i].bank == bank && library[i].isFactory == factory && position-- == 0)
            return i;
    return -1;
}

void writeUserPreset (const juce::File& folder, const juce::String& bank, const juce::String& name)
{
    const auto defaults = parameterDefaults();
    const auto file = folder.getChildFile ("Banks").getChildFile (bank).getChildFile (name + ".velmor");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (writeXmlFile (*makePresetXml (name, "Poly", defaults.data()), file));
}
} // namespace

using ProgramNumberingTest = TempLibraryTest;

TEST_F (ProgramNumberingTest, TheHostsProgramsAreTheFactoryPresetsByBankInLibraryOrder)
{
    const PresetLibrary library;
    const ProgramNumbering numbering (library, userBankNames());
    ASSERT_EQ (numbering.numPrograms(), 720);

    // Velmor Factory's presets stand in two runs in the table (104 at its start, 64 at its end): its programs
    // are 0 to 167 all the same, then JX Tones' 368 and Juno Tones' 184.
    int program = 0;
    for (const auto& [bank, count] :
         { std::pair<juce::String, int> { "Velmor Factory", 168 }, std::pair<juce::String, int> { "JX Tones", 368 },
           std::pair<juce::String, int> { "Juno Tones", 184 } })
        for (int position = 0; position < count; ++position, ++program)
        {
            const int index = nthOfBank (library, bank, position);
            ASSERT_GE (index, 0) << bank << " " << position;
            ASSERT_EQ (numbering.presetOfProgram (program), index) << program;
            ASSERT_EQ (numbering.programOfPreset (index), program) << index;
            ASSERT_EQ (numbering.programName (program), bank + ": " + library[index].name) << program;
        }
    EXPECT_EQ (numbering.programName (0), "Velmor Factory: Dance Bass");
    EXPECT_EQ (numbering.programName (104), "Velmor Factory: " + library[656].name);
    EXPECT_EQ (numbering.presetOfProgram (104), 656);
    EXPECT_EQ (numbering.programName (168), "JX Tones: " + library[104].name);

    for (const int outside : { -1, 720, 100000 })
    {
        EXPECT_EQ (numbering.presetOfProgram (outside), -1);
        EXPECT_EQ (numbering.programOfPreset (outside), -1);
        EXPECT_TRUE (numbering.programName (outside).isEmpty());
    }
}

TEST_F (ProgramNumberingTest, TheNameFirstFormKeepsEveryPresetsNameWholeInTwentyFourCharacters)
{
    const PresetLibrary library;
    const ProgramNumbering numbering (library, {});
    for (int program = 0; program < numbering.numPrograms(); ++program)
    {
        const auto& record = library[numbering.presetOfProgram (program)];
        const auto form = numbering.nameFirstProgramName (program);
        EXPECT_EQ (form, record.name + " (" + record.bank + ")");
        // What a VST2 host keeps of it: the whole name and the space after it, readable on its own.
        EXPECT_TRUE (form.substring (0, 24).startsWith (record.name + " ")) << form;
    }
    const int bell = library.find ("JX Tones", "BELL 1");
    ASSERT_GE (bell, 0);
    EXPECT_EQ (numbering.nameFirstProgramName (numbering.programOfPreset (bell)), "BELL 1 (JX Tones)");
}

TEST_F (ProgramNumberingTest, MidiBanksOfTheFactoryBanks)
{
    const PresetLibrary library;
    const ProgramNumbering numbering (library, userBankNames());

    struct Case
    {
        int bank, program;
        const char* libraryBank; // nullptr: no preset
        int position;
    };
    const Case cases[] = {
        { 0, 0, "Velmor Factory", 0 },   { 0, 127, "Velmor Factory", 127 },
        { 1, 0, "Velmor Factory", 128 }, { 1, 39, "Velmor Factory", 167 },
        { 1, 40, nullptr, 0 },           { 1, 127, nullptr, 0 },
        { 2, 0, "JX Tones", 0 },         { 3, 5, "JX Tones", 133 },
        { 4, 111, "JX Tones", 367 },     { 4, 112, nullptr, 0 },
        { 5, 0, "Juno Tones", 0 },       { 6, 55, "Juno Tones", 183 },
        { 6, 56, nullptr, 0 },           { 7, 0, nullptr, 0 },
        { 16383, 127, nullptr, 0 },      { 16384, 0, nullptr, 0 },
        { -1, 0, nullptr, 0 },           { 0, 128, nullptr, 0 },
        { 0, -1, nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bank) + ":" + juce::String (c.program));
        const int expected = c.libraryBank != nullptr ? nthOfBank (library, c.libraryBank, c.position) : -1;
        if (c.libraryBank != nullptr)
        {
            ASSERT_GE (expected, 0);
        }
        EXPECT_EQ (numbering.presetOfMidiProgram (c.bank, c.program), expected);
    }
}

TEST_F (ProgramNumberingTest, UserBanksFollowTheFactoryBanksEachFromANewBankAndAtLeastOne)
{
    // Browser order (sorted ignoring case): Alpha (2 presets), empty (none), JX Tones (a user bank with a
    // factory bank's name, 1), Zeta (130, two MIDI banks).
    writeUserPreset (folder, "Alpha", "One");
    writeUserPreset (folder, "Alpha", "Two");
    ASSERT_TRUE (folder.getChildFile ("Banks").getChildFile ("empty").createDirectory().wasOk());
    writeUserPreset (folder, "JX Tones", "Mine");
    for (int i = 0; i < 130; ++i)
        writeUserPreset (folder, "Zeta", "Z" + juce::String (i).paddedLeft ('0', 3));

    const PresetLibrary library;
    const ProgramNumbering numbering (library, userBankNames());
    EXPECT_EQ (numbering.numPrograms(), 720); // user presets are no host programs
    EXPECT_EQ (numbering.programOfPreset (library.find ("Alpha", "One")), -1);

    std::vector<std::pair<juce::String, int>> firstBanks;
    for (const auto& bank : numbering.midiBanks())
        firstBanks.emplace_back ((bank.factory ? "factory " : "user ") + bank.name, bank.firstMidiBank);
    const std::vector<std::pair<juce::String, int>> expectedBanks = {
        { "factory Velmor Factory", 0 },
        { "factory JX Tones", 2 },
        { "factory Juno Tones", 5 },
        { "user Alpha", 7 },
        { "user empty", 8 },
        { "user JX Tones", 9 },
        { "user Zeta", 10 },
    };
    EXPECT_EQ (firstBanks, expectedBanks);

    struct Case
    {
        int bank, program;
        const char* libraryBank;
        int position;
        bool factory;
    };
    const Case cases[] = {
        { 7, 0, "Alpha", 0, false },  { 7, 1, "Alpha", 1, false },    { 7, 2, nullptr, 0, false },
        { 8, 0, nullptr, 0, false },  { 9, 0, "JX Tones", 0, false }, { 2, 0, "JX Tones", 0, true },
        { 10, 0, "Zeta", 0, false },  { 11, 1, "Zeta", 129, false },  { 11, 2, nullptr, 0, false },
        { 12, 0, nullptr, 0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.bank) + ":" + juce::String (c.program));
        const int expected = c.libraryBank != nullptr ? nthOfBank (library, c.libraryBank, c.position, c.factory) : -1;
        if (c.libraryBank != nullptr)
        {
            ASSERT_GE (expected, 0);
        }
        EXPECT_EQ (numbering.presetOfMidiProgram (c.bank, c.program), expected);
    }
    EXPECT_EQ (library[numbering.presetOfMidiProgram (11, 1)].name, "Z129");
}
