/*
 * Tests the user side of the preset library. It covers name sanitising, folders taken from the
 * environment override, saving, scanning, deleting, creating banks, and the favourites list with
 * its migration of old keys. Each fixture test starts with an empty library folder from
 * TempLibraryTest, and a new PresetLibrary scans that folder when constructed. User presets come
 * after the 720 factory presets in index order, so user indices shift when presets are added,
 * while factory indices stay put. Favourites are kept as "bank/name" keys in Favourites.txt in the
 * library folder. Toggling a favourite rewrites that file, and construction reads it back and
 * migrates old keys.
 */
#include "FactoryTable.h"
#include "Favourites.h"
#include "PresetFile.h"
#include "PresetLibrary.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace
{
// Longer than the 48 characters sanitiseName keeps, so the cases below can check the cut.
const juce::String longName = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ01234567"; // 60 characters

// Defaults with three parameters changed, one of them negative, so a saved file differs from the
// defaults and a read-back can be compared value by value.
std::array<float, kNumParams> someValues()
{
    auto values = parameterDefaults();
    values[P::master] = 0.25f;
    values[P::poly] = 5.0f;
    values[P::d2_fine] = -12.5f;
    return values;
}

// Lists only user presets, as "bank/name", in library order, so the scan tests can check both
// membership and order.
juce::StringArray bankNamesOf (const PresetLibrary& library)
{
    juce::StringArray names;
    for (int i = 0; i < library.size(); ++i)
        if (! library[i].isFactory)
            names.add (library[i].bank + "/" + library[i].name);
    return names;
}

// The keys a favourites file holds, read as the library reads the file.
juce::StringArray readFavourites (const juce::File& file)
{
    juce::StringArray keys;
    readFavouriteKeys (file.loadFileAsString(), keys);
    return keys;
}
} // namespace

TEST (SanitiseName, Table)
{
    const std::pair<juce::String, juce::String> cases[] = {
        { "  Big / Lead?  ", "Big  Lead" },
        { "My Lead", "My Lead" },
        { "???", "Untitled" },
        { "", "Untitled" },
        { " \t ", "Untitled" },
        { "\\/:*?\"<>|", "Untitled" },
        { "a\\b/c:d*e?f\"g<h>i|j", "abcdefghij" },
        { "BELL/DING", "BELLDING" },
        { "/ x", " x" }, // no second trimming
        { longName, longName.substring (0, 48) },
        { "  " + longName, longName.substring (0, 48) },
        { "E/PIANO  A", "EPIANO  A" },
        { ".", "Untitled" }, // dot names would address the folder or its parent
        { "..", "Untitled" },
        { " ../ ", "Untitled" },
        { juce::String::repeatedString (".", 48) + "x", "Untitled" },
        { "..x", "..x" },
        { "v1.2", "v1.2" },
        { juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x99\xaa"), juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x99\xaa") },
        { "Big\nLead\x01\x7f", "BigLead" }, // control characters go, like the nine above
        { juce::String::fromUTF8 ("A\xc2\x85"
                                  "B"),
          "AB" },
        { " \x01 Lead", " Lead" },
        { ".\t.", "Untitled" },
        { "~", "~" }, // the rest stays visible: paths are built literally
        { "~TONE", "~TONE" },
    };
    // The cut to 48 characters comes before the dot check: 48 dots and an x are cut to 48 dots,
    // which gives Untitled. An empty result or one made only of dots becomes Untitled, so ".\t."
    // loses its tab and becomes Untitled too.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (sanitiseName (text), expected) << "'" << text << "'";
}

using UserLibraryTest = TempLibraryTest;

// The fixture sets the override but never creates the folder, so there are no user banks yet.
TEST_F (UserLibraryTest, FoldersFollowTheOverride)
{
    EXPECT_EQ (libraryFolder(), folder);
    EXPECT_EQ (banksFolder(), folder.getChildFile ("Banks"));
    EXPECT_TRUE (userBankNames().isEmpty());
}

TEST_F (UserLibraryTest, SavePresetWritesTheFileAndRescans)
{
    PresetLibrary library;
    const auto values = someValues();
    const auto file = library.savePreset ("My Bank", "My Lead", "Lead", values.data());

    // The path is Banks/<bank>/<name>.velmor under the library folder taken from the override.
    EXPECT_EQ (file, folder.getChildFile ("Banks/My Bank/My Lead.velmor"));
    ASSERT_TRUE (file.existsAsFile());

    // Parsed directly with the framework's parser to check the layout: the root tag and its name,
    // category and version attributes, then one child per parameter, from master first to warmth
    // last.
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VelmorPreset");
    EXPECT_EQ (xml->getStringAttribute ("name"), "My Lead");
    EXPECT_EQ (xml->getStringAttribute ("category"), "Lead");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.0");
    ASSERT_EQ (xml->getNumChildElements(), kNumParams);
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("id"), "master");
    EXPECT_EQ (xml->getChildElement (kNumParams - 1)->getStringAttribute ("id"), "warmth");

    const int index = library.find ("My Bank", "My Lead");
    ASSERT_EQ (index, 720); // after the factory presets
    const auto& record = library[index];
    EXPECT_FALSE (record.isFactory);
    EXPECT_EQ (record.category, "Lead");
    EXPECT_EQ (record.file, file);

    float read[kNumParams] = {};
    // loadValues reads the record's file, so equal values show the file holds exactly what was
    // saved.
    ASSERT_TRUE (library.loadValues (record, read));
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (read[i], values[(size_t) i]) << kParams[i].id;
}

TEST_F (UserLibraryTest, SavePresetSanitisesAndOverwrites)
{
    PresetLibrary library;
    auto values = someValues();
    // " A/B " and "Big/Lead?" sanitise to "AB" and "BigLead", so the second save targets the same
    // file. It overwrites that file and leaves one record whose category is now Bass.
    const auto first = library.savePreset (" A/B ", "Big/Lead?", "Pad", values.data());
    values[P::master] = 0.75f;
    const auto second = library.savePreset ("AB", "BigLead", "Bass", values.data());

    EXPECT_EQ (first, second);
    EXPECT_EQ (first, folder.getChildFile ("Banks/AB/BigLead.velmor"));
    EXPECT_EQ (bankNamesOf (library), juce::StringArray ({ "AB/BigLead" }));
    EXPECT_EQ (library[library.find ("AB", "BigLead")].category, "Bass");

    float read[kNumParams] = {};
    ASSERT_TRUE (library.loadValues (library[library.find ("AB", "BigLead")], read));
    // The file holds the second save's master value, not the first.
    EXPECT_EQ (read[P::master], 0.75f);

    // A bank name of dots stays inside the banks folder.
    const auto dots = library.savePreset ("..", "Escape", "Pad", values.data());
    // The bank name ".." sanitises to Untitled, so the file lands in Banks/Untitled.
    EXPECT_EQ (dots, folder.getChildFile ("Banks/Untitled/Escape.velmor"));
    EXPECT_FALSE (folder.getChildFile ("Escape.velmor").exists());
}

TEST_F (UserLibraryTest, ScanOrdersBanksAndFilesIgnoringCase)
{
    const auto banks = folder.getChildFile ("Banks");
    const auto values = someValues();
    for (const char* bank : { "gamma", "beta", "Alpha" })
    {
        const auto bankFolder = banks.getChildFile (bank);
        ASSERT_TRUE (bankFolder.createDirectory().wasOk());
        for (const char* name : { "b", "A", "c" })
            ASSERT_TRUE (writeXmlFile (*makePresetXml (name, "Keys", values.data()),
                                       bankFolder.getChildFile (juce::String (name) + ".velmor")));
    }
    // Letters fold to upper case: "_" (after "Z") sorts after every letter. Hidden folders count.
    for (const char* empty : { "beta_2", "betaB", ".Hidden" })
        ASSERT_TRUE (banks.getChildFile (empty).createDirectory().wasOk());

    PresetLibrary library;
    // userBankNames lists every folder in Banks, hidden and empty ones included, ordered with case
    // ignored.
    EXPECT_EQ (userBankNames(), juce::StringArray ({ ".Hidden", "Alpha", "beta", "betaB", "beta_2", "gamma" }));
    // The four built-in banks always come first, in a fixed order, followed by the user banks.
    EXPECT_EQ (library.bankNames(),
               juce::StringArray ({ "Favourites", "Velmor Factory", "JX Tones", "Juno Tones", ".Hidden", "Alpha",
                                    "beta", "betaB", "beta_2", "gamma" }));
    // Only banks holding files give presets, and files within a bank sort with case ignored: A, b,
    // c.
    EXPECT_EQ (bankNamesOf (library),
               juce::StringArray (
                   { "Alpha/A", "Alpha/b", "Alpha/c", "beta/A", "beta/b", "beta/c", "gamma/A", "gamma/b", "gamma/c" }));
    EXPECT_EQ (library.filter ("beta", "", ""),
               (std::vector<int> { 723, 724, 725 })); // after the 720 factory presets and Alpha
}

TEST_F (UserLibraryTest, ScanReadsNameAndCategoryAttributes)
{
    const auto bank = folder.getChildFile ("Banks/Mine");
    const auto values = someValues();

    ASSERT_TRUE (bank.createDirectory().wasOk());
    ASSERT_TRUE (
        writeXmlFile (*makePresetXml ("Shown Name", "Strings", values.data()), bank.getChildFile ("file-name.velmor")));
    // Files are picked by the .velmor extension with case ignored, so .txt and .velmor.bak files
    // are skipped. A file that is not XML, or that lacks the attributes, still gives a record.
    writeText (bank.getChildFile ("Plain.velmor"), "this is not XML");
    writeText (bank.getChildFile ("NoAttributes.VELMOR"), "<Whatever/>");
    writeText (bank.getChildFile ("Ignored.txt"), "<VelmorPreset name=\"Ignored\"/>");
    writeText (bank.getChildFile ("Ignored.velmor.bak"), "<VelmorPreset name=\"Ignored\"/>");

    PresetLibrary library;
    // The record name is the name attribute when there is one, otherwise the file's base name.
    // Order follows the file names with case ignored: file-name, NoAttributes, Plain.
    ASSERT_EQ (bankNamesOf (library), juce::StringArray ({ "Mine/Shown Name", "Mine/NoAttributes", "Mine/Plain" }));

    const auto& plain = library[library.find ("Mine", "Plain")];
    EXPECT_EQ (plain.category, "Poly");
    // Such a record gets the category Poly, and its values stay all zero.
    EXPECT_EQ (plain.values, (std::array<float, kNumParams> {}));
    EXPECT_EQ (library[library.find ("Mine", "Shown Name")].category, "Strings");
    EXPECT_EQ (library[library.find ("Mine", "NoAttributes")].category, "Poly");

    // Loading fails for text that is no XML and for a document of another kind.
    float read[kNumParams];
    // Filled with -1, so the check at the end shows a failed load leaves the array untouched.
    std::fill (std::begin (read), std::end (read), -1.0f);
    EXPECT_FALSE (library.loadValues (plain, read));
    EXPECT_FALSE (library.loadValues (library[library.find ("Mine", "NoAttributes")], read));
    EXPECT_EQ (read[P::master], -1.0f);

    // A file that disappeared since the scan cannot be loaded either.
    bank.getChildFile ("file-name.velmor").deleteFile();
    EXPECT_FALSE (library.loadValues (library[library.find ("Mine", "Shown Name")], read));
}

TEST_F (UserLibraryTest, UserIndicesShiftButFactoryIndicesStay)
{
    PresetLibrary library;
    const auto values = someValues();
    // Remembered before any save, to show that adding user presets never moves factory indices.
    const int brassSet = library.find ("Juno Tones", "106 A11 Brass Set 1");
    library.savePreset ("Zebra", "Z", "Pad", values.data());
    EXPECT_EQ (library.find ("Zebra", "Z"), 720);

    library.savePreset ("Aardvark", "A", "Pad", values.data());
    // User presets sort by bank, so Aardvark goes in front of Zebra and pushes it to 721.
    EXPECT_EQ (library.find ("Aardvark", "A"), 720);
    EXPECT_EQ (library.find ("Zebra", "Z"), 721);
    EXPECT_EQ (library.find ("Velmor Factory", "Dance Bass"), 0);
    EXPECT_EQ (library.find ("Juno Tones", "106 A11 Brass Set 1"), brassSet);
}

TEST_F (UserLibraryTest, DeletePreset)
{
    PresetLibrary library;
    const auto values = someValues();
    const auto file = library.savePreset ("Bank", "Gone", "Pad", values.data());
    library.savePreset ("Bank", "Kept", "Pad", values.data());

    library.toggleFavourite (library[library.find ("Bank", "Gone")]);
    library.toggleFavourite (library[0]);
    // Keys are kept in the order they were toggled on.
    ASSERT_EQ (library.favouriteKeys(), juce::StringArray ({ "Bank/Gone", "Velmor Factory/Dance Bass" }));

    // Factory presets cannot be deleted; nothing changes.
    EXPECT_FALSE (library.deletePreset (library[0]));
    // The 720 factory presets plus the two saved ones.
    EXPECT_EQ (library.size(), 722);
    EXPECT_TRUE (library.isFavourite (library[0]));

    EXPECT_TRUE (library.deletePreset (library[library.find ("Bank", "Gone")]));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (library.find ("Bank", "Gone"), -1);
    EXPECT_EQ (library.size(), 721);
    // Deleting a preset also drops its favourite key and rewrites Favourites.txt with what
    // remains.
    EXPECT_EQ (library.favouriteKeys(), juce::StringArray ({ "Velmor Factory/Dance Bass" }));
    EXPECT_EQ (folder.getChildFile ("Favourites.txt").loadFileAsString(), "Velmor Factory/Dance Bass");

    // A record whose file is already gone: false, nothing changes.
    PresetRecord stale;
    stale.bank = "Bank";
    stale.name = "Gone";
    stale.file = file;
    EXPECT_FALSE (library.deletePreset (stale));
    EXPECT_EQ (library.size(), 721);
}

TEST_F (UserLibraryTest, CreateBank)
{
    PresetLibrary library;
    EXPECT_TRUE (library.createBank ("My Bank"));
    // Creating a bank that already exists still succeeds.
    EXPECT_TRUE (library.createBank ("My Bank"));
    // The name is sanitised, so "New:Bank" becomes NewBank.
    EXPECT_TRUE (library.createBank ("New:Bank"));
    EXPECT_EQ (library.bankNames(),
               juce::StringArray ({ "Favourites", "Velmor Factory", "JX Tones", "Juno Tones", "My Bank", "NewBank" }));
    // Creating banks adds no presets.
    EXPECT_EQ (library.size(), 720);

    // A file standing where the bank folder should go.
    writeText (folder.getChildFile ("Banks/Blocked"), "x");
    EXPECT_FALSE (library.createBank ("Blocked"));
}

TEST_F (UserLibraryTest, SaveThatCannotWriteReturnsNoFile)
{
    PresetLibrary library;
    const auto values = someValues();

    // A file standing where the bank folder should go, then a folder that is not empty where the preset
    // file should go.
    writeText (folder.getChildFile ("Banks/Blocked"), "x");
    // A failed save returns a default juce::File and adds no record.
    EXPECT_EQ (library.savePreset ("Blocked", "Lead", "Lead", values.data()), juce::File());
    writeText (folder.getChildFile ("Banks/Open/Lead.velmor/inside"), "x");
    EXPECT_EQ (library.savePreset ("Open", "Lead", "Lead", values.data()), juce::File());

    EXPECT_EQ (library.find ("Blocked", "Lead"), -1);
    EXPECT_EQ (library.size(), 720);
}

TEST (FavouriteMigration, Table)
{
    // Each case is a key before and after migrateFavouriteKeys. Old bank names become the current
    // factory bank, and a few exact preset names are renamed. Matching is case-sensitive and by
    // whole name.
    const std::pair<const char*, const char*> cases[] = {
        { "VELMOR Factory/Spacesynth Lead", "Velmor Factory/Dance Lead" },
        { "Extra Bank 2/Laser Bass", "Velmor Factory/Hit Bass" },
        { "Extra Bank 1/Synthwave Pad", "Velmor Factory/Neon Pad" },
        { "Extra Bank 1/Retrowave Italo Disco Keys", "Velmor Factory/Retro Italo Keys" },
        { "VELMOR Factory/Spacesynth Bass III", "Velmor Factory/Laser Dance Bass III" },
        { "VELMOR Factory/spacesynth Lead", "Velmor Factory/spacesynth Lead" }, // replacements are case-sensitive
        { "VELMOR Factory/Laser Bass 2", "Velmor Factory/Laser Bass 2" },       // only the exact name
        { "VELMOR Factory", "Velmor Factory/" },                                // no slash: empty name
        { "Velmor Factory/Bass Battle Cry", "Velmor Factory/Battle Bass" },
        { "Velmor Factory/Dance Bass III", "Velmor Factory/Laser Dance Bass III" },
        { "JX Tones/BELL/DING", "JX Tones/BELL/DING" },
        { "Velmor Factory/Spacesynth Lead", "Velmor Factory/Spacesynth Lead" },
        { "velmor factory/Bass Battle Cry", "velmor factory/Bass Battle Cry" },
    };
    for (const auto& [before, after] : cases)
    {
        juce::StringArray keys { before };
        const bool changed = migrateFavouriteKeys (keys);
        EXPECT_EQ (keys[0], after) << before;
        // A key starting with the old factory bank name counts as changed even where only the bank
        // part is rewritten. Every other key counts as changed only if its text differs.
        EXPECT_EQ (changed, juce::String (before) != after || juce::String (before).startsWith ("VELMOR Factory"))
            << before;
    }
}

TEST_F (UserLibraryTest, FavouritesFileIsReadAndMigrated)
{
    const auto file = folder.getChildFile ("Favourites.txt");
    // Blank and whitespace-only lines are dropped across mixed line ends, and a key keeps its own
    // edge spaces (" Padded/Key ").
    writeText (
        file,
        "VELMOR Factory/Spacesynth Lead\n\r\n   \rJX Tones/BELL/DING\r\n Padded/Key \r\nExtra Bank 2/Laser Bass\r\n");

    PresetLibrary library;
    EXPECT_EQ (library.favouriteKeys(),
               juce::StringArray (
                   { "Velmor Factory/Dance Lead", "JX Tones/BELL/DING", " Padded/Key ", "Velmor Factory/Hit Bass" }));
    EXPECT_TRUE (library.isFavourite (library[library.find ("JX Tones", "BELL/DING")]));
    EXPECT_TRUE (library.isFavourite (library[library.find ("Velmor Factory", "Hit Bass")]));
    // library[0] is not among the keys, so it is not a favourite.
    EXPECT_FALSE (library.isFavourite (library[0]));

    // Migrated at once and written back in the file's own format.
    EXPECT_EQ (file.loadFileAsString(),
               "Velmor Factory/Dance Lead\r\nJX Tones/BELL/DING\r\n Padded/Key \r\nVelmor Factory/Hit Bass");
}

TEST_F (UserLibraryTest, FavouritesFileWithoutOldKeysIsNotRewritten)
{
    const auto file = folder.getChildFile ("Favourites.txt");
    writeText (file, "JX Tones/BELL/DING\n");
    PresetLibrary library;
    EXPECT_EQ (library.favouriteKeys(), juce::StringArray ({ "JX Tones/BELL/DING" }));
    // With nothing to migrate the file keeps its exact bytes, the final \n included.
    EXPECT_EQ (file.loadFileAsString(), "JX Tones/BELL/DING\n");
}

TEST_F (UserLibraryTest, ToggleFavourite)
{
    const auto file = folder.getChildFile ("Favourites.txt");
    writeText (file, "Velmor Factory/Dance Bass\r\nJX Tones/BELL/DING\r\nVelmor Factory/Dance Bass");

    PresetLibrary library;
    const int bell = library.find ("JX Tones", "BELL/DING");
    library.toggleFavourite (library[0]); // present (twice): every copy goes
    EXPECT_FALSE (library.isFavourite (library[0]));
    // Removing a key rewrites the file with the keys that remain.
    EXPECT_EQ (file.loadFileAsString(), "JX Tones/BELL/DING");

    library.toggleFavourite (library[0]);
    EXPECT_TRUE (library.isFavourite (library[0]));
    // Toggling a key on appends it at the end.
    EXPECT_EQ (file.loadFileAsString(), "JX Tones/BELL/DING\r\nVelmor Factory/Dance Bass");

    library.toggleFavourite (library[bell]);
    library.toggleFavourite (library[bell]);
    // Toggling bell off and on moves it behind Dance Bass.
    EXPECT_EQ (file.loadFileAsString(), "Velmor Factory/Dance Bass\r\nJX Tones/BELL/DING");
    // The Favourites bank lists records in the order of the keys.
    EXPECT_EQ (library.filter ("Favourites", "", ""), (std::vector<int> { 0, bell }));

    // The list survives a rescan, from the file.
    library.rescan();
    EXPECT_EQ (library.favouriteKeys(), juce::StringArray ({ "Velmor Factory/Dance Bass", "JX Tones/BELL/DING" }));

    library.toggleFavourite (library[0]);
    library.toggleFavourite (library[bell]);
    EXPECT_TRUE (file.existsAsFile());
    // An empty list leaves an empty file rather than removing it.
    EXPECT_EQ (file.getSize(), 0);
}

TEST_F (UserLibraryTest, FavouritesWrittenWithoutByteOrderMark)
{
    PresetLibrary library;
    // Neither folder nor file exists yet: the first toggle creates both.
    EXPECT_FALSE (folder.exists());
    library.toggleFavourite (library[library.find ("Juno Tones", "106 A11 Brass Set 1")]);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.getChildFile ("Favourites.txt").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "Juno Tones/106 A11 Brass Set 1");
    // Thirty bytes, exactly the key's characters: no byte-order mark and no line end.
    EXPECT_EQ (bytes.getSize(), 30u);
}

TEST_F (UserLibraryTest, FavouriteKeyBeginningWithByteOrderMarkCharacterSurvivesSaveAndReload)
{
    // A loaded file's leading U+FEFF counts as its byte-order mark: a first key that begins with that
    // character must not lose it on the way through the file.
    const auto file = folder.getChildFile ("Favourites.txt");
    const auto key = juce::String::charToString (0xfeff) + "Bank/Name";
    // The leading empty line keeps U+FEFF from being the file's first character, so the first load
    // keeps it in the key. After a toggle the rewritten file begins with that key, and the rereads
    // below check that the character survives.
    writeText (file, "\n" + key + "\r\nJX Tones/BELL/DING");

    PresetLibrary library;
    EXPECT_EQ (library.favouriteKeys(), juce::StringArray (key, "JX Tones/BELL/DING"));
    const int bell = library.find ("JX Tones", "BELL/DING");
    library.toggleFavourite (library[bell]);
    EXPECT_EQ (readFavourites (file), juce::StringArray (key));
    library.toggleFavourite (library[bell]);
    EXPECT_EQ (readFavourites (file), juce::StringArray (key, "JX Tones/BELL/DING"));
}
