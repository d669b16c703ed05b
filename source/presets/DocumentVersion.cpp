// Reading the version a saved document was written in, and the tables of steps that bring older ones forward.
#include "DocumentVersion.h"

#include <array>
#include <climits>

namespace
{
// The changes each version made to the instance state, oldest first. To add one: write a function that
// turns a state of the version before into what the new version writes (renaming, converting or adding
// elements and attributes of the VELMOR element), raise kDocumentVersion to the new version, and append
// { { major, minor }, function } here, raising the array's size by one. A step may count on every step
// before it having run.
constexpr std::array<ForwardStep, 0> kStateSteps {};

// The changes each version made to preset documents, oldest first; a step is added as to kStateSteps,
// its function working on the VelmorPreset element.
constexpr std::array<ForwardStep, 0> kPresetSteps {};

// The digits at `text[at]` onwards as a number, saturating at INT_MAX; false when there is no digit.
bool readNumber (const juce::String& text, int& at, int& number)
{
    const int start = at;
    number = 0;
    for (; at < text.length() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        const int digit = (int) (text[at] - '0');
        number = number > (INT_MAX - digit) / 10 ? INT_MAX : number * 10 + digit;
    }
    return at > start;
}
} // namespace

juce::String versionText (DocumentVersion version)
{
    return juce::String (version.major) + "." + juce::String (version.minor);
}

DocumentVersion readDocumentVersion (const juce::XmlElement& document)
{
    const auto text = document.getStringAttribute ("version").trim();
    DocumentVersion version;
    int at = 0;
    if (! readNumber (text, at, version.major) || at >= text.length() || text[at] != '.')
        return {};
    ++at;
    if (! readNumber (text, at, version.minor))
        return {};
    for (int ignored = 0; at < text.length();)
    {
        if (text[at] != '.')
            return {};
        ++at;
        if (! readNumber (text, at, ignored))
            return {};
    }
    return version;
}

void bringForward (juce::XmlElement& document, const ForwardStep* steps, size_t count)
{
    const auto written = readDocumentVersion (document);
    for (size_t i = 0; i < count; ++i)
        if (written < steps[i].to)
            steps[i].apply (document);
}

void bringStateForward (juce::XmlElement& state)
{
    bringForward (state, kStateSteps.data(), kStateSteps.size());
}

void bringPresetForward (juce::XmlElement& preset)
{
    bringForward (preset, kPresetSteps.data(), kPresetSteps.size());
}
