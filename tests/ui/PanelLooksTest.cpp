// How the panel looks: the editor painted in a few states by `velmor screenshot`, each picture compared by a
// digest of its decoded pixels with the digest of the accepted picture, so that any change of the looks, by one
// pixel, shows. Each state is painted in a process of its own: the framework's font and glyph caches outlive an
// editor, and what earlier editors of a process drew can shift the glyphs of a later one.
//
// A deliberate change of the looks: run this test; for every state that differs it keeps the picture it got in
// the temporary folder and prints the new digest. Look at the pictures (the same options given to `velmor
// screenshot` make them again), then put the printed digests into kLooks below.
#include "../tools/ToolRun.h"
#include "UiTestSupport.h"

#include <cinttypes>
#include <regex>

namespace
{
// 64-bit FNV-1a over the pixels, row by row, each as its bytes alpha, red, green, blue.
uint64_t pixelDigest (const juce::Image& image)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto argb = image.getPixelAt (x, y).getARGB();
            for (int shift = 24; shift >= 0; shift -= 8)
            {
                h ^= (argb >> shift) & 0xffu;
                h *= 0x100000001b3ull;
            }
        }
    return h;
}

struct Look
{
    const char* name;
    std::vector<std::string> options; // of velmor screenshot
    int width, height;
    uint64_t digest;
};

const Look kLooks[] = {
    { "start-sound-100", {}, 1360, 810, 0xd5e6f4b5e923e3d4ull },
    { "switches-lit-60",
      { "--scale", "60", "--init", "--set", "arp_on=1", "--set", "dly_on=1", "--set", "lfo_sync=1", "--set",
        "chorus=2" },
      816,
      486,
      0xcdf182f6747bfdc4ull },
    { "browser-125", { "--scale", "125", "--overlay", "browser" }, 1700, 1013, 0x32bca0bbf4b988f6ull },
    { "save-200", { "--scale", "200", "--overlay", "save" }, 2720, 1620, 0xc770cc9001b1afb0ull },
};

// The colours all come from the palette: no colour value or framework colour name in any other file of the editor.
TEST (PanelColours, NoneWrittenOutsideThePalette)
{
    const juce::File folder (juce::String (VELMOR_SOURCE_DIR) + "/source/ui");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.cpp;*.h");
    ASSERT_FALSE (files.isEmpty());
    const std::regex argb ("0x[0-9a-fA-F]{8}\\b"); // a colour's alpha, red, green and blue
    for (const auto& file : files)
    {
        if (file.getFileName() == "Palette.h")
            continue;
        juce::StringArray lines;
        file.readLines (lines);
        for (int n = 0; n < lines.size(); ++n)
        {
            const auto line = lines[n].toStdString();
            EXPECT_FALSE (std::regex_search (line, argb) || line.find ("Colours::") != std::string::npos)
                << file.getFileName() << ":" << n + 1 << ": " << line;
        }
    }
}

using PanelLooks = TempLibraryTest;

TEST_F (PanelLooks, EachStatePaintsItsAcceptedPicture)
{
    for (const auto& look : kLooks)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile (juce::String ("velmor-looks-") + look.name, ".png", false);
        std::vector<std::string> args { "screenshot", "--out", file.getFullPathName().toStdString() };
        args.insert (args.end(), look.options.begin(), look.options.end());
        const auto result = runTool (args);
        ASSERT_EQ (result.status, 0) << look.name << ": " << result.err;

        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << look.name;
        EXPECT_EQ (image.getWidth(), look.width) << look.name;
        EXPECT_EQ (image.getHeight(), look.height) << look.name;

        const auto digest = pixelDigest (image);
        if (digest == look.digest)
        {
            file.deleteFile();
            continue;
        }
        char hex[24];
        std::snprintf (hex, sizeof (hex), "0x%016" PRIx64 "ull", digest);
        ADD_FAILURE() << look.name << " looks different: digest " << hex << ", picture " << file.getFullPathName();
    }
}
} // namespace
