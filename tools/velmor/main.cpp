// velmor: renders, shows and manages the synthesizer's sounds from the command line.
#include "Commands.h"
#include "ToolError.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Command
{
    const char* name;
    int (*run) (Arguments&);
    const char* synopsis;
};

const Command kCommands[] = {
    { "render", runRender, "render [--preset BANK/NAME | --init] [--set ID=VALUE] [--events FILE | --midi FILE] --out FILE.wav" },
    { "show", runShow, "show [--preset BANK/NAME | --init] [--set ID=VALUE] [--set-text ID=TEXT]" },
    { "screenshot", runScreenshot, "screenshot --out FILE.png [--scale PERCENT] [--preset BANK/NAME | --init] [--set ID=VALUE] [--overlay browser|save|options|about] [--hover ID]" },
    { "presets", runPresets, "presets [--bank BANK] [--category CATEGORY] [--search TEXT]" },
    { "import-syx", runImportSyx, "import-syx FILE..." },
    { "syx-tones", runSyxTones, "syx-tones FILE..." },
    { "audit", runAudit, "audit [--bank BANK] [--category CATEGORY] [--search TEXT] [--set ID=VALUE] [--reference LUFS] [--jobs N] [--out FILE]" },
};

void usage()
{
    std::fprintf (stderr, "usage: velmor COMMAND [OPTIONS]\n");
    for (const auto& c : kCommands)
        std::fprintf (stderr, "  velmor %s\n", c.synopsis);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || std::strcmp (argv[1], "--help") == 0 || std::strcmp (argv[1], "-h") == 0)
    {
        usage();
        return argc < 2 ? 2 : 0;
    }

    const std::string name = argv[1];
    Arguments args (std::vector<std::string> (argv + 2, argv + argc));
    for (const auto& c : kCommands)
    {
        if (name != c.name)
            continue;
        try
        {
            return c.run (args);
        }
        catch (const ToolError& e)
        {
            std::fprintf (stderr, "velmor %s: %s\n", c.name, e.what());
            return 2;
        }
    }
    std::fprintf (stderr, "velmor: unknown command '%s'\n", name.c_str());
    return 2;
}
