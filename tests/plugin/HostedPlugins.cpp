// The built plug-ins as the framework's own VST3 and LV2 hosts load them.
#include "HostedPlugins.h"
#include "ParamTable.h"

#include <cstdio>

namespace hosting
{
const char* formatName (Format format)
{
    // Any value other than vst3 is named LV2.
    return format == Format::vst3 ? "VST3" : "LV2";
}

juce::File artefacts()
{
    // The path is fixed at build time by a macro.
    return juce::File (VELMOR_ARTEFACTS);
}

juce::File lv2Bundle()
{
    return artefacts().getChildFile ("LV2/VELMOR.lv2");
}

// A VST3 plug-in is found by the path of its bundle, an LV2 one by its URI after a search of the
// bundle's folder. The first description found is instantiated at 48 kHz with 512-sample blocks.
std::unique_ptr<juce::AudioPluginInstance> load (Format format, juce::String& error)
{
    std::unique_ptr<juce::AudioPluginFormat> host;
    juce::String identifier;
    if (format == Format::vst3)
    {
        host = std::make_unique<juce::VST3PluginFormat>();
        identifier = artefacts().getChildFile ("VST3/VELMOR.vst3").getFullPathName();
    }
    else
    {
        auto lv2 = std::make_unique<juce::LV2PluginFormat>();
        // Only the built bundle: the home folder is a private one, so no installed copy is found besides it.
        lv2->searchPathsForPlugins (juce::FileSearchPath (lv2Bundle().getParentDirectory().getFullPathName()), true,
                                    false);
        host = std::move (lv2);
        identifier = "https://orvantix.example/plugins/velmor";
    }

    juce::OwnedArray<juce::PluginDescription> types;
    host->findAllTypesForFile (types, identifier);
    // An empty list leaves the reason in error and returns no instance.
    if (types.isEmpty())
    {
        error = juce::String (formatName (format)) + ": no plug-in found at " + identifier;
        return nullptr;
    }
    juce::AudioPluginFormatManager manager;
    // The manager owns the format once it is added; release hands ownership over, so the
    // unique_ptr does not delete it as well.
    manager.addFormat (host.release());
    return manager.createPluginInstance (*types[0], 48000.0, 512, error);
}

void play (juce::AudioPluginInstance& instance, int blocks)
{
    // No inputs, two outputs, at the rate and block size used by load.
    instance.setPlayConfigDetails (0, 2, 48000.0, 512);
    instance.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        // Both buffers are cleared before each block, so every block is silent and carries no
        // MIDI, whatever the plug-in wrote into them last time.
        audio.clear();
        midi.clear();
        instance.processBlock (audio, midi);
    }
    // Runs the message loop for up to 100 ms.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
}

std::vector<juce::AudioProcessorParameter*> parametersInTableOrder (juce::AudioPluginInstance& instance)
{
    // A table row no parameter matches stays null; if two parameters share a name, the later one
    // wins.
    std::vector<juce::AudioProcessorParameter*> result (kNumParams, nullptr);
    for (auto* parameter : instance.getParameters())
        for (int i = 0; i < kNumParams; ++i)
            if (parameter->getName (1024) == kParams[i].name)
                result[(size_t) i] = parameter;
    return result;
}

float normalised (int index, float real)
{
    const auto& row = kParams[index];
    // Choices run from 0 to count - 1 and switches from 0 to 1; other kinds use the table's range.
    // For example, real 2 of a four-entry choice gives 2 / 3.
    const float lo = row.kind == ParamKind::Choice || row.kind == ParamKind::Bool ? 0.0f : row.min;
    const float hi = row.kind == ParamKind::Choice ? (float) (choiceCount (index) - 1)
        : row.kind == ParamKind::Bool              ? 1.0f
                                                   : row.max;
    return (real - lo) / (hi - lo);
}

std::vector<float> startSound()
{
    std::vector<float> values;
    juce::ChildProcess tool;
    // A tool that fails to start gives an empty list.
    if (! tool.start (juce::StringArray { VELMOR_TOOL_PATH, "show" }))
        return values;
    juce::StringArray lines;
    lines.addLines (tool.readAllProcessOutput());
    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, "\t", "");
        // Rows are kept only in index order 0, 1, 2, and so on, each needing four tab-separated
        // fields, the fourth being the real value; a header or a row whose index isn't the next
        // one is skipped.
        if (fields.size() >= 4 && fields[0].getIntValue() == (int) values.size())
            values.push_back (fields[3].getFloatValue());
    }
    return values;
}
} // namespace hosting
