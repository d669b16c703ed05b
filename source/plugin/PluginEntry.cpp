// The plug-in's entry point: the framework's wrappers create each instance through this, a processor with
// the panel as its editor.
#include "VelmorEditor.h"
#include "VelmorProcessor.h"

namespace
{
juce::AudioProcessorEditor* makePanel (VelmorProcessor& processor)
{
    return new VelmorEditor (processor);
}
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelmorProcessor (makePanel);
}
