#pragma once
// The ".velmor" preset file: an XML document with a "VelmorPreset" root element (name,
// category, version) and one "Param" element (id, value) per parameter.

#include "ParamTable.h"

#include <juce_core/juce_core.h>

#include <memory>

// The document of a preset: values in the parameters' own units, in table order.
std::unique_ptr<juce::XmlElement> makePresetXml (const juce::String& name, const juce::String& category,
                                                 const float* values);

// Reads a preset document into values: false, values untouched, unless the root element is
// "VelmorPreset" (any letter case); otherwise every parameter takes its default or the file's
// value limited to its range.
bool readPresetXml (const juce::XmlElement& document, float* values);

// Writes a document with the framework's default XML format (declaration, CR LF line ends).
bool writeXmlFile (const juce::XmlElement& document, const juce::File& file);
