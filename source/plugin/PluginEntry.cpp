// The plug-in's entry point: the framework's wrappers create each instance through this, a processor with
// the panel as its editor; the instance made last on each thread is kept for the format layers around the
// wrappers (LastMadeProcessor.h).
#include "LastMadeProcessor.h"
#include "VelmorEditor.h"
#include "VelmorProcessor.h"

namespace
{
juce::AudioProcessorEditor* makePanel (VelmorProcessor& processor)
{
    return new VelmorEditor (processor);
}

thread_local juce::AudioProcessor* lastMade = nullptr;
} // namespace

juce::AudioProcessor* lastMadeProcessor() noexcept
{
    return lastMade;
}

void forgetLastMadeProcessor() noexcept
{
    lastMade = nullptr;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new VelmorProcessor (makePanel);
    lastMade = processor;
    return processor;
}
