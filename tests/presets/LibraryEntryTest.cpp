// Names of any kind become entries of the library folder they are meant for, and nowhere else.
#include "FactoryTable.h"
#include "PresetLibrary.h"
#include "SyxDumps.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

// Each case lists a raw name, its POSIX result (second argument false) and its Windows result
// (true). Both rules drop separators and control characters ("a/b\\c" gives "abc") and turn an
// empty or dots-only result into "Untitled", while a tilde stays literal. Windows rules also trim
// trailing dots and spaces, drop ':', '?' and '*', and add '_' to a reserved device name in any
// case, before its extension ("Nul.txt" gives "Nul_.txt"). "COM10" and "CONSOLE" are not reserved.
TEST (FileSystemName, Table)
{
    struct Case
    {
        juce::String name, posix, windows;
    };
    const Case cases[] = {
        { "My Lead", "My Lead", "My Lead" },
        { "~", "~", "~" },
        { "~nosuchuser9", "~nosuchuser9", "~nosuchuser9" },
        { "a/b\\c", "abc", "abc" },
        { "/etc/passwd", "etcpasswd", "etcpasswd" },
        { "C:\\x", "C:x", "Cx" },
        { ".", "Untitled", "Untitled" },
        { "..", "Untitled", "Untitled" },
        { "../..", "Untitled", "Untitled" },
        { "..x", "..x", "..x" },
        { "", "Untitled", "Untitled" },
        { "Tab\tNew\nLine", "TabNewLine", "TabNewLine" },
        { "Lead. ", "Lead. ", "Lead" },
        { "Pad...", "Pad...", "Pad" },
        { ". .", ". .", "Untitled" },
        { "CON", "CON", "CON_" },
        { "con", "con", "con_" },
        { "Nul.txt", "Nul.txt", "Nul_.txt" },
        { "COM1", "COM1", "COM1_" },
        { "lpt9", "lpt9", "lpt9_" },
        { "AUX ", "AUX ", "AUX_" },
        { "COM10", "COM10", "COM10" },
        { "CONSOLE", "CONSOLE", "CONSOLE" },
        { "PRN Lead", "PRN Lead", "PRN Lead" },
        { "a?b*c", "a?b*c", "abc" },
    };
    for (const auto& c : cases)
    {
        // The input is quoted so that a failure on an empty or whitespace name stays readable.
        EXPECT_EQ (fileSystemName (c.name, false), c.posix) << "'" << c.name << "'";
        EXPECT_EQ (fileSystemName (c.name, true), c.windows) << "'" << c.name << "'";
    }
}

// The home folder and the working folder point at empty folders of their own while a test runs, so a
// name that escaped the library would leave a trace there.
class LibraryEntryTest : public TempLibraryTest
{
protected:
    // The old HOME and working folder are saved before being replaced, so TearDown can restore
    // them. Dumps get a folder of their own, outside home, working and library, so writing them is
    // not an escape. A failed ASSERT here ends the test before anything is saved.
    void SetUp() override
    {
        TempLibraryTest::SetUp();
        previousHome = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        previousWorking = juce::File::getCurrentWorkingDirectory();
        home = uniqueTempFolder ("velmor-home-");
        working = uniqueTempFolder ("velmor-working-");
        dumps = uniqueTempFolder ("velmor-dumps-");
        ASSERT_TRUE (home.createDirectory().wasOk() && working.createDirectory().wasOk()
                     && dumps.createDirectory().wasOk());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ASSERT_TRUE (working.setAsCurrentWorkingDirectory());
    }

    void TearDown() override
    {
        // The working folder is left before it is deleted, and the base fixture is torn down last,
        // mirroring SetUp.
        previousWorking.setAsCurrentWorkingDirectory();
        setenv ("HOME", previousHome.toRawUTF8(), 1);
        for (auto* f : { &home, &working, &dumps })
            f->deleteRecursively();
        TempLibraryTest::TearDown();
    }

    juce::File dump (const juce::String& fileName, const Bytes& bytes)
    {
        // The dump's name also goes through libraryEntry, so "~.syx" becomes a plain file in the
        // dumps folder.
        const auto file = libraryEntry (dumps, fileName);
        EXPECT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        return file;
    }

    void expectNothingEscaped()
    {
        // Zero entries means no save resolved a name such as "~" or ".." against the home or
        // working folder.
        EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (working.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        // Only bank folders below "Banks", only preset files below them.
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
        {
            const auto parent = entry.getParentDirectory();
            // Every entry must be the banks folder, a folder directly in it, or a file one level
            // deeper. Anything else, at any depth, fails and reports its path.
            const bool bank = entry.isDirectory() && parent == banksFolder();
            const bool preset = entry.existsAsFile() && parent.getParentDirectory() == banksFolder();
            EXPECT_TRUE (entry == banksFolder() || bank || preset) << entry.getFullPathName();
        }
    }

    juce::String previousHome;
    juce::File previousWorking, home, working, dumps;
};

TEST_F (LibraryEntryTest, HostileNamesStayInTheirBankAndKeepTheirText)
{
    PresetLibrary library;
    const auto values = parameterDefaults();
    // Each name serves as both bank and preset name: tilde forms, parent steps, an absolute path,
    // a control character and a reserved Windows name.
    const juce::String names[] = { "~", "~nosuchuser9", "~TONE", "..", "../../x", "/tmp/abs", "Tab\tName", "CON" };
    for (const auto& name : names)
    {
        const auto file = library.savePreset (name, name, "Lead", values.data());
        ASSERT_NE (file, juce::File()) << name;
        // The grandparent check shows that "../../x" and "/tmp/abs" stayed one bank below the
        // banks folder. find succeeds with the sanitised text, and createBank on a bank the save
        // already made still returns true.
        EXPECT_EQ (file.getParentDirectory().getParentDirectory(), banksFolder()) << name;
        EXPECT_GE (library.find (sanitiseName (name), sanitiseName (name)), 0) << name;
        EXPECT_TRUE (library.createBank (name)) << name;
    }
    EXPECT_TRUE (libraryEntry (bankFolder ("~TONE"), "~TONE", ".velmor").existsAsFile());
    expectNothingEscaped();
}

TEST_F (LibraryEntryTest, DumpsWithHostileNamesImportIntoTheLibrary)
{
    const auto two = [] (const std::string& a, const std::string& b) {
        return concat ({ fullToneMessage (toneBytes (a)), fullToneMessage (toneBytes (b)) });
    };

    PresetLibrary library;
    juce::String bank;
    // Starts at -1 so the check below shows that importSyxFile wrote it.
    int failed = -1;
    // The bank takes the dump's file name without its extension, so "~.syx" imports into "~". The
    // return value counts the imported tones.
    EXPECT_EQ (library.importSyxFile (dump ("~.syx", two ("ONE", "TWO")), &bank, nullptr, &failed), 2);
    EXPECT_EQ (bank, "~");
    EXPECT_EQ (failed, 0);
    EXPECT_GE (library.find ("~", "ONE"), 0);
    EXPECT_GE (library.find ("~", "TWO"), 0);

    EXPECT_EQ (library.importSyxFile (dump ("~nosuchuser9.syx", two ("ONE", "TWO")), &bank), 2);
    EXPECT_EQ (bank, "~nosuchuser9");
    EXPECT_GE (library.find ("~nosuchuser9", "TWO"), 0);

    // Here the hostile name comes from the tone data itself, and "~TONE" still lands as a preset
    // in bank "Plain".
    EXPECT_EQ (library.importSyxFile (dump ("Plain.syx", two ("~TONE", "OK")), &bank), 2);
    EXPECT_GE (library.find ("Plain", "~TONE"), 0);
    EXPECT_GE (library.find ("Plain", "OK"), 0);

    expectNothingEscaped();
}
