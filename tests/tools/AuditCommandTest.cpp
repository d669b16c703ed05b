// velmor audit and velmor syx-tones, run as a user runs them.
#include "../presets/SyxDumps.h"
#include "../presets/TempLibrary.h"
#include "ToolRun.h"
#include "FactoryTable.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>

namespace
{
juce::StringArray tableRows (const juce::File& table)
{
    juce::StringArray rows;
    rows.addLines (table.loadFileAsString());
    rows.removeEmptyStrings();
    return rows;
}

std::vector<FactoryPreset> factorySet()
{
    std::vector<FactoryPreset> presets;
    for (auto line = factoryPresetTable; *line != nullptr; ++line)
    {
        FactoryPreset p;
        if (parseFactoryLine (*line, p))
            presets.push_back (p);
    }
    return presets;
}

// The audit's measure, written out here on its own: every parameter but the master, scaled to its range.
double distance (const FactoryPreset& a, const FactoryPreset& b)
{
    double sum = 0;
    for (int i = 0; i < kNumParams; ++i)
        if (i != P::master)
            sum += std::abs ((double) a.values[(size_t) i] - (double) b.values[(size_t) i])
                / (kParams[i].max - kParams[i].min);
    return sum;
}

const FactoryPreset& preset (const std::vector<FactoryPreset>& set, const std::string& name)
{
    for (const auto& p : set)
        if (p.name == name)
            return p;
    throw std::runtime_error ("no preset " + name);
}

// --set options that turn the audited preset into `model` (the master volume left as it is).
std::vector<std::string> copyOf (const FactoryPreset& model)
{
    std::vector<std::string> args;
    for (int i = 0; i < kNumParams; ++i)
    {
        if (i == P::master)
            continue;
        char item[96];
        std::snprintf (item, sizeof item, "%s=%.9g", kParams[i].id, (double) model.values[(size_t) i]);
        args.push_back ("--set");
        args.push_back (item);
    }
    return args;
}
} // namespace

using AuditCommandTest = TempLibraryTest;

// Renders all 720 factory presets: the one run of the whole set in the suite.
TEST_F (AuditCommandTest, TheWholeFactorySetPasses)
{
    const auto table = juce::File::createTempFile (".tsv");
    const auto result = runTool ({ "audit", "--out", table.getFullPathName().toStdString() });
    EXPECT_EQ (result.status, 0) << result.out.substr (result.out.size() > 4000 ? result.out.size() - 4000 : 0)
                                 << result.err;

    const auto rows = tableRows (table);
    ASSERT_EQ (rows.size(), 721);
    EXPECT_EQ (rows[0],
               "index\tbank\tname\tcategory\tmaster\tpeak_dbfs\tloudness_lufs\tdeviation_db\tdc_dbfs\tlimiter_ms\t"
               "nearest\tdistance\tlikest\tdifference_db\tshape\tverdict");
    const auto set = factorySet();
    ASSERT_EQ (set.size(), 720u);
    for (int i = 1; i < rows.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (rows[i], "\t", "");
        ASSERT_EQ (fields.size(), 16) << rows[i];
        EXPECT_EQ (fields[0].getIntValue(), i - 1);
        EXPECT_EQ (fields[15], "pass") << rows[i];
        // Loudness is matched: the deviation column stays inside the window of its category.
        EXPECT_LE (std::abs (fields[7].getDoubleValue()), fields[3] == "FX" ? 6.0 : 3.0) << rows[i];

        // The nearest neighbour is the one the measure finds, beyond the twin distance; no compared
        // render comes within 10 dB of this one.
        const auto& self = set[(size_t) i - 1];
        size_t nearest = 0;
        double nearestDistance = 1e9;
        for (size_t j = 0; j < set.size(); ++j)
            if (j != (size_t) i - 1 && distance (self, set[j]) < nearestDistance)
            {
                nearestDistance = distance (self, set[j]);
                nearest = j;
            }
        EXPECT_NEAR (fields[11].getDoubleValue(), nearestDistance, 0.0015) << rows[i];
        EXPECT_NEAR (distance (self, set[nearest]), nearestDistance, 1e-9);
        EXPECT_GT (nearestDistance, 1.0) << rows[i] << " lies near " << set[nearest].name;
        EXPECT_TRUE (fields[10].startsWith (juce::String (set[nearest].bank + "/"))) << rows[i];
        EXPECT_GE (fields[13].getDoubleValue(), -10.0) << rows[i];
    }

    juce::StringArray lines;
    lines.addLines (juce::String (result.out));
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 721);
    EXPECT_TRUE (lines[720].startsWith ("audit: 720 presets")) << lines[720];
    EXPECT_TRUE (lines[720].endsWith (" 0 failing")) << lines[720];
    table.deleteFile();
}

// A preset made into a copy of another is a twin by its parameters and by its render; one that
// differs from it only in switches nobody hears (the delay's ping-pong while the delay is off, the
// reverb's damping while the reverb is off) is no twin by parameters, but its render gives it away.
TEST_F (AuditCommandTest, TwinsFail)
{
    const auto set = factorySet();
    const auto& model = preset (set, "Neon Bass");
    ASSERT_EQ (model.values[P::dly_on], 0.0f);
    ASSERT_EQ (model.values[P::rev_on], 0.0f);
    ASSERT_EQ (model.values[P::dly_ping], 1.0f);

    struct Case
    {
        std::vector<std::string> extra;
        bool parameterTwin;
    };
    const Case cases[] = {
        { {}, true },
        { { "--set", "dly_ping=0", "--set", "rev_damp=0.5" }, false },
    };
    const auto table = juce::File::createTempFile (".tsv");
    for (const auto& c : cases)
    {
        std::vector<std::string> args = { "audit", "--search", "Neon Bass II", "--out",
                                          table.getFullPathName().toStdString() };
        for (const auto& a : copyOf (model))
            args.push_back (a);
        args.insert (args.end(), c.extra.begin(), c.extra.end());
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 1) << result.err;

        const auto rows = tableRows (table);
        ASSERT_EQ (rows.size(), 2);
        const auto fields = juce::StringArray::fromTokens (rows[1], "\t", "");
        ASSERT_EQ (fields.size(), 16) << rows[1];
        EXPECT_EQ (fields[2], "Neon Bass II");
        EXPECT_EQ (fields[10], "Velmor Factory/Neon Bass") << rows[1];
        EXPECT_EQ (fields[12], "Velmor Factory/Neon Bass") << rows[1];
        EXPECT_NEAR (fields[11].getDoubleValue(), c.parameterTwin ? 0.0 : 1.1, 0.001) << rows[1];
        EXPECT_LT (fields[13].getDoubleValue(), -60.0) << rows[1];
        EXPECT_EQ (fields[15].contains ("twin of Velmor Factory/Neon Bass"), c.parameterTwin) << rows[1];
        EXPECT_TRUE (fields[15].contains ("sounds like Velmor Factory/Neon Bass")) << rows[1];
        EXPECT_NE (result.out.find ("1 failing"), std::string::npos) << result.out;
    }

    // As shipped, the preset has neither twin.
    const auto shipped =
        runTool ({ "audit", "--search", "Neon Bass II", "--out", table.getFullPathName().toStdString() });
    EXPECT_EQ (shipped.status, 0) << shipped.out;
    EXPECT_FALSE (tableRows (table)[1].contains ("twin")) << tableRows (table)[1];
    EXPECT_FALSE (tableRows (table)[1].contains ("sounds like")) << tableRows (table)[1];
    table.deleteFile();
}

// A preset made silent, or pushed into the limiter, fails, and the status says so.
TEST_F (AuditCommandTest, FailingPresetsAreReported)
{
    const auto table = juce::File::createTempFile (".tsv");
    const std::pair<std::string, std::string> cases[] = {
        { "master=0", "FAIL: silent" },
        { "vca_level=0", "FAIL: silent" },
    };
    for (const auto& [edit, failure] : cases)
    {
        const auto result = runTool (
            { "audit", "--search", "Battle Bass", "--set", edit, "--out", table.getFullPathName().toStdString() });
        EXPECT_EQ (result.status, 1) << edit << result.err;
        const auto rows = tableRows (table);
        ASSERT_EQ (rows.size(), 2) << edit;
        EXPECT_TRUE (rows[1].contains (failure)) << rows[1];
        EXPECT_NE (result.out.find ("1 failing"), std::string::npos) << result.out;
    }

    // Full master volume with full warmth and a raised filter drives the output limiter.
    const auto loud = runTool ({ "audit", "--search", "Battle Bass", "--set", "master=1", "--set", "vcf_freq=0.8",
                                 "--set", "vca_level=1", "--out", table.getFullPathName().toStdString() });
    EXPECT_EQ (loud.status, 1);
    EXPECT_TRUE (tableRows (table)[1].contains ("limiter")) << tableRows (table)[1];

    // Measured against a reference loudness far below the preset, it is too loud.
    const auto reference = runTool (
        { "audit", "--search", "Battle Bass", "--reference", "-40", "--out", table.getFullPathName().toStdString() });
    EXPECT_EQ (reference.status, 1);
    EXPECT_TRUE (tableRows (table)[1].contains ("too loud")) << tableRows (table)[1];
    table.deleteFile();
}

TEST_F (AuditCommandTest, BadInput)
{
    const std::vector<std::string> cases[] = {
        { "audit", "--colour", "red" },
        { "audit", "--search", "no preset is called like this" },
        { "audit", "--set", "nothing=1" },
        { "audit", "--jobs", "0" },
    };
    for (const auto& args : cases)
    {
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 2) << args[1];
        EXPECT_NE (result.err.find ("velmor audit:"), std::string::npos) << result.err;
    }
}

TEST_F (AuditCommandTest, SyxTonesPrintsTheImportersConversion)
{
    auto tone = toneBytes ("LINE TEST");
    tone[34] = 80;   // cutoff
    tone[43] = 0x40; // chorus JX II
    const auto file = juce::File::createTempFile (".syx");
    const auto message = fullToneMessage (tone);
    ASSERT_TRUE (file.replaceWithData (message.data(), message.size()));

    const auto result = runTool ({ "syx-tones", file.getFullPathName().toStdString() });
    EXPECT_EQ (result.status, 0) << result.err;

    const auto converted = convertTone (tone.data());
    std::string expected = converted.name + "\t" + converted.category + "\t";
    for (int i = 0; i < kNumParams; ++i)
    {
        char item[64];
        std::snprintf (item, sizeof item, "%s%s=%.9g", i == 0 ? "" : ",", kParams[i].id,
                       (double) converted.values[(size_t) i]);
        expected += item;
    }
    EXPECT_EQ (result.out, expected + "\n");
    EXPECT_NE (result.out.find (",vcf_freq=0.605000019,"), std::string::npos);
    EXPECT_NE (result.out.find (",chorus=5,"), std::string::npos);

    const auto empty = juce::File::createTempFile (".syx");
    ASSERT_TRUE (empty.replaceWithText ("no tones here"));
    EXPECT_EQ (runTool ({ "syx-tones", empty.getFullPathName().toStdString() }).status, 1);
    EXPECT_EQ (runTool ({ "syx-tones", "/no/such/file.syx" }).status, 2);
    file.deleteFile();
    empty.deleteFile();
}
