// velmor screenshot: the editor painted off screen into a PNG of the window's size.
#include "../tools/ToolRun.h"
#include "UiTestSupport.h"

namespace
{
// Runs the screenshot tool against the temporary library and reads back the PNGs it writes.
class ScreenshotCommandTest : public TempLibraryTest
{
protected:
    // Output goes next to the temporary folder, named after it, so the files stay outside the
    // library folder and are deleted in TearDown.
    juce::File out (const juce::String& name) { return folder.getSiblingFile (folder.getFileName() + "-" + name); }

    // Deletes every PNG read during the test before the base class removes the library.
    void TearDown() override
    {
        for (const auto& f : written)
            f.deleteFile();
        TempLibraryTest::TearDown();
    }

    // Registers the file for deletion before loading it, so it is removed even when loading fails.
    juce::Image readPng (const juce::File& file)
    {
        written.push_back (file);
        return juce::ImageFileFormat::loadFrom (file);
    }

    std::vector<juce::File> written;
};

TEST_F (ScreenshotCommandTest, WritesTheWindowAtItsScale)
{
    struct Case
    {
        std::vector<std::string> options;
        int width, height;
    };
    // The default width is 1360; 60 % gives 816 by 486, and 125 % gives 1700 by 1012.5, which the
    // tool rounds to 1013.
    const Case cases[] = {
        { {}, 1360, 810 },
        { { "--scale", "60" }, 816, 486 },
        { { "--scale", "125", "--overlay", "about", "--hover", "vcf_freq" }, 1700, 1013 },
        { { "--init", "--set", "chorus=0", "--overlay", "browser" }, 1360, 810 },
    };
    for (const auto& c : cases)
    {
        const auto file = out ("shot.png");
        std::vector<std::string> args { "screenshot", "--out", file.getFullPathName().toStdString() };
        args.insert (args.end(), c.options.begin(), c.options.end());
        const auto result = runTool (args);
        EXPECT_EQ (result.status, 0) << result.err;
        const auto image = readPng (file);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        // The panel, not an empty image: the display's green glass inside (432, 8, 470, 48).
        const float s = (float) c.width / 1360.0f;
        const auto glass = image.getPixelAt (juce::roundToInt (890.0f * s), juce::roundToInt (50.0f * s));
        EXPECT_GT (glass.getGreen(), glass.getBlue() + 50);
    }
    // The user's settings file is not written by a screenshot at another scale.
    EXPECT_FALSE (libraryFolder().getChildFile ("Settings.xml").exists());
}

TEST_F (ScreenshotCommandTest, BadInputEndsWithStatusTwoAndNoFile)
{
    const auto file = out ("bad.png");
    // Each case is refused: no --out, scale 40, an unknown overlay, hover or parameter, a missing
    // preset, and an unrecognised option.
    const std::vector<std::vector<std::string>> cases = {
        { "screenshot" },
        { "screenshot", "--out", file.getFullPathName().toStdString(), "--scale", "40" },
        { "screenshot", "--out", file.getFullPathName().toStdString(), "--overlay", "mixer" },
        { "screenshot", "--out", file.getFullPathName().toStdString(), "--hover", "nope" },
        { "screenshot", "--out", file.getFullPathName().toStdString(), "--set", "nope=1" },
        { "screenshot", "--out", file.getFullPathName().toStdString(), "--preset", "Velmor Factory/No Such Sound" },
        { "screenshot", "--out", file.getFullPathName().toStdString(), "--colour", "red" },
    };
    for (const auto& args : cases)
    {
        const auto result = runTool (args);
        // The last argument names the failing case; every refusal must exit with 2, print the
        // tool's prefix and leave no file behind.
        EXPECT_EQ (result.status, 2) << args.back();
        EXPECT_NE (result.err.find ("velmor screenshot: "), std::string::npos) << result.err;
        EXPECT_FALSE (file.exists()) << args.back();
    }
}
} // namespace
