/*
 * Tests the preset XML format through makePresetXml, writeXmlFile and readPresetXml. The writer
 * builds a root with name, category and version attributes and one Param element per parameter in
 * table order. Each value is printed as the float widened to double, so the exact float reads
 * back. On disk the document opens with an XML declaration and uses CRLF line ends. The reader is
 * lenient: it fills every parameter, either from the document or from its default. It refuses a
 * document with another root and leaves the array untouched.
 */
#include "FactoryTable.h"
#include "PresetFile.h"

#include <gtest/gtest.h>

namespace
{
// Returns null for text that is not well-formed XML, and every caller asserts on that.
std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    return juce::XmlDocument::parse (text);
}

// Gives every parameter the same value: either a sentinel for the reader tests, or a single value
// whose text child 0 then shows.
std::array<float, kNumParams> filled (float value)
{
    std::array<float, kNumParams> values;
    values.fill (value);
    return values;
}
} // namespace

// The root must carry exactly name, category and version "1.0", in that order. Each child must
// carry exactly id and then value, following kParams order.
TEST (PresetFile, DocumentShape)
{
    const auto values = parameterDefaults();
    const auto xml = makePresetXml ("My Lead", "Lead", values.data());

    EXPECT_EQ (xml->getTagName(), "VelmorPreset");
    ASSERT_EQ (xml->getNumAttributes(), 3);
    const char* attributes[] = { "name", "category", "version" };
    const char* texts[] = { "My Lead", "Lead", "1.0" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), attributes[i]);
        EXPECT_EQ (xml->getAttributeValue (i), texts[i]);
    }

    ASSERT_EQ (xml->getNumChildElements(), kNumParams);
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto* param = xml->getChildElement (i);
        EXPECT_EQ (param->getTagName(), "Param");
        ASSERT_EQ (param->getNumAttributes(), 2);
        EXPECT_EQ (param->getAttributeName (0), "id");
        EXPECT_EQ (param->getAttributeValue (0), kParams[i].id);
        EXPECT_EQ (param->getAttributeName (1), "value");
    }
}

// The float is widened to double before printing, so 0.7f shows as 0.699999988079071 rather than
// 0.7. Values exact in binary stay short ("9.375"), and whole numbers keep ".0" ("16.0", "-12.0").
TEST (PresetFile, ValueTexts)
{
    const std::pair<float, const char*> cases[] = {
        { 0.7f, "0.699999988079071" },
        { 0.25f, "0.25" },
        { 16.0f, "16.0" },
        { 0.0f, "0.0" },
        { -12.0f, "-12.0" },
        { 9.375f, "9.375" },
        { -7.0312f, "-7.031199932098389" },
        { 0.466f, "0.4659999907016754" },
    };
    for (const auto& [value, text] : cases)
    {
        auto values = filled (value);
        const auto xml = makePresetXml ("N", "C", values.data());
        EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("value"), text) << value;
    }
}

TEST (PresetFile, WrittenWithDeclarationAndCrLf)
{
    const auto file = juce::File::createTempFile (".velmor");
    const auto values = parameterDefaults();
    ASSERT_TRUE (writeXmlFile (*makePresetXml ("A", "Pad", values.data()), file));

    const auto text = file.loadFileAsString();
    // The declaration is followed by an empty line before the root, and each break is written as
    // CRLF. The default master value, 0.7f, shows up in the indented Param line checked next.
    EXPECT_TRUE (
        text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VelmorPreset name=\"A\" category=\"Pad\""))
        << text.substring (0, 120);
    EXPECT_TRUE (text.contains ("\r\n  <Param id=\"master\" value=\"0.699999988079071\"/>\r\n"));
    // With every CRLF removed, no LF may remain, so no line ends with a bare LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    file.deleteFile();
}

TEST (PresetFile, RoundTrip)
{
    auto values = parameterDefaults();
    for (int i = 0; i < kNumParams; ++i)
        values[(size_t) i] = kParams[i].min + (kParams[i].max - kParams[i].min) * (float) ((i * 37) % 101) / 100.0f;

    // Through the text, as a file would carry it.
    const auto text = makePresetXml ("R", "Keys", values.data())->toString();
    // Parsing the printed string shows that the text alone carries every bit of each float, since
    // the comparison below is exact.
    const auto xml = parse (text);
    ASSERT_NE (xml, nullptr);

    float read[kNumParams] = {};
    ASSERT_TRUE (readPresetXml (*xml, read));
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (read[i], values[(size_t) i]) << kParams[i].id;
}

TEST (PresetFile, ReaderRules)
{
    const auto defaults = parameterDefaults();
    struct Case
    {
        const char* document;
        std::vector<std::pair<int, float>> changed; // everything else: default
    };
    // The cases fix the reader's rules. Root and Param tag names match ignoring case, but
    // attribute names and identifiers match only exactly. Values are clamped to the parameter's
    // range: master 5 gives 1, and d2_fine -80 gives -50. Text that is not a number, and NaN, read
    // as 0 before clamping, while infinity gives the range's end. Leading spaces and trailing junk
    // are tolerated, so " 12.5e0x" gives 12.5. A later duplicate wins, and unknown ids and other
    // elements are skipped.
    const Case cases[] = {
        { "<VelmorPreset/>", {} },
        { "<velmorpreset><param id=\"master\" value=\"0.5\"/></velmorpreset>", { { P::master, 0.5f } } },
        { "<VELMORPRESET><PARAM id=\"poly\" value=\"3\"/></VELMORPRESET>", { { P::poly, 3.0f } } },
        { "<VelmorPreset><Param ID=\"master\" VALUE=\"0.5\"/></VelmorPreset>", {} }, // attribute names exact
        { "<VelmorPreset><Param id=\"Master\" value=\"0.5\"/></VelmorPreset>", {} }, // identifiers exact
        { "<VelmorPreset><Param id=\"master\" value=\"5\"/></VelmorPreset>", { { P::master, 1.0f } } },
        { "<VelmorPreset><Param id=\"master\" value=\"-5\"/></VelmorPreset>", { { P::master, 0.0f } } },
        { "<VelmorPreset><Param id=\"d2_fine\" value=\"-80\"/></VelmorPreset>", { { P::d2_fine, -50.0f } } },
        { "<VelmorPreset><Param id=\"poly\"/></VelmorPreset>", { { P::poly, 1.0f } } }, // missing: 0, limited
        { "<VelmorPreset><Param id=\"master\" value=\"abc\"/></VelmorPreset>", { { P::master, 0.0f } } },
        { "<VelmorPreset><Param id=\"master\" value=\"nan\"/></VelmorPreset>", { { P::master, 0.0f } } },
        { "<VelmorPreset><Param id=\"d1_tune\" value=\"inf\"/></VelmorPreset>", { { P::d1_tune, 12.0f } } },
        { "<VelmorPreset><Param id=\"d1_tune\" value=\" -INF\"/></VelmorPreset>", { { P::d1_tune, -12.0f } } },
        { "<VelmorPreset><Param id=\"master\" value=\"+NaN\"/></VelmorPreset>", { { P::master, 0.0f } } },
        { "<VelmorPreset><Param id=\"d2_fine\" value=\" 12.5e0x\"/></VelmorPreset>", { { P::d2_fine, 12.5f } } },
        // exponents beyond the int range read as infinity or 0
        { "<VelmorPreset><Param id=\"d1_tune\" value=\"1e4098807901\"/></VelmorPreset>", { { P::d1_tune, 12.0f } } },
        { "<VelmorPreset><Param id=\"d1_tune\" value=\"-1e4098807901\"/></VelmorPreset>", { { P::d1_tune, -12.0f } } },
        { "<VelmorPreset><Param id=\"d1_tune\" value=\"7e-99999999999\"/></VelmorPreset>", { { P::d1_tune, 0.0f } } },
        { "<VelmorPreset><Param id=\"master\" value=\"0.1\"/><Param id=\"master\" value=\"0.2\"/></VelmorPreset>",
          { { P::master, 0.2f } } },
        { "<VelmorPreset><Param id=\"warmth\" value=\"0.9\"/><Param id=\"bogus\" value=\"1\"/>"
          "<Other id=\"master\" value=\"0.1\"/><Param id=\"master\" value=\"0.3\"/></VelmorPreset>",
          { { P::warmth, 0.9f }, { P::master, 0.3f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.document);
        const auto xml = parse (c.document);
        ASSERT_NE (xml, nullptr);
        // The sentinel exposes any parameter the reader skipped, so a passing case proves every
        // slot was written.
        auto values = filled (-99.0f);
        ASSERT_TRUE (readPresetXml (*xml, values.data()));

        auto expected = defaults;
        for (const auto& [index, value] : c.changed)
            expected[(size_t) index] = value;
        for (int i = 0; i < kNumParams; ++i)
            EXPECT_EQ (values[(size_t) i], expected[(size_t) i]) << kParams[i].id;
    }
}

TEST (PresetFile, OtherRootIsRefused)
{
    const auto xml = parse ("<VelmorSettings><Param id=\"master\" value=\"0.5\"/></VelmorSettings>");
    ASSERT_NE (xml, nullptr);
    auto values = filled (-99.0f);
    EXPECT_FALSE (readPresetXml (*xml, values.data()));
    // A refused root leaves the array exactly as it was, even though its Param element would be
    // valid.
    EXPECT_EQ (values, filled (-99.0f));
}
