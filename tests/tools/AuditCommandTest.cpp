// velmor audit and velmor syx-tones, run as a user runs them.
#include "../presets/SyxDumps.h"
#include "../presets/TempLibrary.h"
#include "ToolRun.h"

#include <juce_core/juce_core.h>

namespace
{
juce::StringArray tableRows (const juce::File& table)
{
    juce::StringArray rows;
    rows.addLines (table.loadFileAsString());
    rows.removeEmptyStrings();
    return rows;
}
} // namespace

using AuditCommandTest = TempLibraryTest;

// Renders all 720 factory presets: the one run of the whole set in the suite.
TEST_F (AuditCommandTest, TheWholeFactorySetPasses)
{
    const auto table = juce::File::createTempFile (".tsv");
    const auto result = runTool ({ "audit", "--out", table.getFullPathName().toStdString() });
    EXPECT_EQ (result.status, 0) << result.out.substr (result.out.size() > 4000 ? result.out.size() - 4000 : 0) << result.err;

    const auto rows = tableRows (table);
    ASSERT_EQ (rows.size(), 721);
    EXPECT_TRUE (rows[0].startsWith ("index\tbank\tname\tcategory\tmaster\tpeak_dbfs\tloudness_lufs"));
    for (int i = 1; i < rows.size(); ++i)
    {
        const auto fields = juce::StringArray::fromTokens (rows[i], "\t", "");
        ASSERT_EQ (fields.size(), 12) << rows[i];
        EXPECT_EQ (fields[0].getIntValue(), i - 1);
        EXPECT_EQ (fields[11], "pass") << rows[i];
        // Loudness is matched: the deviation column stays inside the window of its category.
        EXPECT_LE (std::abs (fields[7].getDoubleValue()), fields[3] == "FX" ? 6.0 : 3.0) << rows[i];
    }

    juce::StringArray lines;
    lines.addLines (juce::String (result.out));
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 721);
    EXPECT_TRUE (lines[720].startsWith ("audit: 720 presets")) << lines[720];
    EXPECT_TRUE (lines[720].endsWith (" 0 failing")) << lines[720];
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
        const auto result = runTool ({ "audit", "--search", "Battle Bass", "--set", edit, "--out",
                                       table.getFullPathName().toStdString() });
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
    const auto reference = runTool ({ "audit", "--search", "Battle Bass", "--reference", "-40", "--out",
                                      table.getFullPathName().toStdString() });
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
    tone[34] = 80;  // cutoff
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
        std::snprintf (item, sizeof item, "%s%s=%.9g", i == 0 ? "" : ",", kParams[i].id, (double) converted.values[(size_t) i]);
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
