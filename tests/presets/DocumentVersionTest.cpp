// The version a saved document names, the steps that bring an older one forward, and preset documents of
// other versions.
#include "DocumentVersion.h"
#include "FactoryTable.h"
#include "PresetFile.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// A null version leaves the attribute absent, which is a different document from an empty
// attribute even though both read as 1.0.
juce::XmlElement withVersion (const char* version)
{
    juce::XmlElement document ("VELMOR");
    if (version != nullptr)
        document.setAttribute ("version", version);
    return document;
}

// Each step leaves its version's mark, so the marks tell which steps ran and in what order.
void markStep (juce::XmlElement& document, const char* version)
{
    // Children are appended, so reading them back in document order gives the order the steps ran.
    document.createNewChildElement ("STEP")->setAttribute ("to", version);
}

// Each step names the version it brings a document to, listed in ascending order; the cases below
// show that only steps newer than the document's version run.
const ForwardStep kMadeUpSteps[] = {
    { { 1, 1 }, [] (juce::XmlElement& d) { markStep (d, "1.1"); } },
    { { 1, 2 }, [] (juce::XmlElement& d) { markStep (d, "1.2"); } },
    { { 2, 0 }, [] (juce::XmlElement& d) { markStep (d, "2.0"); } },
};

// Joins the "to" values with single spaces, giving "" when no step ran.
juce::String marks (const juce::XmlElement& document)
{
    juce::StringArray steps;
    for (const auto* step : document.getChildWithTagNameIterator ("STEP"))
        steps.add (step->getStringAttribute ("to"));
    return steps.joinIntoString (" ");
}
} // namespace

TEST (DocumentVersion, TheVersionWrittenIsOneDotZero)
{
    EXPECT_EQ (versionText (kDocumentVersion), "1.0");
    EXPECT_EQ (versionText ({ 12, 3 }), "12.3");
}

// The cases show that surrounding spaces are tolerated, components after the second are ignored,
// and an overflowing minor clamps to INT_MAX rather than wrapping. Any text without digits on both
// sides of the first dot, or with trailing junk, falls back to 1.0.
TEST (DocumentVersion, ReadingTheAttribute)
{
    struct Case
    {
        const char* text; // nullptr: no attribute
        DocumentVersion expected;
    };
    const Case cases[] = {
        { "1.0", { 1, 0 } },
        { "0.9", { 0, 9 } },
        { "2.0", { 2, 0 } },
        { "1.10", { 1, 10 } },
        { " 3.2 ", { 3, 2 } },
        { "2.1.7", { 2, 1 } },
        { "7.99999999999999", { 7, INT_MAX } },
        // missing or unparsable: the oldest
        { nullptr, { 1, 0 } },
        { "", { 1, 0 } },
        { "2", { 1, 0 } },
        { "2.", { 1, 0 } },
        { ".5", { 1, 0 } },
        { "-2.0", { 1, 0 } },
        { "2.0beta", { 1, 0 } },
        { "2.0.", { 1, 0 } },
        { "v2.0", { 1, 0 } },
        { "2,0", { 1, 0 } },
    };
    for (const auto& c : cases)
    {
        // SCOPED_TRACE cannot take a null pointer, so the missing case is labelled instead.
        SCOPED_TRACE (c.text == nullptr ? "(none)" : c.text);
        const auto read = readDocumentVersion (withVersion (c.text));
        EXPECT_EQ (read.major, c.expected.major);
        EXPECT_EQ (read.minor, c.expected.minor);
    }
}

// The minor is compared as a number, not as text, so 1.2 sorts before 1.10.
TEST (DocumentVersion, VersionsCompareByMajorThenMinor)
{
    EXPECT_TRUE ((DocumentVersion { 0, 9 } < DocumentVersion { 1, 0 }));
    EXPECT_TRUE ((DocumentVersion { 1, 2 } < DocumentVersion { 1, 10 }));
    EXPECT_TRUE ((DocumentVersion { 1, 99 } < DocumentVersion { 2, 0 }));
    EXPECT_FALSE ((DocumentVersion { 1, 0 } < DocumentVersion { 1, 0 }));
    EXPECT_FALSE ((DocumentVersion { 2, 0 } < DocumentVersion { 1, 5 }));
}

// Worked through "1.1": the 1.1 step is not newer and is skipped, leaving "1.2 2.0". "1.5" is not
// itself a step version, yet only the 2.0 step lies above it.
TEST (DocumentVersion, StepsNewerThanTheDocumentRunInOrder)
{
    struct Case
    {
        const char* version;
        const char* expected;
    };
    const Case cases[] = {
        { nullptr, "1.1 1.2 2.0" }, // counts as 1.0
        { "0.9", "1.1 1.2 2.0" },
        { "1.0", "1.1 1.2 2.0" },
        { "1.1", "1.2 2.0" },
        { "1.5", "2.0" },
        { "2.0", "" },
        { "3.0", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.version == nullptr ? "(none)" : c.version);
        auto document = withVersion (c.version);
        bringForward (document, kMadeUpSteps, std::size (kMadeUpSteps));
        EXPECT_EQ (marks (document), c.expected);
    }
}

// Both the current version and a newer one must leave the document equivalent, comparing attribute
// order as well.
TEST (DocumentVersion, DocumentsOfThisVersionOrANewerOnePassUnchanged)
{
    const auto values = parameterDefaults();
    for (const auto& version : { versionText (kDocumentVersion), versionText ({ kDocumentVersion.major + 1, 0 }) })
    {
        SCOPED_TRACE (version);
        const auto written = makePresetXml ("Name", "Pad", values.data());
        written->setAttribute ("version", version);
        // A copy is migrated so that written stays as the reference it is compared with.
        auto preset = *written;
        bringPresetForward (preset);
        EXPECT_TRUE (preset.isEquivalentTo (written.get(), false));

        auto state = withVersion (version.toRawUTF8());
        state.createNewChildElement ("PARAM")->setAttribute ("id", "master");
        const auto before = state;
        bringStateForward (state);
        EXPECT_TRUE (state.isEquivalentTo (&before, false));
    }
}

TEST (DocumentVersion, PresetsOfOtherVersionsLoadWhatTheyHold)
{
    const auto defaults = parameterDefaults();
    const juce::String params = "<Param id=\"master\" value=\"0.25\"/><Param id=\"d2_fine\" value=\"-12.5\"/>";
    const juce::String documents[] = {
        "<VelmorPreset name=\"Old\" category=\"Pad\">" + params + "</VelmorPreset>",
        "<VelmorPreset name=\"Old\" category=\"Pad\" version=\"0.9\">" + params + "</VelmorPreset>",
        // a newer version's unknown attributes and elements, even one shaped like a parameter, are ignored
        "<VelmorPreset name=\"New\" category=\"Pad\" version=\"2.0\" colour=\"red\">" + params
            + "<Macro id=\"master\" value=\"0.9\"/><Param id=\"master2\" value=\"1\" curve=\"log\"/></VelmorPreset>",
    };
    for (const auto& text : documents)
    {
        SCOPED_TRACE (text);
        const auto xml = juce::XmlDocument::parse (text);
        ASSERT_NE (xml, nullptr);
        std::array<float, kNumParams> values;
        // Filling with -99 makes any slot that readPresetXml leaves unwritten fail against the
        // defaults, so the reader has to write defaults for the parameters a document omits.
        values.fill (-99.0f);
        ASSERT_TRUE (readPresetXml (*xml, values.data()));

        auto expected = defaults;
        expected[(size_t) P::master] = 0.25f;
        expected[(size_t) P::d2_fine] = -12.5f;
        for (int i = 0; i < kNumParams; ++i)
            EXPECT_EQ (values[(size_t) i], expected[(size_t) i]) << kParams[i].id;
    }
}
