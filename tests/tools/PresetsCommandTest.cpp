/*
 * Checks the presets command against a temporary library holding the factory banks plus one user
 * preset. The command prints one tab-separated line per preset: its library index, bank, category
 * and name. The --bank, --category and --search options narrow that list. Unknown options, and
 * options without their value, end with status 2 and an error prefixed by the command's name.
 */
#include "../presets/TempLibrary.h"
#include "FactoryTable.h"
#include "PresetLibrary.h"
#include "ToolRun.h"

using PresetsCommandTest = TempLibraryTest;

TEST_F (PresetsCommandTest, ListsAndFiltersTheLibrary)
{
    const auto values = parameterDefaults();
    PresetLibrary library;
    // A single user preset, made from the parameter defaults, in its own bank and category, so the
    // unfiltered listing ends with it.
    library.savePreset ("My Bank", "Bell Lead", "Lead", values.data());
    // Builds each expected line from the library's own index and category, so the test follows the
    // library's numbering instead of fixed numbers.
    const auto line = [&] (const char* bank, const char* name)
    {
        const int index = library.find (bank, name);
        return std::to_string (index) + "\t" + bank + "\t" + library[index].category.toStdString() + "\t" + name + "\n";
    };

    // "ding" matches both "BELL/DING" and "DING DONG", and "BELL L" matches "Bell Lead", so search
    // is a case-insensitive substring match. Category "All" does not filter. An empty bank and a
    // search with no match both print nothing and still exit with 0.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "presets", "--bank", "JX Tones", "--search", "ding" },
          line ("JX Tones", "BELL/DING") + line ("JX Tones", "DING DONG") },
        { { "presets", "--bank", "Velmor Factory", "--category", "Arp", "--search", "dance bass" },
          line ("Velmor Factory", "Arp Dance Bass") },
        { { "presets", "--category", "All", "--search", "BELL L" }, line ("My Bank", "Bell Lead") },
        { { "presets", "--bank", "My Bank" }, line ("My Bank", "Bell Lead") },
        { { "presets", "--bank", "Favourites" }, "" },
        { { "presets", "--search", "nothing like this" }, "" },
    };
    for (const auto& [args, expected] : cases)
    {
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_EQ (result.out, expected) << args.size();
    }

    // Everything: the factory presets in table order, then the user bank.
    const auto result = runTool ({ "presets" });
    juce::StringArray lines;
    lines.addLines (juce::String (result.out));
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 721);
    EXPECT_EQ (lines[0], "0\tVelmor Factory\tBass\tDance Bass");
    EXPECT_EQ (lines[720] + "\n", juce::String (line ("My Bank", "Bell Lead")));
}

TEST_F (PresetsCommandTest, BadOptions)
{
    // An option the command does not know, and --bank with its value missing.
    for (const auto& args : { std::vector<std::string> { "presets", "--colour", "red" },
                              std::vector<std::string> { "presets", "--bank" } })
    {
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 2);
        EXPECT_TRUE (result.out.empty());
        EXPECT_NE (result.err.find ("velmor presets:"), std::string::npos) << result.err;
    }
}
