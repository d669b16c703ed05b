#include "PresetLibrary.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

namespace
{
// The compiled-in table holds, in order: Dance Bass (Velmor Factory, Bass), Arp Dance Bass
// (Velmor Factory, Arp), BELL/DING (JX Tones, Bell), 106 A11 Brass Set 1 (Juno Tones, Brass).
int factoryCount (const PresetLibrary& library)
{
    int n = 0;
    while (n < library.size() && library[n].isFactory)
        ++n;
    return n;
}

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
    ASSERT_EQ (library.size(), 4);
    EXPECT_EQ (factoryCount (library), 4);

    EXPECT_EQ (library.find ("Velmor Factory", "Dance Bass"), 0);
    EXPECT_EQ (library.find ("Velmor Factory", "Arp Dance Bass"), 1);
    EXPECT_EQ (library.find ("JX Tones", "BELL/DING"), 2);
    EXPECT_EQ (library.find ("Juno Tones", "106 A11 Brass Set 1"), 3);

    const auto& bell = library[2];
    EXPECT_TRUE (bell.isFactory);
    EXPECT_EQ (bell.category, "Bell");
    EXPECT_EQ (bell.file, juce::File());
    EXPECT_EQ (bell.key(), "JX Tones/BELL/DING");

    // Nothing is created on disk by a scan.
    EXPECT_FALSE (folder.exists());
}

TEST_F (PresetLibraryTest, FindIsExactAndCaseSensitive)
{
    PresetLibrary library;
    EXPECT_EQ (library.find ("Velmor Factory", "dance bass"), -1);
    EXPECT_EQ (library.find ("velmor factory", "Dance Bass"), -1);
    EXPECT_EQ (library.find ("JX Tones", "Dance Bass"), -1);
    EXPECT_EQ (library.find ("Velmor Factory", "Dance Bass "), -1);
    EXPECT_EQ (library.find ("", ""), -1);
}

TEST_F (PresetLibraryTest, Filter)
{
    PresetLibrary library;
    struct Case
    {
        const char* bank;
        const char* category;
        const char* search;
        std::vector<int> expected;
    };
    const Case cases[] = {
        { "", "", "", all (4) },
        { "", "All", "", all (4) },
        { "Velmor Factory", "All", "", { 0, 1 } },
        { "Velmor Factory", "Arp", "", { 1 } },
        { "JX Tones", "", "", { 2 } },
        { "JX Tones", "Bass", "", {} },
        { "", "Bass", "", { 0 } },
        { "", "bass", "", {} },               // category compared exactly
        { "velmor factory", "", "", {} },     // bank compared exactly
        { "", "", "bell", { 2 } },            // name and category, ignoring case
        { "", "", "BASS", { 0, 1 } },
        { "", "", "brass", { 3 } },
        { "", "", "Juno", {} },               // the bank is not searched
        { "", "", "a11 b", { 3 } },
        { "", "Bell", "ding", { 2 } },
        { "Favourites", "", "", {} },         // no favourites yet
        { "Nowhere", "", "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (library.filter (c.bank, c.category, c.search), c.expected)
            << "bank '" << c.bank << "' category '" << c.category << "' search '" << c.search << "'";
}

TEST_F (PresetLibraryTest, FavouritesFilterKeepsLibraryOrder)
{
    writeText (folder.getChildFile ("Favourites.txt"),
               "Juno Tones/106 A11 Brass Set 1\r\nVelmor Factory/Dance Bass\r\nNo Bank/Nothing");
    PresetLibrary library;
    EXPECT_EQ (library.filter ("Favourites", "", ""), (std::vector<int> { 0, 3 }));
    EXPECT_EQ (library.filter ("Favourites", "Brass", ""), (std::vector<int> { 3 }));
    EXPECT_EQ (library.filter ("Favourites", "", "dance"), (std::vector<int> { 0 }));
}

TEST_F (PresetLibraryTest, FactoryValuesAreCopied)
{
    PresetLibrary library;
    float values[kNumParams];
    std::fill (std::begin (values), std::end (values), -99.0f);

    ASSERT_TRUE (library.loadValues (library[0], values));
    EXPECT_EQ (values[P::master], 0.466f);
    EXPECT_EQ (values[P::poly], 16.0f);
    EXPECT_EQ (values[P::warmth], 0.3f);
    EXPECT_EQ (values[P::keymode], kParams[P::keymode].def); // not in the line: default

    ASSERT_TRUE (library.loadValues (library[2], values));
    EXPECT_EQ (values[P::d2_fine], -7.0312f);
}

TEST_F (PresetLibraryTest, CategoryList)
{
    const auto& categories = presetCategories();
    EXPECT_EQ (categories, juce::StringArray ({ "Bass", "Lead", "Pad", "Strings", "Brass", "Keys", "Poly", "Pluck",
                                                "Bell", "Arp", "FX" }));
    EXPECT_EQ (&categories, &presetCategories());
}
