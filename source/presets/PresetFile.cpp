#include "PresetFile.h"

#include <cmath>

std::unique_ptr<juce::XmlElement> makePresetXml (const juce::String& name, const juce::String& category,
                                                 const float* values)
{
    auto root = std::make_unique<juce::XmlElement> ("VelmorPreset");
    root->setAttribute ("name", name);
    root->setAttribute ("category", category);
    root->setAttribute ("version", "1.0");

    for (int i = 0; i < kNumParams; ++i)
    {
        auto* param = root->createNewChildElement ("Param");
        param->setAttribute ("id", kParams[i].id);
        param->setAttribute ("value", (double) values[i]);
    }
    return root;
}

bool readPresetXml (const juce::XmlElement& document, float* values)
{
    if (! document.getTagName().equalsIgnoreCase ("VelmorPreset"))
        return false;

    for (int i = 0; i < kNumParams; ++i)
        values[i] = kParams[i].def;

    for (auto* param : document.getChildIterator())
    {
        if (! param->getTagName().equalsIgnoreCase ("Param"))
            continue;

        const int index = findParam (param->getStringAttribute ("id").toStdString());
        if (index < 0)
            continue;

        auto value = (float) param->getDoubleAttribute ("value", 0.0);
        if (std::isnan (value))
            value = 0.0f;

        const auto& def = kParams[index];
        if (value < def.min)
            value = def.min;
        else if (value > def.max)
            value = def.max;
        values[index] = value;
    }
    return true;
}

bool writeXmlFile (const juce::XmlElement& document, const juce::File& file)
{
    return document.writeTo (file);
}
