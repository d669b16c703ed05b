/*
 * Tests importing a System Exclusive dump file into the preset library. The import writes each
 * tone it finds as a preset file and reports three things: the number written, the bank and the
 * index of the first new preset. Each test gets an empty library folder from the fixture and a
 * second temporary folder for its dump files. writeDump puts bytes into that folder, and
 * presetNamesIn lists a bank's names sorted for comparison. A single tone goes to "SYX Imports"
 * and is overwritten on reimport, while several tones go to a bank named after the file and take
 * numbered names on clashes.
 */
#include "PresetLibrary.h"
#include "SyxDumps.h"
#include "SyxImportStatus.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace
{
// Creates the dump folder on first use, since the fixture only picks its path. It overwrites any
// earlier file of the same name, which NothingFoundChangesNothing relies on when it reuses
// "Empty.syx".
juce::File writeDump (const juce::File& dir, const juce::String& fileName, const Bytes& bytes)
{
    dir.createDirectory();
    const auto file = dir.getChildFile (fileName);
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// Takes every index that filter gives for the bank with no other criteria and sorts the names
// case-sensitively (sort (false)), so the expectations do not depend on the library's own order.
juce::StringArray presetNamesIn (const PresetLibrary& library, const juce::String& bank)
{
    juce::StringArray names;
    for (int index : library.filter (bank, "", ""))
        names.add (library[index].name);
    names.sort (false);
    return names;
}
} // namespace

// Keeps dumps apart from the library folder, so a test can check that the library folder itself
// stays untouched.
class SyxImportTest : public TempLibraryTest
{
protected:
    void SetUp() override
    {
        TempLibraryTest::SetUp();
        dumps = uniqueTempFolder ("velmor-dumps-");
    }

    // Removes the dumps before the base class deletes the library folder and restores the
    // environment variable.
    void TearDown() override
    {
        dumps.deleteRecursively();
        TempLibraryTest::TearDown();
    }

    juce::File dumps;
};

TEST_F (SyxImportTest, SingleToneGoesToSyxImportsAndOverwrites)
{
    auto tone = toneBytes ("BRASS 1   ");
    tone[41] = 127;
    const auto file = writeDump (dumps, "Anything.syx", fullToneMessage (tone));

    PresetLibrary library;
    juce::String bank;
    // Starts at -2 so that a value the import never wrote can be told apart from the -1 it writes
    // when nothing is written.
    int first = -2;
    EXPECT_EQ (library.importSyxFile (file, &bank, &first), 1);
    EXPECT_EQ (bank, "SYX Imports");
    // ASSERT, because the lines below index the library with first.
    ASSERT_EQ (first, library.find ("SYX Imports", "BRASS 1"));
    ASSERT_GE (first, 0);
    EXPECT_EQ (library[first].category, "Brass");
    // The file is named after the tone name with its trailing spaces gone, "BRASS 1", inside the
    // bank's folder under Banks.
    EXPECT_EQ (library[first].file, folder.getChildFile ("Banks/SYX Imports/BRASS 1.velmor"));

    // The file carries the converted values.
    float values[kNumParams] = {};
    ASSERT_TRUE (library.loadValues (library[first], values));
    // Expected values come from convertTone on the same bytes, so this checks the trip through the
    // preset file rather than the conversion itself.
    const auto converted = convertTone (tone.data());
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (values[i], converted.values[(size_t) i]) << kParams[i].id;

    // Again: the same file is overwritten, no copy appears.
    EXPECT_EQ (library.importSyxFile (file, &bank, &first), 1);
    // A single tone replaces its own file instead of taking a numbered name, so the bank still
    // holds one preset.
    EXPECT_EQ (presetNamesIn (library, "SYX Imports"), juce::StringArray ({ "BRASS 1" }));
}

TEST_F (SyxImportTest, SeveralTonesGoToABankNamedAfterTheFile)
{
    // Two tones share the name PIANO, and "A/B?" loses its / and ? to the name rules, giving "AB".
    const auto data = concat ({ fullToneMessage (toneBytes ("PIANO")), fullToneMessage (toneBytes ("PIANO")),
                                fullToneMessage (toneBytes ("A/B?")) });
    const auto file = writeDump (dumps, "MyDump.syx", data);

    PresetLibrary library;
    juce::String bank;
    int first = -2;
    EXPECT_EQ (library.importSyxFile (file, &bank, &first), 3);
    EXPECT_EQ (bank, "MyDump");
    EXPECT_EQ (first, library.find ("MyDump", "PIANO"));
    // The second PIANO takes the suffix " 2" because the first already holds the plain name.
    EXPECT_EQ (presetNamesIn (library, "MyDump"), juce::StringArray ({ "AB", "PIANO", "PIANO 2" }));
    EXPECT_EQ (library[library.find ("MyDump", "PIANO 2")].category, "Keys");

    // Importing again takes the next free numbers; the first preset is the first new one.
    EXPECT_EQ (library.importSyxFile (file, &bank, &first), 3);
    // In the second round the two PIANO tones become PIANO 3 and PIANO 4, and first points at
    // PIANO 3, not at the older PIANO.
    EXPECT_EQ (first, library.find ("MyDump", "PIANO 3"));
    EXPECT_EQ (presetNamesIn (library, "MyDump"),
               juce::StringArray ({ "AB", "AB 2", "PIANO", "PIANO 2", "PIANO 3", "PIANO 4" }));
}

TEST_F (SyxImportTest, BankNameIsMadeSafe)
{
    const auto data = concat ({ fullToneMessage (toneBytes ("ONE")), fullToneMessage (toneBytes ("TWO")) });

    PresetLibrary library;
    juce::String bank;
    EXPECT_EQ (library.importSyxFile (writeDump (dumps, "  Jx:Bank*.syx", data), &bank), 2);
    // The file's base name "  Jx:Bank*" loses its leading spaces and the characters : and *,
    // giving "JxBank".
    EXPECT_EQ (bank, "JxBank");

    // A file named "..syx" would otherwise give the bank "." (the banks folder itself).
    EXPECT_EQ (library.importSyxFile (writeDump (dumps, "..syx", data), &bank), 2);
    EXPECT_EQ (bank, "Untitled");
    // The presets land in the Untitled bank folder, and none lands directly in Banks.
    EXPECT_TRUE (folder.getChildFile ("Banks/Untitled/ONE.velmor").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Banks/ONE.velmor").exists());
}

TEST_F (SyxImportTest, TonesThatCannotBeWrittenAreNotCounted)
{
    const auto data = concat ({ fullToneMessage (toneBytes ("ONE")), fullToneMessage (toneBytes ("TWO")) });
    PresetLibrary library;
    juce::String bank;
    // Both start at values the import must overwrite: first becomes -1 when nothing is written and
    // failed becomes the count of tones not written.
    int first = -2, failed = -1;

    // A file standing where the bank folder should go: nothing can be written.
    folder.getChildFile ("Banks").createDirectory();
    ASSERT_TRUE (folder.getChildFile ("Banks/Blocked").replaceWithText ("x"));
    EXPECT_EQ (library.importSyxFile (writeDump (dumps, "Blocked.syx", data), &bank, &first, &failed), 0);
    EXPECT_EQ (failed, 2);
    EXPECT_EQ (first, -1);
    // The bank is still reported even though no tone could be written.
    EXPECT_EQ (bank, "Blocked");

    // A folder that is not empty standing where a single tone's file should go.
    ASSERT_TRUE (folder.getChildFile ("Banks/SYX Imports/ONE.velmor").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Banks/SYX Imports/ONE.velmor/inside").replaceWithText ("x"));
    const auto single = writeDump (dumps, "One.syx", fullToneMessage (toneBytes ("ONE")));
    EXPECT_EQ (library.importSyxFile (single, &bank, &first, &failed), 0);
    EXPECT_EQ (failed, 1);
    EXPECT_EQ (first, -1);
    // A tone whose file could not be written adds no record.
    EXPECT_EQ (library.find ("SYX Imports", "ONE"), -1);
}

TEST (SyxImportStatus, Table)
{
    // Each case is (written, failed, expected text). The bank is named only when something was
    // written or failed, and when both counts are non-zero the failure part follows a semicolon.
    const std::tuple<int, int, const char*> cases[] = {
        { 0, 0, "No JX-8P / Super JX tone data found in the file." },
        { 2, 0, "Imported 2 tone(s) into \"Bank\"" },
        { 0, 2, "Could not write 2 tone(s) into \"Bank\"" },
        { 1, 1, "Imported 1 tone(s) into \"Bank\"; could not write 1" },
    };
    for (const auto& [written, failed, text] : cases)
        EXPECT_EQ (syxImportStatus (written, failed, "Bank"), juce::String (text));
}

TEST_F (SyxImportTest, NothingFoundChangesNothing)
{
    PresetLibrary library;
    juce::String bank = "unchanged";
    int first = -2;

    // Three inputs hold no tone: an empty file, bytes with no message, and a full-tone message
    // whose format byte is 0x22 instead of the helper's 0x21.
    const Bytes noTones[] = { Bytes {}, Bytes { 0x01, 0x02, 0x03 }, fullToneMessage (toneBytes ("X"), 0x22) };
    for (const auto& data : noTones)
    {
        EXPECT_EQ (library.importSyxFile (writeDump (dumps, "Empty.syx", data), &bank, &first), 0);
        EXPECT_EQ (first, -1);
    }
    // A missing file and a folder given as the dump also import nothing.
    EXPECT_EQ (library.importSyxFile (dumps.getChildFile ("Missing.syx"), &bank, &first), 0);
    EXPECT_EQ (library.importSyxFile (dumps, &bank, &first), 0); // a folder, not a file

    // bank is left as it was when nothing is found, unlike first, which is set to -1.
    EXPECT_EQ (bank, "unchanged");
    // Finding nothing creates no library folder and adds no presets: only the 720 factory ones
    // remain.
    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (library.size(), 720);
}
