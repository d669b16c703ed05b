// The velmor tool's --help for each subcommand, the command list and --version.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
struct CommandHelp
{
    const char* command;
    std::vector<const char*> options; // every option the command takes appears in its help
};

const CommandHelp kCommandHelps[] = {
    { "render",
      { "--preset", "--init", "--set", "--set-text", "--rate", "--block", "--oversampling", "--velocity-curve",
        "--chorus-noise", "--tempo", "--play", "--ppq", "--events", "--midi", "--samples", "--seconds", "--out" } },
    { "show", { "--preset", "--init", "--set", "--set-text" } },
    { "screenshot", { "--out", "--scale", "--preset", "--init", "--set", "--set-text", "--overlay", "--hover" } },
    { "presets", { "--bank", "--category", "--search" } },
    { "import-syx", { "FILE..." } },
    { "syx-tones", { "FILE..." } },
    { "audit", { "--bank", "--category", "--search", "--set", "--set-text", "--reference", "--jobs", "--out" } },
};
} // namespace

TEST (ToolUsage, EveryCommandAnswersHelpWithItsOwnUsage)
{
    for (const auto& c : kCommandHelps)
    {
        // Alone, in short form, and after other arguments (the command does not run: no --out is needed).
        for (const auto& args :
             { std::vector<std::string> { c.command, "--help" }, std::vector<std::string> { c.command, "-h" },
               std::vector<std::string> { c.command, "--init", "--bank", "x", "--help" } })
        {
            const auto result = runTool (args);
            EXPECT_EQ (result.status, 0) << c.command << " " << args.back() << ": " << result.err;
            EXPECT_TRUE (result.err.empty()) << c.command << ": " << result.err;
            EXPECT_EQ (result.out.rfind (std::string ("usage: velmor ") + c.command + " ", 0), 0u) << result.out;
            for (const char* option : c.options)
                EXPECT_NE (result.out.find (option), std::string::npos) << c.command << " lacks " << option;
            EXPECT_NE (result.out.find ("-h, --help"), std::string::npos) << c.command;
        }
    }
}

TEST (ToolUsage, CommandListAndVersion)
{
    // Asked for, the list goes to standard output; without a command it is an error on standard error.
    for (const char* flag : { "--help", "-h" })
    {
        const auto result = runTool ({ flag });
        EXPECT_EQ (result.status, 0);
        EXPECT_TRUE (result.err.empty());
        for (const auto& c : kCommandHelps)
            EXPECT_NE (result.out.find (std::string ("  velmor ") + c.command + " "), std::string::npos) << c.command;
    }
    const auto bare = runTool ({});
    EXPECT_EQ (bare.status, 2);
    EXPECT_TRUE (bare.out.empty());
    EXPECT_NE (bare.err.find ("usage: velmor COMMAND"), std::string::npos);

    // The project's version, then the build: the commit (or that it is unknown) and the build type.
    const auto version = runTool ({ "--version" });
    EXPECT_EQ (version.status, 0);
    EXPECT_TRUE (version.err.empty());
    const std::regex line (R"(velmor (\d+\.\d+\.\d+) \((commit [0-9a-f]{7,}(\+changes)?|unknown commit), \S.*\)\n)");
    std::smatch match;
    ASSERT_TRUE (std::regex_match (version.out, match, line)) << version.out;
    EXPECT_EQ (match[1].str(), VELMOR_PROJECT_VERSION);
}

TEST (ToolUsage, UnknownCommandsAndOptionsStayErrors)
{
    const auto command = runTool ({ "paint", "--help" });
    EXPECT_EQ (command.status, 2);
    EXPECT_NE (command.err.find ("unknown command 'paint'"), std::string::npos) << command.err;

    const auto option = runTool ({ "render", "--helpful" });
    EXPECT_EQ (option.status, 2);
    EXPECT_NE (option.err.find ("velmor render: unknown option '--helpful'"), std::string::npos) << option.err;
}
