// velmor syx-tones: the tones of JX-8P / Super JX dumps as the importer converts them, without
// touching the library. One line per tone: NAME, CATEGORY and the 90 values as ID=VALUE joined
// by commas, fields separated by tabs. The factory table's "JX Tones" are made from these lines.
#include "Commands.h"
#include "SysexImport.h"
#include "ToolError.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int runSyxTones (Arguments& args)
{
    std::vector<std::string> files;
    while (! args.done())
    {
        const auto argument = args.next();
        if (argument.rfind ("--", 0) == 0)
            throw ToolError ("unknown option '" + argument + "'");
        files.push_back (argument);
    }
    if (files.empty())
        throw ToolError ("no FILE given");

    std::vector<SyxTone> tones;
    for (const auto& path : files)
    {
        std::ifstream in (path, std::ios::binary);
        if (! in)
            throw ToolError ("cannot read file '" + path + "'");
        const std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        for (auto& tone : scanSyx (bytes))
            tones.push_back (std::move (tone));
    }

    for (const auto& tone : tones)
    {
        std::printf ("%s\t%s\t", tone.name.c_str(), tone.category.c_str());
        for (int i = 0; i < kNumParams; ++i)
            std::printf ("%s%s=%.9g", i == 0 ? "" : ",", kParams[i].id, (double) tone.values[(size_t) i]);
        std::printf ("\n");
    }
    return tones.empty() ? 1 : 0;
}
