/*
 * Tests PresetLibrary on the fixture's library folder. A new library lists the compiled-in factory
 * presets first, in table order, without creating anything on disk. find looks a preset up by
 * exact bank and name. filter returns ascending indices narrowed by bank, category and search
 * text. loadValues fills a value array from a factory preset, and the category list is checked as
 * one fixed, shared list.
 */
#include "PresetLibrary.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The compiled-in table holds the 720 factory presets, Dance Bass first.
constexpr int kFactoryPresets = 720;

// Counts the leading run of factory records and stops at the first user one. Equality with the
// total therefore shows that the factory presets form an unbroken run from index 0.
int factoryCount (const PresetLibrary& library)
{
    int n = 0;
    while (n < library.size() && library[n].isFactory)
        ++n;
    return n;
}

// Every index below n, which is the result an unrestricted filter must equal.
std::vector<int> all (int n)
{
    std::vector<int> indices;
    for (int i = 0; i < n; ++i)
        indices.push_back (i);
    return indices;
}
} // namespace

using PresetLibraryTest = TempLibraryTest;

TEST_F (PresetLibraryTest, StartsWithTheFactoryPresetsInTableOrder)
{
    PresetLibrary library;
    ASSERT_EQ (library.size(), kFactoryPresets);
    EXPECT_EQ (factoryCount (library), kFactoryPresets);

    EXPECT_EQ (library.find ("Velmor Factory", "Dance Bass"), 0);
    EXPECT_EQ (library[0].category, "Bass");
    // Index 0 and indices 103, 656 and 719 share one bank, while other banks start at 104 and 472.
    // So one bank can appear in two separate runs of the table.
    EXPECT_EQ (library[103].bank, "Velmor Factory");
    EXPECT_EQ (library[104].bank, "JX Tones");
    EXPECT_EQ (library[472].bank, "Juno Tones");
    EXPECT_EQ (library[656].bank, "Velmor Factory");
    EXPECT_EQ (library[719].bank, "Velmor Factory");
    EXPECT_GT (library.find ("Velmor Factory", "Arp Dance Bass"), 0);
    EXPECT_GT (library.find ("Juno Tones", "106 A11 Brass Set 1"), 0);

    const int bellIndex = library.find ("JX Tones", "BELL/DING");
    ASSERT_GT (bellIndex, 0);
    const auto& bell = library[bellIndex];
    EXPECT_TRUE (bell.isFactory);
    EXPECT_EQ (bell.category, "Bell");
    // A factory record has no file. Its key is the bank, a slash and the name, and a slash inside
    // the name is kept as it is.
    EXPECT_EQ (bell.file, juce::File());
    EXPECT_EQ (bell.key(), "JX Tones/BELL/DING");

    // Nothing is created on disk by a scan.
    EXPECT_FALSE (folder.exists());
}

// A near miss in case, bank or trailing space gives -1, as does an empty bank and name.
TEST_F (PresetLibraryTest, FindIsExactAndCaseSensitive)
{
    PresetLibrary library;
    EXPECT_EQ (library.find ("Velmor Factory", "dance bass"), -1);
    EXPECT_EQ (library.find ("velmor factory", "Dance Bass"), -1);
    EXPECT_EQ (library.find ("JX Tones", "Dance Bass"), -1);
    EXPECT_EQ (library.find ("Velmor Factory", "Dance Bass "), -1);
    EXPECT_EQ (library.find ("", ""), -1);
}

// An empty bank or category, or the category "All", restricts nothing. Bank and category compare
// exactly, while the search matches name or category ignoring case ("a11 b" finds only "106 A11
// Brass Set 1"). With no favourites file, the "Favourites" bank is empty, like an unknown bank.
TEST_F (PresetLibraryTest, Filter)
{
    PresetLibrary library;
    const int danceBass = 0;
    const int arpDanceBass = library.find ("Velmor Factory", "Arp Dance Bass");
    const int bellDing = library.find ("JX Tones", "BELL/DING");
    const int dingDong = library.find ("JX Tones", "DING DONG");
    const int brassSet = library.find ("Juno Tones", "106 A11 Brass Set 1");
    const int jxBell = library.find ("Velmor Factory", "JX Bell");

    struct Case
    {
        const char* bank;
        const char* category;
        const char* search;
        size_t count;
        std::vector<int> including;
    };
    const Case cases[] = {
        { "", "", "", 720, { danceBass, bellDing, 719 } },
        { "", "All", "", 720, { danceBass, 719 } },
        { "Velmor Factory", "All", "", 168, { danceBass, arpDanceBass, 719 } },
        { "Velmor Factory", "Arp", "", 15, { arpDanceBass } },
        { "JX Tones", "", "", 368, { bellDing, dingDong } },
        { "JX Tones", "Arp", "", 0, {} },
        { "", "Bass", "", 84, { danceBass } },
        { "", "bass", "", 0, {} },                    // category compared exactly
        { "velmor factory", "", "", 0, {} },          // bank compared exactly
        { "", "", "bell", 68, { bellDing, jxBell } }, // name and category, ignoring case
        { "", "", "BASS", 87, { danceBass, arpDanceBass } },
        { "", "", "brass", 51, { brassSet } },
        { "", "", "Juno", 0, {} }, // the bank is not searched
        { "", "", "a11 b", 1, { brassSet } },
        { "", "Bell", "ding", 2, { bellDing, dingDong } },
        { "Favourites", "", "", 0, {} }, // no favourites yet
        { "Nowhere", "", "", 0, {} },
    };
    for (const auto& c : cases)
    {
        const auto found = library.filter (c.bank, c.category, c.search);
        const auto where =
            "bank '" + std::string (c.bank) + "' category '" + c.category + "' search '" + c.search + "'";
        EXPECT_EQ (found.size(), c.count) << where;
        // Results are always in ascending library order, whatever the restriction.
        EXPECT_TRUE (std::is_sorted (found.begin(), found.end())) << where;
        for (const int index : c.including)
            EXPECT_NE (std::find (found.begin(), found.end(), index), found.end()) << where << ": " << index;
        // For the unrestricted cases the result must be every index, not just the right count.
        if (c.count == 720)
            EXPECT_EQ (found, all (720)) << where;
    }
}

TEST_F (PresetLibraryTest, FavouritesFilterKeepsLibraryOrder)
{
    // Favourites are stored one key per line. The file lists the brass preset first and includes
    // an unknown key, yet the result comes back in library order and the unknown key is dropped.
    // Category and search still apply inside the favourites.
    writeText (folder.getChildFile ("Favourites.txt"),
               "Juno Tones/106 A11 Brass Set 1\r\nVelmor Factory/Dance Bass\r\nNo Bank/Nothing");
    PresetLibrary library;
    const int brassSet = library.find ("Juno Tones", "106 A11 Brass Set 1");
    EXPECT_EQ (library.filter ("Favourites", "", ""), (std::vector<int> { 0, brassSet }));
    EXPECT_EQ (library.filter ("Favourites", "Brass", ""), (std::vector<int> { brassSet }));
    EXPECT_EQ (library.filter ("Favourites", "", "dance"), (std::vector<int> { 0 }));
}

TEST_F (PresetLibraryTest, FactoryValuesAreCopied)
{
    PresetLibrary library;
    float values[kNumParams];
    std::fill (std::begin (values), std::end (values), -99.0f);

    // The sentinel shows that each slot was written, and exact float equality shows that each
    // value comes through unchanged.
    ASSERT_TRUE (library.loadValues (library[0], values));
    EXPECT_EQ (values[P::master], 0.466f);
    EXPECT_EQ (values[P::poly], 16.0f);
    EXPECT_EQ (values[P::warmth], 0.3f);
    EXPECT_EQ (values[P::keymode], kParams[P::keymode].def); // not in the line: default

    ASSERT_TRUE (library.loadValues (library[library.find ("JX Tones", "BELL/DING")], values));
    EXPECT_EQ (values[P::d2_fine], -7.0312f);
}

TEST_F (PresetLibraryTest, CategoryList)
{
    const auto& categories = presetCategories();
    EXPECT_EQ (categories,
               juce::StringArray (
                   { "Bass", "Lead", "Pad", "Strings", "Brass", "Keys", "Poly", "Pluck", "Bell", "Arp", "FX" }));
    // Equal addresses show that both calls return the same list object.
    EXPECT_EQ (&categories, &presetCategories());
}
