// velmor: renders, shows and manages the synthesizer's sounds from the command line.
#include "Commands.h"
#include "ToolError.h"
#include "Usage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Each subcommand has one entry. It holds the name compared with argv[1], the handler whose return
// value becomes the exit status, and the synopsis shown in the general usage.
struct Command
{
    const char* name;
    int (*run) (Arguments&);
    const char* synopsis;
    const char* help; // what `velmor NAME --help` prints
};

// listCommands prints the synopses in this order. main scans the table from the top, so the first
// entry with a matching name runs.
const Command kCommands[] = {
    { "render", runRender,
      "render [--preset BANK/NAME | --init] [--set ID=VALUE] [--events FILE | --midi FILE] --out FILE.wav",
      usage::render },
    { "show", runShow, "show [--preset BANK/NAME | --init] [--set ID=VALUE] [--set-text ID=TEXT]", usage::show },
    { "screenshot", runScreenshot,
      "screenshot --out FILE.png [--scale PERCENT] [--preset BANK/NAME | --init] [--set ID=VALUE] [--overlay "
      "browser|save|options|about] [--hover ID]",
      usage::screenshot },
    { "presets", runPresets, "presets [--bank BANK] [--category CATEGORY] [--search TEXT]", usage::presets },
    { "import-syx", runImportSyx, "import-syx FILE...", usage::importSyx },
    { "syx-tones", runSyxTones, "syx-tones FILE...", usage::syxTones },
    { "audit", runAudit,
      "audit [--bank BANK] [--category CATEGORY] [--search TEXT] [--set ID=VALUE] [--reference LUFS] [--jobs N] [--out "
      "FILE]",
      usage::audit },
};

void listCommands (FILE* stream)
{
    std::fprintf (stream, "usage: velmor COMMAND [OPTIONS]\n");
    for (const auto& c : kCommands)
        std::fprintf (stream, "  velmor %s\n", c.synopsis);
    std::fprintf (stream,
                  "  velmor --version\n"
                  "'velmor COMMAND --help' describes a command and its options.\n");
}

// Matches only these exact strings. It is used both for argv[1] and as the predicate over a
// command's own arguments.
bool isHelp (const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}
} // namespace

int main (int argc, char** argv)
{
    // Asked for, the usage goes to standard output; without a command it is an error, on standard error.
    if (argc < 2 || isHelp (argv[1]))
    {
        listCommands (argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // --version is recognized only as the first argument.
    if (std::strcmp (argv[1], "--version") == 0)
    {
        std::printf ("%s\n", usage::versionLine().c_str());
        return 0;
    }

    const std::string name = argv[1];
    // Only the arguments after the command name reach the handler, so the name itself is never
    // parsed as an option.
    const std::vector<std::string> rest (argv + 2, argv + argc);
    Arguments args (rest);
    for (const auto& c : kCommands)
    {
        if (name != c.name)
            continue;
        // --help or -h anywhere among a command's arguments shows its usage instead of running it.
        if (std::any_of (rest.begin(), rest.end(), isHelp))
        {
            std::fputs (c.help, stdout);
            return 0;
        }
        try
        {
            // A ToolError becomes a message prefixed with the command name and exit status 2.
            // Other exceptions are not caught here.
            return c.run (args);
        }
        catch (const ToolError& e)
        {
            std::fprintf (stderr, "velmor %s: %s\n", c.name, e.what());
            return 2;
        }
    }
    // This is reached only when no table entry has the given name.
    std::fprintf (stderr, "velmor: unknown command '%s'\n", name.c_str());
    return 2;
}
