// velmor import-syx: imports JX-8P / Super JX tone dumps into the user library as the preset
// browser's import does, and prints the browser's status text for the result.
#include "Commands.h"
#include "PresetLibrary.h"
#include "SyxImportStatus.h"
#include "ArgumentFile.h"
#include "ToolError.h"

#include <cstdio>
#include <vector>

int runImportSyx (Arguments& args)
{
    std::vector<juce::File> files;
    while (! args.done())
    {
        const auto argument = args.next();
        if (argument.rfind ("--", 0) == 0)
            throw ToolError ("unknown option '" + argument + "'");

        const auto file = argumentFile (argument);
        if (! file.existsAsFile())
            throw ToolError ("cannot read file '" + argument + "'");
        files.push_back (file);
    }
    if (files.empty())
        throw ToolError ("no FILE given");

    // Files one after another; the bank reported is that of the last file that gave tones.
    PresetLibrary library;
    int total = 0, failed = 0;
    juce::String bank;
    for (const auto& file : files)
    {
        juce::String fileBank;
        int fileFailed = 0;
        const int count = library.importSyxFile (file, &fileBank, nullptr, &fileFailed);
        total += count;
        failed += fileFailed;
        if (count > 0 || fileFailed > 0)
            bank = fileBank;
    }

    std::printf ("%s\n", syxImportStatus (total, failed, bank).toRawUTF8());
    return total > 0 && failed == 0 ? 0 : 1;
}
