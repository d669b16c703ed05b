// velmor presets: the library (factory presets, then the user banks on disk), filtered as the
// preset browser filters, one preset per line: INDEX, BANK, CATEGORY, NAME separated by tabs.
#include "Commands.h"
#include "PresetFilter.h"
#include "PresetLibrary.h"
#include "ToolError.h"

#include <cstdio>

int runPresets (Arguments& args)
{
    PresetFilter filter;
    while (! args.done())
    {
        const auto option = args.next();
        if (! filter.consume (option, args))
            throw ToolError ("unknown option '" + option + "'");
    }

    const PresetLibrary library;
    for (const int index : filter.select (library))
    {
        const auto& record = library[index];
        std::printf ("%d\t%s\t%s\t%s\n", index, record.bank.toRawUTF8(), record.category.toRawUTF8(),
                     record.name.toRawUTF8());
    }
    return 0;
}
