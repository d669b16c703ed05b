/*
 * Checks that parseFactoryLine splits a table line into bank, name and category, and applies its
 * assignments on top of the parameter defaults. It also checks that those defaults come from
 * kParams, that the shipped table opens with Dance Bass and holds BELL/DING, and how the
 * text-number readers parse leading numbers and truth values. Each line case lists only the
 * parameters expected to differ from their defaults; every other parameter is compared against
 * parameterDefaults. A line that fails to parse must leave the preset untouched.
 */
#include "FactoryTable.h"
#include "TextNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
struct LineCase
{
    const char* line;
    bool parsed;
    const char* bank;
    const char* name;
    const char* category;
    std::map<int, double> values; // parameters expected to differ from their defaults
};

// The cases show that fewer than three fields fail, spaces around fields are kept, and identifiers
// are case-sensitive and untrimmed, so " master" is unknown. A later assignment wins, values are
// not clamped (poly=99), a value is read from its leading number ("0.25x" gives 0.25, "abc" gives
// 0), and anything after a fourth '|' is ignored.
const LineCase lineCases[] = {
    { "Velmor Factory|Two Fields", false, "", "", "", {} },
    { "", false, "", "", "", {} },
    { "Bank|Name|Pad", true, "Bank", "Name", "Pad", {} },
    { "Bank|Name|Pad|", true, "Bank", "Name", "Pad", {} },
    { " Bank | Name |Pad |master=0.5", true, " Bank ", " Name ", "Pad ", { { P::master, 0.5 } } },
    { "Bank||Lead|", true, "Bank", "", "Lead", {} },
    { "Bank|E/PIANO  A|Keys|vcf_res=0.5", true, "Bank", "E/PIANO  A", "Keys", { { P::vcf_res, 0.5 } } },
    { "B|N|C|master", true, "B", "N", "C", { { P::master, 0.0 } } },
    { "B|N|C|Master=0.5,VCF_RES=1", true, "B", "N", "C", {} },
    { "B|N|C| master=0.5", true, "B", "N", "C", {} },
    { "B|N|C|d2_fine=9.375", true, "B", "N", "C", { { P::d2_fine, 9.375 } } },
    { "B|N|C|d2_fine=-7.0312", true, "B", "N", "C", { { P::d2_fine, -7.0312 } } },
    { "B|N|C|poly=99,master=-3", true, "B", "N", "C", { { P::poly, 99 }, { P::master, -3 } } },
    { "B|N|C|master=0.2,vcf_res=0.1,master=0.3", true, "B", "N", "C", { { P::master, 0.3 }, { P::vcf_res, 0.1 } } },
    { "B|N|C|master= 0.25x", true, "B", "N", "C", { { P::master, 0.25 } } },
    { "B|N|C|master=abc", true, "B", "N", "C", { { P::master, 0 } } },
    { "B|N|C|master==0.5", true, "B", "N", "C", { { P::master, 0 } } },
    { "B|N|C|master=1e-1", true, "B", "N", "C", { { P::master, 0.1 } } },
    { "B|N|C|bogus=1,,=3,vcf_res=0.5", true, "B", "N", "C", { { P::vcf_res, 0.5 } } },
    { "B|N|C|master=0.5|vcf_res=1", true, "B", "N", "C", { { P::master, 0.5 } } },
    { "B|N|C|d1_tune=-7,chorus=4,warmth=0",
      true,
      "B",
      "N",
      "C",
      { { P::d1_tune, -7 }, { P::chorus, 4 }, { P::warmth, 0 } } },
};
} // namespace

TEST (FactoryLine, ParsesFieldsAndAssignments)
{
    const auto defaults = parameterDefaults();

    for (const auto& c : lineCases)
    {
        SCOPED_TRACE (c.line);
        FactoryPreset preset;
        preset.name = "untouched";
        // ASSERT stops the loop at the first mismatch, so later checks never run on a wrongly
        // parsed preset.
        ASSERT_EQ (parseFactoryLine (c.line, preset), c.parsed);

        if (! c.parsed)
        {
            EXPECT_EQ (preset.name, "untouched");
            continue;
        }

        EXPECT_EQ (preset.bank, c.bank);
        EXPECT_EQ (preset.name, c.name);
        EXPECT_EQ (preset.category, c.category);

        for (int i = 0; i < kNumParams; ++i)
        {
            const auto it = c.values.find (i);
            const float expected = it != c.values.end() ? (float) it->second : defaults[(size_t) i];
            EXPECT_EQ (preset.values[(size_t) i], expected) << kParams[i].id;
        }
    }
}

TEST (FactoryLine, DefaultsComeFromTheParameterTable)
{
    const auto defaults = parameterDefaults();
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (defaults[(size_t) i], kParams[i].def) << kParams[i].id;
}

TEST (FactoryTable, HoldsTheShippedLinesInOrder)
{
    std::vector<FactoryPreset> presets;
    for (auto line = factoryPresetTable; *line != nullptr; ++line)
    {
        FactoryPreset preset;
        ASSERT_TRUE (parseFactoryLine (*line, preset)) << *line;
        presets.push_back (preset);
    }

    ASSERT_FALSE (presets.empty());
    EXPECT_EQ (presets.front().bank, "Velmor Factory");
    EXPECT_EQ (presets.front().name, "Dance Bass");
    EXPECT_EQ (presets.front().category, "Bass");
    EXPECT_EQ (presets.front().values[P::poly], 16.0f);
    EXPECT_EQ (presets.front().values[P::master], 0.466f);
    EXPECT_EQ (presets.front().values[P::chorus], 2.0f);

    const auto bell =
        std::find_if (presets.begin(), presets.end(), [] (const auto& p) { return p.name == "BELL/DING"; });
    ASSERT_NE (bell, presets.end());
    EXPECT_EQ (bell->bank, "JX Tones");
    EXPECT_EQ (bell->values[P::d2_fine], -7.0312f);
    EXPECT_EQ (bell->values[P::d2_tune], 12.0f);
}

// Parses like a leading strtod but rejects inf, nan and hex, ignores an incomplete exponent ("1e"
// gives 1), returns 0 on underflow and infinity on overflow.
TEST (TextNumbers, LeadingDouble)
{
    const std::pair<const char*, double> cases[] = {
        { "16", 16 },
        { "0.466", 0.466 },
        { "-7.0312", -7.0312 },
        { " \t+3.5e2x", 350 },
        { "1e", 1 },
        { "1e+", 1 },
        { "2E-1", 0.2 },
        { "abc", 0 },
        { "", 0 },
        { ".5", 0.5 },
        { "5.", 5 },
        { ".", 0 },
        { "-", 0 },
        { "-.25", -0.25 },
        { "inf", 0 },
        { "nan", 0 },
        { "0x10", 0 },
        { "1,5", 1 },
        { "12 34", 12 },
        { "-1e-400", 0 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (readLeadingDouble (text), expected) << '"' << text << '"';

    EXPECT_TRUE (std::isinf (readLeadingDouble ("1e400")));
    EXPECT_TRUE (std::isinf (readLeadingDouble ("123456789e999")));
}

// Clamps to the int range, stops at '.', and returns 0 when a space separates the sign from the
// digits.
TEST (TextNumbers, LeadingInt)
{
    const std::pair<const char*, int> cases[] = {
        { "100", 100 },
        { " -12abc", -12 },
        { "+7", 7 },
        { "x", 0 },
        { "", 0 },
        { "3.9", 3 },
        { "- 5", 0 },
        { "\n42", 42 },
        { "99999999999", 2147483647 },
        { "-99999999999", -2147483647 - 1 },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (readLeadingInt (text), expected) << '"' << text << '"';
}

// After leading spaces, every true case starts with 1, t, T, y or Y; "2", "on" and an all-space
// string are false.
TEST (TextNumbers, Truth)
{
    for (const char* text : { "1", "t", "T", "true", "True", "y", "Y", "yes", "  yes" })
        EXPECT_TRUE (readTruth (text)) << text;
    for (const char* text : { "0", "false", "no", "", "   ", "2", "on", "x1" })
        EXPECT_FALSE (readTruth (text)) << text;
}
