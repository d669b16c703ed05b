// velmor import-syx: imports JX-8P / Super JX tone dumps into the user library as the preset
// browser's import does, and prints the browser's status text for the result.
#include "Commands.h"
#include "PresetLibrary.h"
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

        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argument.c_str()));
        if (! file.existsAsFile())
            throw ToolError ("cannot read file '" + argument + "'");
        files.push_back (file);
    }
    if (files.empty())
        throw ToolError ("no FILE given");

    // Files one after another; the bank reported is that of the last file that gave tones.
    PresetLibrary library;
    int total = 0;
    juce::String bank;
    for (const auto& file : files)
    {
        juce::String fileBank;
        const int count = library.importSyxFile (file, &fileBank);
        if (count > 0)
        {
            total += count;
            bank = fileBank;
        }
    }

    if (total == 0)
    {
        std::printf ("No JX-8P / Super JX tone data found in the file.\n");
        return 1;
    }

    std::printf ("%s\n", ("Imported " + juce::String (total) + " tone(s) into \"" + bank + "\"").toRawUTF8());
    return 0;
}
