/*
 * Collects the sound options from the command line and later applies them to a processor. consume
 * only records a preset name, the init flag and an ordered list of edits, and touches no
 * processor. apply then rejects --preset together with --init. It loads the preset or sets every
 * parameter to its default, and plays the edits in the order they were typed. Every value reaches
 * the processor through its host parameters, normalised and with the host notified.
 */
#include "SoundOptions.h"
#include "ToolError.h"
#include "VelmorProcessor.h"

namespace
{
// Splits "ID=VALUE" and finds the parameter.
int splitAssignment (const std::string& option, const std::string& text, std::string& rest)
{
    // Only the first '=' splits, so "X=1=2" gives the id X and the value text "1=2".
    const auto equals = text.find ('=');
    if (equals == std::string::npos)
        throw ToolError ("option " + option + ": '" + text + "' is not of the form ID=VALUE");
    const std::string id = text.substr (0, equals);
    rest = text.substr (equals + 1);
    const int index = findParam (id);
    if (index < 0)
        throw ToolError ("option " + option + ": unknown parameter '" + id + "'");
    return index;
}
} // namespace

bool SoundOptions::consume (const std::string& option, Arguments& args)
{
    if (option == "--preset")
    {
        preset = args.value (option);
        // Only the presence of a slash is checked here. apply splits at the first slash, so
        // "A/B/C" means bank A and name B/C.
        if (preset.find ('/') == std::string::npos)
            throw ToolError ("option --preset: '" + preset + "' is not of the form BANK/NAME");
        return true;
    }
    if (option == "--init")
    {
        init = true;
        return true;
    }
    if (option == "--set" || option == "--set-text")
    {
        std::string rest;
        const int index = splitAssignment (option, args.value (option), rest);
        if (option == "--set")
        {
            double v = 0;
            if (! parseDouble (rest, v))
                throw ToolError ("option --set: '" + rest + "' is not a number");
            // The value is kept in the parameter's own units; setParameterValue converts it to the
            // normalised range later.
            edits.push_back ({ false, index, (float) v, {} });
        }
        else
        {
            edits.push_back ({ true, index, 0.0f, rest });
        }
        return true;
    }
    return false;
}

void setParameterValue (VelmorProcessor& processor, int index, float value)
{
    // An id that the parameter tree does not hold is skipped without an error.
    if (auto* parameter = processor.params.getParameter (kParams[index].id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void SoundOptions::apply (VelmorProcessor& processor) const
{
    // The conflict is checked here rather than in consume, because the two options may arrive in
    // either order.
    if (init && ! preset.empty())
        throw ToolError ("options --preset and --init exclude each other");

    if (! preset.empty())
    {
        const auto slash = preset.find ('/');
        const juce::String bank (preset.substr (0, slash));
        const juce::String name (preset.substr (slash + 1));
        const int index = processor.library.find (bank, name);
        if (index < 0)
            throw ToolError ("unknown preset '" + preset + "'");
        processor.loadPreset (index);
        // Success is judged only by currentPreset having become the requested index after loading.
        if (processor.currentPreset != index)
            throw ToolError ("preset '" + preset + "' could not be read");
    }
    else if (init)
    {
        for (int i = 0; i < kNumParams; ++i)
            setParameterValue (processor, i, kParams[i].def);
    }

    // Edits run after the starting sound, in command-line order, so a later edit of the same
    // parameter wins over an earlier one.
    for (const auto& edit : edits)
    {
        if (! edit.fromText)
        {
            setParameterValue (processor, edit.index, edit.value);
            continue;
        }
        // The value box of the editor reads typed text by the parameter's own text rule.
        if (auto* parameter = processor.params.getParameter (kParams[edit.index].id))
            parameter->setValueNotifyingHost (parameter->getValueForText (juce::String (edit.text)));
    }
}
