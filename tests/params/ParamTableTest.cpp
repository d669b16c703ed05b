/*
 * Checks the parameter table: each row's identifier, range and kind keep the table's rules, the
 * named indices point at their rows, values turn into display texts, typed texts turn back into
 * values, and a shown text typed back lands near its value. Rows are reached by identifier through
 * findParam, wrapped by idx below.
 */
#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace
{
// Fails the running test's expectation for an unknown identifier, yet still returns findParam's
// result, which is then -1.
int idx (const char* id)
{
    const int i = findParam (id);
    EXPECT_GE (i, 0) << id;
    return i;
}
} // namespace

TEST (ParamTable, RowsKeepTheirInvariants)
{
    // A false second member from insert marks an identifier seen on an earlier row.
    std::set<std::string> ids;
    for (int i = 0; i < kNumParams; ++i)
    {
        const ParamDef& p = kParams[i];
        // Tags every failure in this iteration with the row's identifier.
        SCOPED_TRACE (p.id);
        EXPECT_TRUE (ids.insert (p.id).second) << "duplicate identifier";
        // Identifiers hold only lowercase ASCII letters, digits and underscores.
        for (const char* c = p.id; *c; ++c)
            EXPECT_TRUE ((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_');
        EXPECT_LE (p.min, p.def);
        EXPECT_LE (p.def, p.max);
        // Every kind but Float shows its value plainly and has whole-number bounds and default.
        if (p.kind != ParamKind::Float)
        {
            EXPECT_EQ (p.rule, DisplayRule::Plain);
            EXPECT_EQ (p.min, std::round (p.min));
            EXPECT_EQ (p.max, std::round (p.max));
            EXPECT_EQ (p.def, std::round (p.def));
        }
        if (p.kind == ParamKind::Choice)
        {
            EXPECT_EQ (p.min, 0.0f);
            // Choices are indexed from 0 to max, so a row with three choices has max 2.
            EXPECT_EQ ((int) p.max, choiceCount (i) - 1);
        }
        else
        {
            // Only choice rows carry a choices string.
            EXPECT_STREQ (p.choices, "");
        }
        if (p.kind == ParamKind::Bool)
        {
            EXPECT_EQ (p.min, 0.0f);
            EXPECT_EQ (p.max, 1.0f);
        }
        // With identifiers unique, the lookup of each row's identifier finds that row.
        EXPECT_EQ (findParam (p.id), i);
    }
    EXPECT_EQ (findParam ("nope"), -1);
}

TEST (ParamTable, IndexNamesMatchRows)
{
    EXPECT_STREQ (kParams[P::master].id, "master");
    EXPECT_STREQ (kParams[P::mix_env_src].id, "mix_env_src");
    EXPECT_STREQ (kParams[P::chorus].id, "chorus");
    EXPECT_STREQ (kParams[P::arp_gate].id, "arp_gate");
    EXPECT_STREQ (kParams[P::warmth].id, "warmth");
    // Exact equality holds because the table stores these same float literals.
    EXPECT_EQ (kParams[P::arp_gate].min, 0.05f);
    EXPECT_EQ (kParams[P::dly_fb].max, 0.95f);
}

struct FormatCase
{
    const char* id;
    float value;
    const char* text;
};

// The cases sit at the display's edges: master 0.002 shows "-inf dB", hpf 0.001 still "FLAT",
// d1_env 0.004 rounds to "0", arp_on turns ON at 0.5 but not 0.49, and a choice outside its range
// (chorus 9 or -1) shows "?".
TEST (ParamTable, ValueTexts)
{
    const FormatCase cases[] = {
        { "master", 0.0f, "-inf dB" },
        { "master", 0.7f, "-2.1 dB" },
        { "master", 1.0f, "4.1 dB" },
        { "master", 0.002f, "-inf dB" },
        { "vcf_freq", 0.0f, "15 Hz" },
        { "vcf_freq", 0.65f, "1.58 kHz" },
        { "vcf_freq", 1.0f, "19.35 kHz" },
        { "hpf", 0.0f, "FLAT" },
        { "hpf", 0.001f, "FLAT" },
        { "hpf", 1.0f, "1323 Hz" },
        { "e1_a", 0.0f, "1 ms" },
        { "e1_a", 1.0f, "8.00 s" },
        { "e1_d", 0.0f, "2 ms" },
        { "e1_d", 0.45f, "86 ms" },
        { "e1_d", 1.0f, "12.00 s" },
        { "lfo_rate", 0.0f, "0.05 Hz" },
        { "lfo_rate", 0.45f, "0.89 Hz" },
        { "lfo_rate", 1.0f, "30.0 Hz" },
        { "lfo_delay", 0.0f, "0 ms" },
        { "lfo_delay", 1.0f, "5.00 s" },
        { "porta", 0.0f, "OFF" },
        { "porta", 1.0f, "3.00 s" },
        { "d2_fine", 0.0f, "+0.0 ct" },
        { "d2_fine", -50.0f, "-50.0 ct" },
        { "d1_env", -1.0f, "-100" },
        { "d1_env", 0.0f, "0" },
        { "d1_env", 0.004f, "0" },
        { "d1_env", 1.0f, "+100" },
        { "mix_d1", 1.0f, "100" },
        { "d1_tune", 0.0f, "0 st" },
        { "d1_tune", 12.0f, "+12 st" },
        { "d2_tune", -3.0f, "-3 st" },
        { "bend_range", 2.0f, "2 st" },
        { "arp_range", 1.0f, "1 oct" },
        { "poly", 8.0f, "8" },
        { "chorus", 1.0f, "I" },
        { "chorus", 9.0f, "?" },
        { "chorus", -1.0f, "?" },
        { "keymode", 2.0f, "LEGATO" },
        { "dly_time", 10.0f, "1/2" },
        { "arp_on", 0.5f, "ON" },
        { "arp_on", 0.49f, "OFF" },
        { "d1_range", 0.0f, "32'" },
        { "lfo_div", 5.0f, "1/4T" },
    };
    // Values are given in each parameter's own units, such as cents for d2_fine and semitones for
    // d1_tune.
    for (const auto& c : cases)
        EXPECT_EQ (formatParamValue (idx (c.id), c.value), c.text) << c.id << " " << c.value;

    // Times under a second are shown in whole milliseconds, from one second on in seconds with two
    // decimals.
    EXPECT_EQ (formatTime (0.5f), "500 ms");
    EXPECT_EQ (formatTime (1.0f), "1.00 s");
}

struct ParseCase
{
    const char* id;
    const char* text;
    float value;
};

// Typed values are clamped to the range (vcf_freq "99k" gives 1.0, d2_fine "80" gives 50), units
// are optional, and text with no number ("abc") gives 0; mix_d1 reads as a percentage, so "1.5.5"
// gives 0.015 from its leading "1.5".
TEST (ParamTable, TypedTexts)
{
    const ParseCase cases[] = {
        { "master", "0 dB", 0.7906f },
        { "master", "0", 0.7906f },
        { "master", "+20", 1.0f },
        { "vcf_freq", "2k", 0.6831f },
        { "vcf_freq", "2 kHz", 0.6831f },
        { "vcf_freq", "5", 0.0f },
        { "vcf_freq", "99k", 1.0f },
        { "hpf", "flat", 0.0f },
        { "hpf", "  FLAT ", 0.0f },
        { "hpf", "100", 0.3990f },
        { "hpf", "10", 0.0f },
        { "e1_a", "250", 0.6237f },
        { "e1_a", "250 ms", 0.6237f },
        { "e1_d", "2 s", 0.8006f },
        { "e1_d", "1", 0.0f },
        { "lfo_rate", "5", 0.7199f },
        { "lfo_rate", "5k", 0.7199f },
        { "lfo_delay", "0.5 s", 0.3162f },
        { "lfo_delay", "0", 0.0f },
        { "porta", "100", 0.3175f },
        { "porta", "OFF", 0.0f },
        { "d2_fine", "80", 50.0f },
        { "d2_fine", "-12.5 ct", -12.5f },
        { "d1_env", "+50", 0.5f },
        { "d1_env", "-300", -1.0f },
        { "mix_d1", "120", 1.0f },
        { "mix_d1", "abc", 0.0f },
        { "arp_gate", "1", 0.05f },
        { "dly_fb", "100", 0.95f },
        { "mix_d1", "1.5.5", 0.015f },
    };
    // The margin of 0.00015 covers the four decimals the expected values are written with.
    for (const auto& c : cases)
        EXPECT_NEAR (parseParamText (idx (c.id), c.text), c.value, 0.00015f) << c.id << " '" << c.text << "'";
}

TEST (ParamTable, TypedTextRoundTripsThroughDisplayedText)
{
    // What the editor shows, typed back, lands close to where it was.
    const char* ids[] = { "vcf_freq",  "hpf",   "e1_a",   "e1_d",   "lfo_rate",
                          "lfo_delay", "porta", "mix_d1", "d1_env", "d2_fine" };
    for (const char* id : ids)
    {
        const int i = idx (id);
        for (float v : { 0.3f, 0.5f, 0.8f })
        {
            // Spreads the test points across each range, so v = 0.5 gives the middle of the range
            // in the parameter's own units.
            const float real = kParams[i].min + v * (kParams[i].max - kParams[i].min);
            // Two percent of the range allows for the rounding of the shown text, such as three
            // significant digits in "1.58 kHz".
            EXPECT_NEAR (parseParamText (i, formatParamValue (i, real)), real,
                         0.02f * (kParams[i].max - kParams[i].min))
                << id;
        }
    }
}
