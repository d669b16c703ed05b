// The preset document: writing it, reading it into parameter values, and reading a preset file.
#include "PresetFile.h"

#include "DocumentVersion.h"
#include "TextNumbers.h"
#include "UntrustedXml.h"

#include <cmath>
#include <limits>

// Sign and the words "nan" and "inf" are handled on the text after leading white space, and
// everything else goes to readLeadingDouble with the untrimmed text. "  -Infinity" gives minus
// infinity, while "-nan" still gives NaN because the sign is kept only for infinity.
double readValueText (const juce::String& text)
{
    const auto trimmed = text.trimStart();
    const bool negative = trimmed.startsWithChar ('-');
    const auto word = negative || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;
    if (word.startsWithIgnoreCase ("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (word.startsWithIgnoreCase ("inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return readLeadingDouble (text.toStdString());
}

// Writes one Param per parameter in table order, so values must hold kNumParams entries; the
// version attribute is always the current kDocumentVersion.
std::unique_ptr<juce::XmlElement> makePresetXml (const juce::String& name, const juce::String& category,
                                                 const float* values)
{
    auto root = std::make_unique<juce::XmlElement> ("VelmorPreset");
    root->setAttribute ("name", name);
    root->setAttribute ("category", category);
    root->setAttribute ("version", versionText (kDocumentVersion));

    for (int i = 0; i < kNumParams; ++i)
    {
        auto* param = root->createNewChildElement ("Param");
        param->setAttribute ("id", kParams[i].id);
        param->setAttribute ("value", (double) values[i]);
    }
    return root;
}

bool readPresetXml (const juce::XmlElement& original, float* values)
{
    if (! original.getTagName().equalsIgnoreCase ("VelmorPreset"))
        return false;
    // A document of an older version is given what the versions since changed; a newer one is read as far
    // as it is understood.
    juce::XmlElement document (original);
    // Works on a copy, because bringPresetForward changes the document it is given and the
    // caller's is const.
    bringPresetForward (document);

    // Defaults are filled only after the tag check, so a rejected document leaves values as they
    // were. A parameter with no Param element keeps its default, and when an id repeats, the last
    // one wins.
    for (int i = 0; i < kNumParams; ++i)
        values[i] = kParams[i].def;

    for (auto* param : document.getChildIterator())
    {
        if (! param->getTagName().equalsIgnoreCase ("Param"))
            continue;

        const int index = findParam (param->getStringAttribute ("id").toStdString());
        if (index < 0)
            continue;

        // Infinity passes the NaN test and is then pinned by the range check: for a parameter
        // ranged 0 to 1, "inf" stores 1 and "-5" stores 0.
        auto value = (float) readValueText (param->getStringAttribute ("value"));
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

bool readPresetFile (const juce::File& file, float* values)
{
    const auto document = parseUntrustedXmlFile (file);
    // Short-circuits, so a file that fails to parse never reaches readPresetXml and values stay
    // untouched.
    return document != nullptr && readPresetXml (*document, values);
}

bool writeXmlFile (const juce::XmlElement& document, const juce::File& file)
{
    return document.writeTo (file);
}
