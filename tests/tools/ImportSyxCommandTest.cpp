/*
 * Runs the tool's import-syx command on SysEx dump files written into the temporary library
 * folder, then checks the report it prints, its exit status and the banks it leaves in the
 * library. The fixture's dump helper writes the bytes under a "dumps" subfolder and returns the
 * full path to put on the command line. Status 0 means tones were imported. Status 1 means the
 * arguments were valid but no tone was found or none could be written. Status 2 means the command
 * was refused, and nothing is imported.
 */
#include "../presets/SyxDumps.h"
#include "../presets/TempLibrary.h"
#include "PresetLibrary.h"
#include "ToolRun.h"

class ImportSyxCommandTest : public TempLibraryTest
{
protected:
    // Creates the "dumps" folder before writing, because replaceWithData needs an existing parent.
    // Returns the full path as a std::string so it can go straight into runTool's argument list.
    std::string dump (const juce::String& fileName, const Bytes& bytes)
    {
        folder.getChildFile ("dumps").createDirectory();
        const auto file = libraryEntry (folder.getChildFile ("dumps"), fileName); // a leading "~" taken literally
        file.replaceWithData (bytes.data(), bytes.size());
        return file.getFullPathName().toStdString();
    }
};

TEST_F (ImportSyxCommandTest, ImportsAndReportsAsTheBrowserDoes)
{
    const auto single = dump ("One.syx", fullToneMessage (toneBytes ("BRASS 1")));
    const auto pair =
        dump ("Pair.syx", concat ({ fullToneMessage (toneBytes ("PIANO")), fullToneMessage (toneBytes ("PIANO")) }));
    // Two bytes that form no tone message, so this file adds no tones to a run's count.
    const auto empty = dump ("Empty.syx", Bytes { 0x01, 0x02 });

    auto result = runTool ({ "import-syx", single });
    EXPECT_EQ (result.status, 0) << result.err;
    // A one-tone file goes into the bank "SYX Imports", while the two-tone Pair.syx below gets a
    // bank named after its file.
    EXPECT_EQ (result.out, "Imported 1 tone(s) into \"SYX Imports\"\n");

    // Counts add up; the bank reported is that of the last file with tones.
    result = runTool ({ "import-syx", pair, empty });
    EXPECT_EQ (result.status, 0) << result.err;
    EXPECT_EQ (result.out, "Imported 2 tone(s) into \"Pair\"\n");

    PresetLibrary library;
    EXPECT_GE (library.find ("SYX Imports", "BRASS 1"), 0);
    EXPECT_GE (library.find ("Pair", "PIANO"), 0);
    // The second "PIANO" from the same dump is stored as "PIANO 2", so a repeated name in one bank
    // gets a numbered suffix instead of replacing the first tone.
    EXPECT_GE (library.find ("Pair", "PIANO 2"), 0);

    result = runTool ({ "import-syx", empty });
    // A file with no tones is not a usage error: the status is 1, not the 2 that refused arguments
    // get.
    EXPECT_EQ (result.status, 1);
    EXPECT_EQ (result.out, "No JX-8P / Super JX tone data found in the file.\n");
}

TEST_F (ImportSyxCommandTest, DumpNamedTildeLandsInTheLibrary)
{
    // The file is named on the command line relative to the working folder, as a shell passes it.
    const auto dumps = folder.getChildFile ("dumps");
    dump ("~.syx", concat ({ fullToneMessage (toneBytes ("ONE")), fullToneMessage (toneBytes ("TWO")) }));
    // The second argument makes "dumps" the working folder, so the relative "~.syx" resolves there
    // and is not taken as a home-folder path.
    const auto result = runTool ({ "import-syx", "~.syx" }, dumps);
    EXPECT_EQ (result.status, 0) << result.err;
    EXPECT_EQ (result.out, "Imported 2 tone(s) into \"~\"\n");
    // The bank folder is named "~" inside Banks, with no tilde expansion.
    EXPECT_TRUE (folder.getChildFile ("Banks").getChildFile ("~").isDirectory());

    PresetLibrary library;
    EXPECT_GE (library.find ("~", "TWO"), 0);
}

TEST_F (ImportSyxCommandTest, TonesThatCannotBeWrittenAreReported)
{
    const auto pair =
        dump ("Pair.syx", concat ({ fullToneMessage (toneBytes ("A")), fullToneMessage (toneBytes ("B")) }));
    folder.getChildFile ("Banks").createDirectory();
    // A plain file at Banks/Pair takes the place of the bank folder, so neither tone can be saved
    // and both count as failures.
    ASSERT_TRUE (folder.getChildFile ("Banks/Pair").replaceWithText ("in the way"));

    const auto result = runTool ({ "import-syx", pair });
    EXPECT_EQ (result.status, 1);
    EXPECT_EQ (result.out, "Could not write 2 tone(s) into \"Pair\"\n");
}

TEST_F (ImportSyxCommandTest, BadInput)
{
    const auto single = dump ("One.syx", fullToneMessage (toneBytes ("BRASS 1")));
    // Three refused forms: no dump file, an unknown option, and a missing file given after a valid
    // one.
    const std::vector<std::string> cases[] = {
        { "import-syx" },
        { "import-syx", "--force", single },
        { "import-syx", single, folder.getChildFile ("missing.syx").getFullPathName().toStdString() },
    };
    for (const auto& args : cases)
    {
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 2);
        EXPECT_TRUE (result.out.empty());
        EXPECT_NE (result.err.find ("velmor import-syx:"), std::string::npos) << result.err;
    }
    // Nothing was imported by the refused commands.
    EXPECT_FALSE (folder.getChildFile ("Banks").exists());
}
