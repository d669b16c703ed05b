#pragma once
// The ".velmor" preset file: an XML document with a "VelmorPreset" root element (name,
// category, version) and one "Param" element (id, value) per parameter.

#include "ParamTable.h"

#include <juce_core/juce_core.h>

#include <memory>

// The document of a preset: values in the parameters' own units, in table order.
std::unique_ptr<juce::XmlElement> makePresetXml (const juce::String& name, const juce::String& category,
                                                 const float* values);

// The number of a value text, as the framework's number reader gives it: leading white space, a sign, then
// "nan", "inf" (any letter case) or a decimal number; 0 for anything else. The framework's reader itself
// overflows a signed int on an exponent of many digits; this one reads such numbers as infinity or 0.
double readValueText (const juce::String& text);

// Reads a preset document into values: false, values untouched, unless the root element is
// "VelmorPreset" (any letter case); otherwise every parameter takes its default or the file's
// value (read by readValueText; NaN counts as 0) limited to its range. A document of an older version is
// first brought forward (bringPresetForward, DocumentVersion.h); elements and attributes not understood are
// ignored.
bool readPresetXml (const juce::XmlElement& document, float* values);

// Reads a preset file into values as readPresetXml does: false, values untouched, when the file cannot
// be read or is not a safe XML document (see UntrustedXml.h).
bool readPresetFile (const juce::File& file, float* values);

// Writes a document with the framework's default XML format (declaration, CR LF line ends).
bool writeXmlFile (const juce::XmlElement& document, const juce::File& file);
