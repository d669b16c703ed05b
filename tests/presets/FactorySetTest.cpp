// The shipped factory set: its order and counts, its names, its lines, and the JX tones as the
// importer converts their tone bytes.
#include "FactoryTable.h"
#include "PresetLibrary.h"
#include "SysexImport.h"
#include "TempLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace
{
// The category order matches the columns of the per-category counts further down.
const char* const kBanks[] = { "Velmor Factory", "JX Tones", "Juno Tones" };
const char* const kCategories[] = { "Bass", "Lead",  "Pad",  "Strings", "Brass", "Keys",
                                    "Poly", "Pluck", "Bell", "Arp",     "FX" };

// One table row split on '|': bank, name, category and the comma-separated assignments.
struct Line
{
    std::string text, bank, name, category;
    std::vector<std::pair<std::string, std::string>> items; // identifier, value text
};

// Always returns at least one part: "" gives one empty part, "a||b" gives "a", "" and "b", and a
// trailing separator gives a trailing empty part.
std::vector<std::string> split (const std::string& text, char separator)
{
    std::vector<std::string> parts (1);
    for (char c : text)
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

// Parsed once into a function-local static. factoryPresetTable is walked until its null entry, and
// fields after the fourth are ignored here; the count test checks there are exactly four.
const std::vector<Line>& lines()
{
    static const std::vector<Line> all = []
    {
        std::vector<Line> result;
        for (auto line = factoryPresetTable; *line != nullptr; ++line)
        {
            const auto fields = split (*line, '|');
            Line l;
            l.text = *line;
            l.bank = fields.size() > 0 ? fields[0] : "";
            l.name = fields.size() > 1 ? fields[1] : "";
            l.category = fields.size() > 2 ? fields[2] : "";
            if (fields.size() > 3)
                for (const auto& item : split (fields[3], ','))
                {
                    // Only the first '=' splits, so "a==b" gives key "a" and value "=b". An item
                    // without '=' keeps its whole text as the key, because substr with npos takes
                    // the rest, and gets an empty value.
                    const auto equals = item.find ('=');
                    l.items.emplace_back (item.substr (0, equals),
                                          equals == std::string::npos ? "" : item.substr (equals + 1));
                }
            result.push_back (l);
        }
        return result;
    }();
    return all;
}

// The pointers refer into the static vector from lines() and stay valid for the rest of the run.
std::vector<const Line*> bank (const std::string& name)
{
    std::vector<const Line*> result;
    for (const auto& l : lines())
        if (l.bank == name)
            result.push_back (&l);
    return result;
}

// Returns the first matching value, or "" when the identifier is absent, which cannot be told
// apart from an empty value.
std::string value (const Line& l, const std::string& id)
{
    for (const auto& [key, text] : l.items)
        if (key == id)
            return text;
    return "";
}
} // namespace

TEST (FactorySet, BanksComeInTheirOrderWithTheirCountsPerCategory)
{
    ASSERT_EQ (lines().size(), 720u);
    for (size_t i = 0; i < lines().size(); ++i)
    {
        const char* expected = i < 104 ? "Velmor Factory"
            : i < 472                  ? "JX Tones"
            : i < 656                  ? "Juno Tones"
                                       : "Velmor Factory";
        ASSERT_EQ (lines()[i].bank, expected) << "line " << i + 1;
        // Exactly four fields means no name, category or value contains '|'.
        ASSERT_EQ (split (lines()[i].text, '|').size(), 4u) << lines()[i].text;
    }

    const std::map<std::string, std::vector<int>> counts = {
        { "Velmor Factory", { 26, 28, 12, 8, 13, 16, 14, 13, 9, 15, 14 } },
        { "JX Tones", { 51, 25, 42, 29, 20, 42, 69, 13, 42, 0, 35 } },
        { "Juno Tones", { 7, 21, 4, 19, 15, 34, 15, 13, 16, 0, 40 } },
    };
    for (const auto& [bankName, perCategory] : counts)
        for (size_t c = 0; c < std::size (kCategories); ++c)
        {
            int n = 0;
            for (const auto* l : bank (bankName))
                n += l->category == kCategories[c] ? 1 : 0;
            EXPECT_EQ (n, perCategory[c]) << bankName << " " << kCategories[c];
        }
}

// Each quoted line must equal a whole table line, and the first quoted line must also be the
// table's first.
TEST (FactorySet, QuotedLinesStandAsShipped)
{
    const char* const quoted[] = {
        "Velmor Factory|Dance "
        "Bass|Bass|master=0.466,poly=16,drift=0.2,lfo_rate=0.55,d1_range=1,d1_wave=3,pw=0.25,pwm=0.55,mix_sub=1,boost="
        "0.25,vcf_freq=0.55,vcf_res=0.12,vcf_env=0.378,vcf_key=0.4,vcf_drive=0.35,vca_level=0.85,vca_dyn=0.25,e1_d=0.6,"
        "e1_s=0,e1_r=0.36,e2_d=0.67,e2_s=0.3,e2_r=0.32,chorus=2,warmth=0.3",
        "Velmor Factory|Arp Dance "
        "Bass|Arp|master=0.43,poly=16,drift=0.2,lfo_rate=0.55,d1_range=1,d1_wave=3,pw=0.25,pwm=0.55,mix_sub=1,boost=0."
        "25,vcf_freq=0.5,vcf_res=0.12,vcf_env=0.378,vcf_key=0.4,vcf_drive=0.35,vca_level=0.85,vca_dyn=0.25,e1_d=0.6,e1_"
        "s=0,e1_r=0.36,e2_d=0.67,e2_s=0.2,e2_r=0.32,chorus=2,arp_on=1,arp_range=2,arp_gate=0.55,warmth=0",
        "JX "
        "Tones|BELL/"
        "DING|Bell|master=0.766,poly=16,drift=0.15,variance=0.2,lfo_wave=1,lfo_rate=0.743,lfo_delay=0.51,lfo_mode=1,d1_"
        "range=3,d1_wave=2,d2_range=4,d2_wave=2,d2_tune=12,d2_fine=-7.0312,xmod_depth=0.55,mix_d1=0.6614,mix_d2=0.6614,"
        "mix_env=1,mix_dyn=0.6667,vcf_freq=0.2,vcf_env=0.3144,vcf_lfo=0.0472,vcf_key=0.4524,vcf_dyn=0.3333,vcf_drive=0."
        "15,vca_level=0.3548,vca_dyn=0.3333,e1_a=0.2174,e1_d=0.4132,e1_s=0.8268,e1_r=0.7543,e2_a=0.3224,e2_d=0.7686,e2_"
        "s=0,e2_r=0.8996,e2_key=0.252,chorus=4,warmth=0",
        "Juno Tones|106 A11 Brass Set "
        "1|Brass|master=0.461,poly=16,drift=0.15,variance=0.2,lfo_rate=0.4594,lfo_delay=0.1768,d1_range=1,pwm=0.763,"
        "pwm_src=1,vcf_freq=0.2977,vcf_res=0.0983,vcf_env=0.3654,vcf_key=0.4514,vcf_drive=0.15,vca_level=0.85,vca_dyn="
        "0,e1_a=0.3935,e1_d=0.7745,e1_s=0.3543,e1_r=0.5784,e2_a=0.3935,e2_d=0.7745,e2_s=0.3543,e2_r=0.5784,warmth=0",
    };
    for (const char* line : quoted)
        EXPECT_TRUE (std::any_of (lines().begin(), lines().end(), [&] (const Line& l) { return l.text == line; }))
            << line;
    EXPECT_EQ (lines().front().text, quoted[0]);
}

// Names are only required to be unique within their own bank; the same name may appear in two
// banks.
TEST (FactorySet, NamesAreUniquePrintableAndShort)
{
    for (const char* bankName : kBanks)
    {
        std::set<std::string> seen;
        for (const auto* l : bank (bankName))
        {
            EXPECT_TRUE (seen.insert (l->name).second) << bankName << "/" << l->name << " occurs twice";
            EXPECT_FALSE (l->name.empty());
            EXPECT_LE (l->name.size(), 32u) << l->name;
            for (char c : l->name)
                EXPECT_TRUE (c >= 32 && c <= 126 && c != '|') << l->name;
            EXPECT_NE (std::find (std::begin (kCategories), std::end (kCategories), l->category),
                       std::end (kCategories))
                << l->name << ": " << l->category;
        }
    }
}

// JX names are at most ten characters with no lowercase letters. Juno names must match one of two
// patterns, such as "106 A11 Brass Set 1"; the first pattern allows at most 2 × 8 × 8 = 128
// distinct codes.
TEST (FactorySet, BankNamesFollowTheirInstruments)
{
    for (const auto* l : bank ("JX Tones"))
    {
        EXPECT_LE (l->name.size(), 10u) << l->name;
        EXPECT_TRUE (std::none_of (l->name.begin(), l->name.end(), [] (char c) { return c >= 'a' && c <= 'z'; }))
            << l->name;
    }

    const std::regex junoSixOhSix ("106 [AB][1-8][1-8] .+"), junoSixty ("60 [1-8][1-8] .+");
    int sixOhSix = 0, sixty = 0;
    for (const auto* l : bank ("Juno Tones"))
    {
        const bool a = std::regex_match (l->name, junoSixOhSix), b = std::regex_match (l->name, junoSixty);
        EXPECT_TRUE (a || b) << l->name;
        sixOhSix += a ? 1 : 0;
        sixty += b ? 1 : 0;
    }
    EXPECT_EQ (sixOhSix, 128);
    EXPECT_EQ (sixty, 56);
}

TEST (FactorySet, VelmorFactoryHoldsTheNamesOldFavouritesPointAt)
{
    std::set<std::string> names;
    for (const auto* l : bank ("Velmor Factory"))
        names.insert (l->name);
    for (const char* name :
         { "Dance Bass", "JX Bell", "Dance Lead", "Hit Bass", "Battle Bass", "Laser Dance Bass III" })
        EXPECT_EQ (names.count (name), 1u) << name;
    // rfind at position 0 works as a prefix test, so "Dance Bass" counts towards the "Dance "
    // family.
    for (const std::string family : { "Dance ", "Neon ", "Retro ", "Italo " })
        EXPECT_GE (
            std::count_if (names.begin(), names.end(), [&] (const std::string& n) { return n.rfind (family, 0) == 0; }),
            4)
            << family;
}

// Values must be plain decimals, so "1e-1", which the line parser accepts, fails here. The range
// check uses kParams, and the set of identifiers used across the whole table must number exactly
// 87, none of them the three listed.
TEST (FactorySet, EveryLineAssignsKnownParametersWithinTheirRanges)
{
    std::set<std::string> used;
    for (const auto& l : lines())
    {
        EXPECT_GE (l.items.size(), 12u) << l.name;
        EXPECT_LE (l.items.size(), 52u) << l.name;
        std::set<std::string> inLine;
        for (const auto& [id, text] : l.items)
        {
            const int index = findParam (id);
            ASSERT_GE (index, 0) << l.bank << "/" << l.name << ": unknown identifier '" << id << "'";
            EXPECT_TRUE (inLine.insert (id).second) << l.name << ": " << id << " twice";
            EXPECT_TRUE (std::regex_match (text, std::regex ("-?[0-9]+(\\.[0-9]+)?")))
                << l.name << ": " << id << "=" << text;
            // atof runs only after the regex check, so the text is already a plain number.
            const double v = std::atof (text.c_str());
            EXPECT_TRUE (v >= kParams[index].min && v <= kParams[index].max) << l.name << ": " << id << "=" << text;
            used.insert (id);
        }
    }

    EXPECT_EQ (used.size(), 87u);
    for (const char* never : { "arp_hold", "dly_ping", "rev_damp" })
        EXPECT_EQ (used.count (never), 0u) << never;
}

// JX values are compared as written text, so "0.150" would fail where "0.15" passes. Juno values
// are compared after parsing.
TEST (FactorySet, ToneBanksCarryTheirFixedValues)
{
    const std::map<std::string, std::string> jxFixed = { { "poly", "16" },      { "drift", "0.15" },
                                                         { "variance", "0.2" }, { "vcf_drive", "0.15" },
                                                         { "lfo_mode", "1" },   { "warmth", "0" } };
    for (const auto* l : bank ("JX Tones"))
        for (const auto& [id, text] : jxFixed)
            EXPECT_EQ (value (*l, id), text) << l->name << ": " << id;

    // The Juno family: one DCO (no DCO-2, no cross modulation), one envelope, no velocity,
    // chorus I or II only.
    for (const auto* l : bank ("Juno Tones"))
    {
        FactoryPreset p;
        ASSERT_TRUE (parseFactoryLine (l->text, p));
        EXPECT_EQ (p.values[P::poly], 16.0f) << l->name;
        EXPECT_EQ (p.values[P::mix_d2], 0.0f) << l->name;
        EXPECT_EQ (p.values[P::xmod], 0.0f) << l->name;
        EXPECT_EQ (p.values[P::vca_dyn], 0.0f) << l->name;
        EXPECT_EQ (p.values[P::vcf_dyn], 0.0f) << l->name;
        EXPECT_EQ (p.values[P::unison], 1.0f) << l->name;
        EXPECT_LE (p.values[P::chorus], 2.0f) << l->name;
        EXPECT_NE (p.values[P::d1_wave], 2.0f) << l->name;
        EXPECT_LE (p.values[P::d1_wave], 3.0f) << l->name;
        // Relies on each envelope's four stages having consecutive indices in P, starting at e1_a
        // and e2_a.
        for (int stage = 0; stage < 4; ++stage)
            EXPECT_EQ (p.values[(size_t) (P::e1_a + stage)], p.values[(size_t) (P::e2_a + stage)]) << l->name;
    }
}

// Every JX tone but the quoted BELL/DING is its tone bytes (resources/factory/jx_tones.syx) as the
// importer converts them, with 16 voices and its own master volume.
TEST (FactorySet, JxTonesAreTheirToneBytesConverted)
{
    // VELMOR_SOURCE_DIR must be defined at build time. The file yields 367 tones against 368 JX
    // lines, the one extra being BELL/DING.
    std::ifstream in (std::string (VELMOR_SOURCE_DIR) + "/resources/factory/jx_tones.syx", std::ios::binary);
    ASSERT_TRUE (in.good());
    const std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    const auto tones = scanSyx (bytes);
    ASSERT_EQ (tones.size(), 367u);

    // Keyed by name, so a repeated name would overwrite; the uniqueness test guards against that.
    std::map<std::string, FactoryPreset> jx;
    for (const auto* l : bank ("JX Tones"))
        ASSERT_TRUE (parseFactoryLine (l->text, jx[l->name]));

    for (const auto& tone : tones)
    {
        ASSERT_EQ (jx.count (tone.name), 1u) << tone.name;
        const auto& preset = jx[tone.name];
        for (int i = 0; i < kNumParams; ++i)
        {
            // Master is skipped because each preset sets its own volume.
            if (i == P::master)
                continue;
            // The table writes the converted value to four decimals.
            const double expected = i == P::poly ? 16.0 : (double) tone.values[(size_t) i];
            // Rounding to four decimals can be off by up to 0.00005, plus 1e-6 for float storage;
            // -7.03125 written as -7.0312 is off by exactly 0.00005.
            EXPECT_NEAR (preset.values[(size_t) i], expected, 0.00005 + 1e-6) << tone.name << ": " << kParams[i].id;
        }
    }
}

// No two presets are the same sound under two names: summed over every parameter but the master,
// each scaled to its range, any two presets differ by more than 1 (one switch flipped).
TEST (FactorySet, NoTwoPresetsLieWithinOneOfEachOther)
{
    // Each parameter's difference is divided by its range, so flipping one 0-to-1 switch adds
    // exactly 1.0 and fails the strict check. The 720 lines give 258,840 pairs.
    std::vector<FactoryPreset> presets (lines().size());
    for (size_t i = 0; i < lines().size(); ++i)
        ASSERT_TRUE (parseFactoryLine (lines()[i].text, presets[i]));

    for (size_t i = 0; i < presets.size(); ++i)
        for (size_t j = i + 1; j < presets.size(); ++j)
        {
            double d = 0;
            for (int k = 0; k < kNumParams; ++k)
                if (k != P::master)
                    d += std::abs ((double) presets[i].values[(size_t) k] - (double) presets[j].values[(size_t) k])
                        / (kParams[k].max - kParams[k].min);
            EXPECT_GT (d, 1.0) << lines()[i].bank << "/" << lines()[i].name << " and " << lines()[j].bank << "/"
                               << lines()[j].name;
        }
}

// Every corner of the instrument is heard in several presets, and not only in those named after it.
TEST (FactorySet, EveryFeatureIsHeardAcrossTheSet)
{
    // A feature passes when at least atLeast presets use it and at least elsewhere of those are
    // not named after it.
    struct Feature
    {
        const char* label;
        const char* nameWord; // presets named after the feature do not count towards `elsewhere`
        std::function<bool (const std::array<float, kNumParams>&)> heard;
        int atLeast, elsewhere;
    };
    // A waveform counts only on a DCO whose mix level is above zero, so a wave selected on a
    // silent oscillator is not heard.
    const auto wave = [] (int w)
    {
        return [w] (const std::array<float, kNumParams>& v) {
            return (v[P::mix_d1] > 0 && v[P::d1_wave] == (float) w) || (v[P::mix_d2] > 0 && v[P::d2_wave] == (float) w);
        };
    };
    // Cross modulation modes count only when DCO-2 is audible.
    const auto xmod = [] (int m)
    { return [m] (const std::array<float, kNumParams>& v) { return v[P::xmod] == (float) m && v[P::mix_d2] > 0; }; };
    const auto arpMode = [] (int m) {
        return [m] (const std::array<float, kNumParams>& v)
        { return v[P::arp_on] == 1 && v[P::arp_mode] == (float) m; };
    };
    const Feature features[] = {
        { "saw", "Saw", wave (0), 20, 10 },
        { "pulse", "Pulse", wave (1), 20, 10 },
        { "square", "Square", wave (2), 20, 10 },
        { "saw+pulse", "", wave (3), 20, 10 },
        { "triangle", "", wave (4), 20, 10 },
        { "noise", "Noise", wave (5), 8, 4 },
        { "sync 1", "Sync", xmod (1), 8, 4 },
        { "sync 2", "Sync", xmod (2), 5, 3 },
        { "cross modulation", "Xmod", xmod (3), 8, 4 },
        { "ring", "Ring", xmod (4), 8, 4 },
        { "12 dB slope", "", [] (const auto& v) { return v[P::vcf_slope] == 1; }, 30, 30 },
        { "unison", "Unison", [] (const auto& v) { return v[P::unison] > 1; }, 30, 25 },
        { "mono", "Mono", [] (const auto& v) { return v[P::keymode] == 1; }, 15, 10 },
        { "legato", "Legato", [] (const auto& v) { return v[P::keymode] == 2; }, 10, 8 },
        { "portamento", "Glide", [] (const auto& v) { return v[P::porta] > 0; }, 30, 20 },
        { "arpeggiator outside the Arp presets", "Arp", [] (const auto& v) { return v[P::arp_on] == 1; }, 20, 8 },
        { "arp up", "", arpMode (0), 3, 3 },
        { "arp down", "", arpMode (1), 3, 3 },
        { "arp up and down", "", arpMode (2), 3, 3 },
        { "arp random", "", arpMode (3), 3, 3 },
        { "arp order", "", arpMode (4), 3, 3 },
        { "delay", "Delay", [] (const auto& v) { return v[P::dly_on] == 1 && v[P::dly_mix] > 0; }, 50, 45 },
        { "reverb", "Reverb", [] (const auto& v) { return v[P::rev_on] == 1 && v[P::rev_mix] > 0; }, 50, 45 },
    };
    for (const auto& f : features)
    {
        int count = 0, elsewhere = 0;
        for (const auto& l : lines())
        {
            FactoryPreset p;
            ASSERT_TRUE (parseFactoryLine (l.text, p));
            if (! f.heard (p.values))
                continue;
            ++count;
            // An empty nameWord makes every hit count as elsewhere. The match is a
            // case-insensitive substring, so "Saw" also matches a name such as "Sawtooth". For the
            // arpeggiator, presets in the Arp category are excluded as well.
            const bool namesake = *f.nameWord != 0 && juce::String (l.name).containsIgnoreCase (f.nameWord);
            elsewhere += namesake || (std::string (f.nameWord) == "Arp" && l.category == "Arp") ? 0 : 1;
        }
        EXPECT_GE (count, f.atLeast) << f.label;
        EXPECT_GE (elsewhere, f.elsewhere) << f.label;
    }
}

using FactoryLibraryTest = TempLibraryTest;

TEST_F (FactoryLibraryTest, BrowserExamplesHold)
{
    PresetLibrary library;
    // Both "All" and "" select every category, so the JX and Juno results equal their bank totals,
    // and the 15 Velmor Arp presets match the table counts.
    ASSERT_EQ (library.size(), 720);
    EXPECT_EQ (library.find ("Velmor Factory", "Dance Bass"), 0);
    EXPECT_EQ (library.filter ("Velmor Factory", "Arp", "").size(), 15u);
    EXPECT_EQ (library.filter ("JX Tones", "All", "").size(), 368u);
    EXPECT_EQ (library.filter ("Juno Tones", "", "").size(), 184u);

    // The "bell" search must contain every Bell-category preset and the JX Bell preset, and every
    // hit must have "bell" in its name or category.
    const auto bell = library.filter ("", "", "bell");
    const auto has = [&] (int index) { return std::find (bell.begin(), bell.end(), index) != bell.end(); };
    EXPECT_TRUE (has (library.find ("Velmor Factory", "JX Bell")));
    for (const int index : library.filter ("", "Bell", ""))
        EXPECT_TRUE (has (index)) << library[index].name;
    for (const int index : bell)
        EXPECT_TRUE (library[index].name.containsIgnoreCase ("bell")
                     || library[index].category.containsIgnoreCase ("bell"));
}

// Favourites saved under the names of earlier versions land on presets of this set.
TEST_F (FactoryLibraryTest, MigratedFavouritesFindTheirPresets)
{
    // Old bank spellings and CRLF line endings are used. The eight entries correspond in order to
    // the eight current names checked below.
    writeText (folder.getChildFile ("Favourites.txt"),
               "VELMOR Factory/Spacesynth Lead\r\nExtra Bank 2/Laser Bass\r\nVELMOR Factory/Spacesynth Bass III\r\n"
               "Velmor Factory/Bass Battle Cry\r\nExtra Bank 1/Synthwave Pad\r\nVELMOR Factory/Retrowave Bass\r\n"
               "Extra Bank 1/Italo Disco Arp\r\nVELMOR Factory/Spacesynth Strings");
    PresetLibrary library;
    for (const char* name : { "Dance Lead", "Hit Bass", "Laser Dance Bass III", "Battle Bass", "Neon Pad", "Retro Bass",
                              "Italo Arp", "Dance Strings" })
    {
        const int index = library.find ("Velmor Factory", name);
        ASSERT_GE (index, 0) << name;
        EXPECT_TRUE (library.isFavourite (library[index])) << name;
    }
}
