// Reading XML from outside: the safe-form check in front of the framework's parser.
#include "UntrustedXml.h"

namespace
{
// A hexadecimal character reference whose digits run to the end of the text: the parser steps past the
// text's end there.
bool hasOpenHexReferenceAtEnd (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '&' || p[1] != '#' || (p[2] != 'x' && p[2] != 'X'))
            continue;
        auto digits = p + 3;
        while (juce::CharacterFunctions::getHexDigitValue (*digits) >= 0)
            ++digits;
        if (digits.isEmpty())
            return true;
    }
    return false;
}
} // namespace

bool hasSafeXmlForm (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE") || text.contains ("&<") || hasOpenHexReferenceAtEnd (text))
        return false;

    // The first '<' that opens neither a processing instruction nor a comment or declaration is at or
    // before the root element's tag; no processing instruction may come after it.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && p[1] != '?' && p[1] != '!')
            return juce::CharacterFunctions::indexOf (p, juce::CharPointer_ASCII ("<?")) < 0;
    return true;
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    if (! hasSafeXmlForm (text))
        return nullptr;
    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;
    return parseUntrustedXml (file.loadFileAsString());
}
