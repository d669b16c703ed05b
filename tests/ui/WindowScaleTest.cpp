// The window on a display: the stored scale where the panel fits, else the largest listed scale that fits, the
// stored choice kept; the corner drag stops at the display; the options say when the window is shown smaller.
#include "OptionsPanel.h"
#include "UiTestSupport.h"
#include "UserSettings.h"
#include "WindowScale.h"

namespace ws = ui::windowScale;

TEST (WindowScale, TheStoredScaleWhereItFitsElseTheLargestListedThatDoes)
{
    struct Case
    {
        int stored;
        juce::Rectangle<int> usable;
        int shown;
    };
    // 1360 x 810 at 100 %, with 16 x 40 kept for the window's frame.
    const Case cases[] = {
        { 150, { 0, 0, 2560, 1400 }, 150 }, // a large display: as stored
        { 150, { 0, 0, 1600, 1000 }, 115 }, // 2040 x 1215 and 1700 x 1013 do not fit, 1564 x 931 does
        { 100, { 0, 0, 1366, 768 }, 75 },   // a laptop: 90 % is 1224 x 729 + 40 > 768
        { 100, { 0, 0, 1920, 1040 }, 100 }, // a full HD display less its panel
        { 100, { 0, 0, 1376, 850 }, 100 },  // the frame's room exactly
        { 100, { 0, 0, 1375, 850 }, 90 },   // one pixel short in width
        { 137, { 0, 0, 1600, 1000 }, 115 }, // a dragged scale that does not fit: the largest listed below
        { 80, { 0, 0, 1600, 1000 }, 80 },   // a dragged scale that fits stays
        { 100, { 0, 0, 900, 560 }, 64 },    // no listed scale fits: the largest that does (870 x 518)
        { 100, { 0, 0, 600, 400 }, 60 },    // nothing fits: the smallest size there is
        { 150, {}, 150 },                   // on no display (painted off screen): as stored
        { 250, {}, 200 },                   // limited to the range even then
    };
    for (const auto& c : cases)
        EXPECT_EQ (ws::shownScale (c.stored, c.usable), c.shown) << c.stored << "% on " << c.usable.toString();
}

namespace
{
class WindowOnADisplay : public TempLibraryTest
{
protected:
    void open (int storedScale, juce::Rectangle<int> usable)
    {
        UserSettings stored;
        stored.uiScale = storedScale;
        ASSERT_TRUE (saveSettings (stored));
        processor = std::make_unique<VelmorProcessor>();
        editor = std::make_unique<VelmorEditor> (*processor);
        editor->stopTimer();
        area = usable;
        editor->usableArea = [this] { return area; };
        editor->fitToDisplay(); // as when the editor comes onto the display
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        TempLibraryTest::TearDown();
    }

    std::unique_ptr<VelmorProcessor> processor;
    std::unique_ptr<VelmorEditor> editor;
    juce::Rectangle<int> area;
};
} // namespace

TEST_F (WindowOnADisplay, OpensAtTheScaleThatFitsAndKeepsTheStoredOne)
{
    open (150, { 0, 0, 1600, 1000 });
    EXPECT_EQ (editor->shownScale(), 115);
    EXPECT_EQ (editor->getWidth(), 1564);
    EXPECT_EQ (editor->getHeight(), 931); // 931.4999...
    EXPECT_FLOAT_EQ (editor->content.getTransform().mat00, 1.15f);
    EXPECT_EQ (processor->settings.uiScale, 150);
    EXPECT_EQ (loadSettings().uiScale, 150);
    // The window's own settling at that size is no drag of the corner: nothing is saved later.
    editor->setSize (1564, 931);
    for (int tick = 0; tick < 30; ++tick)
        editor->timerCallback();
    EXPECT_EQ (loadSettings().uiScale, 150);

    // The options say so, and light the stored choice.
    ui::OptionsPanel options (*processor, *editor);
    EXPECT_EQ (options.windowSizeText(),
               "Window size is remembered for all projects.  150% is larger than this display: shown at 115%.");
    EXPECT_TRUE (options.sizeButtons[5]->getToggleState());

    // On a larger display the stored choice shows again.
    area = { 0, 0, 2560, 1440 };
    editor->fitToDisplay();
    EXPECT_EQ (editor->shownScale(), 150);
    EXPECT_EQ (editor->getWidth(), 2040);
    EXPECT_EQ (options.windowSizeText(), "Window size is remembered for all projects.");
}

TEST_F (WindowOnADisplay, AChosenSizeThatDoesNotFitIsStoredAndShownAtTheLargestThatDoes)
{
    open (75, { 0, 0, 1366, 768 });
    EXPECT_EQ (editor->shownScale(), 75);
    editor->setScale (125);
    EXPECT_EQ (loadSettings().uiScale, 125);
    EXPECT_EQ (editor->shownScale(), 75);
    EXPECT_EQ (editor->getWidth(), 1020);

    // The corner drag stops at the display: the largest size the constrainer allows is 75 %.
    editor->getConstrainer()->setBoundsForComponent (editor.get(), { 0, 0, 1500, 893 }, false, false, true, true);
    EXPECT_EQ (editor->getWidth(), 1020);
    EXPECT_EQ (editor->getHeight(), 608);
}
