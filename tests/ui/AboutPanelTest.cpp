// The about panel: its entries, links that open, values that copy with the "copied" hint, the
// pointing hand over the values, and the close button.
#include "AboutPanel.h"
#include "LibraryFolder.h"
#include "UiTestSupport.h"

namespace
{
class AboutTest : public ::testing::Test
{
protected:
    // Both desktop actions are replaced by recorders, so clicks never reach a browser or the
    // clipboard.
    void SetUp() override
    {
        panel.desktop.openLink = [this] (const juce::String& link) { opened.add (link); };
        panel.desktop.copyText = [this] (const juce::String& text) { copied.add (text); };
        panel.setBounds (0, 0, 1324, 577);
        paintPanel(); // painting places the entries' hit areas
    }

    void paintPanel()
    {
        // The image is cleared and only used as a target, since paint() is called for its side
        // effect on the hit areas.
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        panel.paint (g);
    }

    // A click (mouse-up) in the middle of entry i's value.
    void clickEntry (int i)
    {
        // The panel acts on mouse-up, so a mouse-up alone counts as a click.
        const auto centre = panel.entries[(size_t) i].hitArea.getCentre().toFloat();
        panel.mouseUp (mouseAt (panel, centre.x, centre.y));
    }

    ui::AboutPanel panel;
    juce::StringArray opened, copied;
};
} // namespace

TEST_F (AboutTest, CreditFirstThenTwoLinksAroundThreeCopies)
{
    // The order is the credit, a link, three values to copy, then another link. Each link shows
    // its own address as its value.
    ASSERT_EQ (panel.entries.size(), 6u);
    EXPECT_EQ (panel.entries[0].labelText, "Development by");
    EXPECT_TRUE (panel.entries[0].valueText.contains ("Orvantix"));
    EXPECT_TRUE (panel.entries[0].link.isEmpty());

    for (size_t i : { 1u, 5u })
    {
        EXPECT_TRUE (panel.entries[i].link.startsWith ("https://orvantix.example/")) << i;
        EXPECT_EQ (panel.entries[i].valueText, panel.entries[i].link);
    }
    for (size_t i : { 2u, 3u, 4u })
        EXPECT_TRUE (panel.entries[i].link.isEmpty()) << i;
    EXPECT_EQ (panel.entries[3].valueText, libraryFolder().getFullPathName());

    for (const auto& e : panel.entries)
    {
        // The values start in one column at x 238, with rows 30 apart from y 242, so entry 5 sits
        // at 242 + 150 = 392.
        EXPECT_EQ (e.hitArea.getX(), 238);
        EXPECT_EQ (e.hitArea.getHeight(), 24);
    }
    EXPECT_EQ (panel.entries[0].hitArea.getY(), 242);
    EXPECT_EQ (panel.entries[5].hitArea.getY(), 242 + 5 * 30);
}

TEST_F (AboutTest, BothVersionsAreTheBuilds)
{
    // The project's version in CMakeLists.txt: the entry names all of it, the line under the logo major.minor.
    const juce::String version (VELMOR_PROJECT_VERSION);
    // The line under the logo keeps only the first two dot-separated numbers of the build version,
    // while the Version entry shows all of it followed by an opening parenthesis.
    const auto numbers = juce::StringArray::fromTokens (version, ".", "");
    ASSERT_GE (numbers.size(), 2);
    EXPECT_EQ (ui::AboutPanel::productLine(),
               "Analog Polyphonic Synthesizer   -   Version " + numbers[0] + "." + numbers[1]);

    EXPECT_EQ (panel.entries[2].labelText, "Version");
    EXPECT_TRUE (panel.entries[2].valueText.startsWith ("VELMOR " + version + " (")) << panel.entries[2].valueText;
}

TEST_F (AboutTest, LinkEntriesOpenAndCopyNothing)
{
    clickEntry (1);
    clickEntry (5);
    EXPECT_EQ (opened, juce::StringArray (panel.entries[1].link, panel.entries[5].link));
    EXPECT_TRUE (copied.isEmpty());
    EXPECT_TRUE (panel.copiedText.isEmpty());
    // hintFor is given a millisecond-counter time and returns the text shown beside an entry.
    EXPECT_EQ (panel.hintFor (panel.entries[1], juce::Time::getMillisecondCounter()), "click to open");
}

TEST_F (AboutTest, TheCreditNeitherOpensNorCopies)
{
    clickEntry (0);
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_TRUE (copied.isEmpty());
    // The credit has no action, so its hint is empty at any time.
    EXPECT_EQ (panel.hintFor (panel.entries[0], 0), "");
}

TEST_F (AboutTest, CopyEntriesCopyAndShowCopiedForTwoAndAHalfSeconds)
{
    const auto& entry = panel.entries[2];
    EXPECT_EQ (panel.hintFor (entry, juce::Time::getMillisecondCounter()), "click to copy");

    clickEntry (2);
    EXPECT_EQ (copied, juce::StringArray (entry.valueText));
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_EQ (panel.copiedText, entry.valueText);

    const auto t = panel.copiedTime;
    // "copied" lasts from copiedTime up to but not including copiedTime + 2500: it still shows at
    // +2499 and is gone at +2500. Only the entry whose value matches copiedText gets it.
    EXPECT_EQ (panel.hintFor (entry, t), "copied");
    EXPECT_EQ (panel.hintFor (entry, t + 2499), "copied");
    EXPECT_EQ (panel.hintFor (entry, t + 2500), "click to copy");
    EXPECT_EQ (panel.hintFor (panel.entries[4], t), "click to copy");

    // A second copy within the time keeps it; another entry takes the hint.
    clickEntry (2);
    // A repeat click stamps a new copiedTime, which restarts the 2.5 seconds.
    EXPECT_EQ (panel.hintFor (entry, panel.copiedTime), "copied");
    clickEntry (4);
    EXPECT_EQ (panel.hintFor (panel.entries[4], panel.copiedTime), "copied");
    EXPECT_EQ (panel.hintFor (entry, panel.copiedTime), "click to copy");
    // The recorder keeps every copy, the repeat included.
    EXPECT_EQ (copied.size(), 3);
}

TEST_F (AboutTest, ClicksBesideTheValuesDoNothing)
{
    const auto area = panel.entries[2].hitArea;
    // One click lands 2 px right of the value and one at x 100 in the label column; only the hit
    // areas react.
    panel.mouseUp (mouseAt (panel, (float) area.getRight() + 2.0f, (float) area.getCentreY()));
    panel.mouseUp (mouseAt (panel, 100.0f, (float) area.getCentreY()));
    EXPECT_TRUE (copied.isEmpty());
    EXPECT_TRUE (opened.isEmpty());
}

TEST_F (AboutTest, PointingHandOverTheValuesButNotTheCredit)
{
    const auto cursorAt = [this] (juce::Point<int> p)
    {
        // The cursor is updated on mouse moves, so each probe moves first and then reads it.
        panel.mouseMove (mouseAt (panel, (float) p.x, (float) p.y));
        return panel.getMouseCursor();
    };
    EXPECT_EQ (cursorAt (panel.entries[3].hitArea.getCentre()),
               juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (cursorAt (panel.entries[0].hitArea.getCentre()), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    // The point (20, 20) lies outside every entry.
    EXPECT_EQ (cursorAt ({ 20, 20 }), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (AboutTest, TheSystemClipboardGetsTheCopiedText)
{
    // copyText now writes to the real system clipboard, while openLink goes back to the recorder
    // so that no link opens.
    panel.desktop = ui::DesktopActions::system();
    panel.desktop.openLink = [this] (const juce::String& link) { opened.add (link); };
    clickEntry (4);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), panel.entries[4].valueText);
}

TEST_F (AboutTest, CloseButtonAtTheBottomRight)
{
    // The 110 by 30 button ends 38 px from the right edge and 32 px from the bottom of the 1324 by
    // 577 panel.
    EXPECT_EQ (panel.closeButton.getBounds(), juce::Rectangle<int> (1176, 515, 110, 30));
    int closes = 0;
    panel.onClose = [&closes] { ++closes; };
    // onClick is called directly, and each call runs onClose once.
    panel.closeButton.onClick();
    EXPECT_EQ (closes, 1);
}
