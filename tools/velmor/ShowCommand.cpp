// velmor show: the sound that render would start from, one parameter per line.
#include "Commands.h"
#include "SoundOptions.h"
#include "ToolError.h"
#include "VelmorProcessor.h"

#include <cstdio>

// Accepts only sound options, throwing on anything else before a processor is built. Then it
// prints each parameter in table order, with its raw value to nine significant digits and the text
// formatParamValue gives for it.
int runShow (Arguments& args)
{
    SoundOptions sound;
    while (! args.done())
    {
        const auto option = args.next();
        if (! sound.consume (option, args))
            throw ToolError ("unknown option '" + option + "'");
    }

    VelmorProcessor processor;
    sound.apply (processor);

    for (int i = 0; i < kNumParams; ++i)
    {
        const float value = processor.params.getRawParameterValue (kParams[i].id)->load();
        std::printf ("%d\t%s\t%s\t%.9g\t%s\n", i, kParams[i].id, kParams[i].name, (double) value,
                     formatParamValue (i, value).c_str());
    }
    return 0;
}
