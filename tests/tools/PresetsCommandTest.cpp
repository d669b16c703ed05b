#include "../presets/TempLibrary.h"
#include "FactoryTable.h"
#include "PresetLibrary.h"
#include "ToolRun.h"

using PresetsCommandTest = TempLibraryTest;

TEST_F (PresetsCommandTest, ListsAndFiltersTheLibrary)
{
    const auto values = parameterDefaults();
    {
        PresetLibrary library;
        library.savePreset ("My Bank", "Bell Lead", "Lead", values.data());
    }

    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "presets" },
          "0\tVelmor Factory\tBass\tDance Bass\n"
          "1\tVelmor Factory\tArp\tArp Dance Bass\n"
          "2\tJX Tones\tBell\tBELL/DING\n"
          "3\tJuno Tones\tBrass\t106 A11 Brass Set 1\n"
          "4\tMy Bank\tLead\tBell Lead\n" },
        { { "presets", "--bank", "JX Tones" }, "2\tJX Tones\tBell\tBELL/DING\n" },
        { { "presets", "--bank", "Velmor Factory", "--category", "Arp" }, "1\tVelmor Factory\tArp\tArp Dance Bass\n" },
        { { "presets", "--category", "All", "--search", "BELL" }, "2\tJX Tones\tBell\tBELL/DING\n4\tMy Bank\tLead\tBell Lead\n" },
        { { "presets", "--bank", "Favourites" }, "" },
        { { "presets", "--search", "nothing like this" }, "" },
    };
    for (const auto& [args, expected] : cases)
    {
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 0) << result.err;
        EXPECT_EQ (result.out, expected) << args.size();
    }
}

TEST_F (PresetsCommandTest, BadOptions)
{
    for (const auto& args : { std::vector<std::string> { "presets", "--colour", "red" },
                              std::vector<std::string> { "presets", "--bank" } })
    {
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 2);
        EXPECT_TRUE (result.out.empty());
        EXPECT_NE (result.err.find ("velmor presets:"), std::string::npos) << result.err;
    }
}
