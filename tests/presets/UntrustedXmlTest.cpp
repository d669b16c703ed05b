// The safe-form check in front of the framework's XML parser, and the readers of settings and preset files
// that go through it.
#include "PresetFile.h"
#include "TempLibrary.h"
#include "UntrustedXml.h"
#include "UserSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
// A processing instruction inside an element, followed by text: the framework's parser never returns
// from this one.
const char* const kEndlessForParser = "<?xml version=\"1.0\"?>\n<VelmorSettings>ab<?pi?>cd</VelmorSettings>";

// Runs a read on a thread of its own. One that has not ended after half a minute is stuck for good: the
// test fails and the process ends, since the stuck thread cannot be stopped.
template <typename Read>
auto endsInTime (Read read)
{
    std::packaged_task<decltype (read())()> task (read);
    auto result = task.get_future();
    std::thread (std::move (task)).detach();
    if (result.wait_for (std::chrono::seconds (30)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the read did not end";
        std::_Exit (1);
    }
    return result.get();
}
} // namespace

TEST (UntrustedXml, RefusesTheFormsTheParserCannotBeTrustedWith)
{
    const char* const refused[] = {
        kEndlessForParser,
        "<a><b/>text<?pi?>more</a>",
        "<a>\n  <?pi?>  text</a>",
        "<a x=\"1\"/><?trailing?>",
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<?xml version=\"1.0\"?><!doctype a SYSTEM \"/etc/hostname\"><a>&e;</a>",
        "<!-- <a> --><a/><?late?>", // the first tag may sit in a comment: refused, never endless
        "<a>&#x",
        "<a b=\"&#X12ab",
        "<->&<->&#x;", // the entity's own text ends in "&#x"
        "<a>&<b/>;</a>",
    };
    for (const char* text : refused)
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (hasSafeXmlForm (text));
        EXPECT_EQ (parseUntrustedXml (text), nullptr);
    }
}

TEST (UntrustedXml, ReadsWhatThePlugInWritesAndWhatParsesBeforeTheRoot)
{
    const float values[kNumParams] = {};
    const char* const accepted[] = {
        "<a/>",
        "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a b=\"&lt;?x?&gt;\">text &amp; more</a>",
        "<?xml version=\"1.0\"?><?style sheet?><!-- note --><a><!-- inside --><b/></a>",
        "<a><![CDATA[ ? ]]></a>",
    };
    for (const char* text : accepted)
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (hasSafeXmlForm (text));
        EXPECT_NE (parseUntrustedXml (text), nullptr);
    }

    const auto preset = makePresetXml ("A <?odd?> name", "Pad", values)->toString();
    EXPECT_NE (parseUntrustedXml (preset), nullptr);
    EXPECT_EQ (parseUntrustedXml ("<a>unclosed"), nullptr);
    EXPECT_EQ (parseUntrustedXml (""), nullptr);
}

using UntrustedXmlFiles = TempLibraryTest;

TEST_F (UntrustedXmlFiles, SettingsAndPresetFilesOfARefusedFormReadAsUnreadable)
{
    writeText (folder.getChildFile ("Settings.xml"),
               "<?xml version=\"1.0\"?>\n<VelmorSettings uiScale=\"150\">x<?pi?>y</VelmorSettings>");
    const auto settings = endsInTime ([] { return loadSettings(); });
    EXPECT_EQ (settings.uiScale, 100);

    const auto preset = folder.getChildFile ("Odd.velmor");
    writeText (preset, "<VelmorPreset name=\"Odd\"><Param id=\"master\" value=\"0.5\"/>x<?pi?>y</VelmorPreset>");
    float values[kNumParams];
    values[0] = -1.0f;
    EXPECT_FALSE (endsInTime ([&] { return readPresetFile (preset, values); }));
    EXPECT_EQ (values[0], -1.0f);

    writeText (preset, "<VelmorPreset name=\"Fine\"><Param id=\"master\" value=\"0.5\"/></VelmorPreset>");
    ASSERT_TRUE (readPresetFile (preset, values));
    EXPECT_EQ (values[0], 0.5f);
    EXPECT_FALSE (readPresetFile (folder.getChildFile ("Missing.velmor"), values));
}
