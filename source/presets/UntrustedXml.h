#pragma once
// XML that comes from outside (files, a host's stored state): read by the framework's parser only in the
// forms that parser handles safely.

#include <juce_core/juce_core.h>

#include <memory>

// False for the forms the framework's parser cannot be trusted with, which the plug-in never writes:
// - a document type declaration: its entities expand without a bound and may name other files;
// - a processing instruction after the first element tag: the parser loops forever on one inside an
//   element when text follows it;
// - a hexadecimal character reference ("&#x" and digits) that runs to the end of the text: the parser
//   reads on past the text's end;
// - an ampersand followed by '<': the parser reads the text up to the next ';' as a document of its own,
//   with the same faults and a text end of its own.
// The XML declaration, comments and processing instructions before the root element are fine.
bool hasSafeXmlForm (const juce::String& text);

// The document of a text as juce::XmlDocument::parse gives it, or nullptr when the text is not of a safe
// form.
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text);

// The same for a file's text, decoded as the framework loads text files; nullptr when it cannot be read.
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file);
