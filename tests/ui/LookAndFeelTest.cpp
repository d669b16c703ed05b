// The editor's look and feel: colour scheme, fonts, slider and combo-box geometry, tooltip
// placement and a few drawn pixels.
#include "Fonts.h"
#include "Palette.h"
#include "VelmorLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using namespace ui;

// One row of the colour table: a label for the failure message, the colour id asked of the look
// and feel, and the colour it must return.
struct SchemeCase
{
    const char* name;
    int colourId;
    juce::Colour expected;
};

TEST (LookAndFeel, ColourSchemeEntries)
{
    VelmorLookAndFeel lf;
    // Several expected entries are derived from palette colours (darker, brighter, withAlpha)
    // rather than fixed values. A change to the palette therefore moves them together.
    const SchemeCase cases[] = {
        { "popup background", juce::PopupMenu::backgroundColourId, juce::Colour (0xff1c1e22) },
        { "popup text", juce::PopupMenu::textColourId, palette::text },
        { "popup highlight", juce::PopupMenu::highlightedBackgroundColourId, palette::red.darker (0.2f) },
        { "popup highlighted text", juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff) },
        { "combo text", juce::ComboBox::textColourId, palette::lcdText },
        { "combo background", juce::ComboBox::backgroundColourId, palette::lcd },
        { "combo outline", juce::ComboBox::outlineColourId, palette::edge },
        { "combo arrow", juce::ComboBox::arrowColourId, palette::lcdText.withAlpha (0.6f) },
        { "button text off", juce::TextButton::textColourOffId, palette::text },
        { "button text on", juce::TextButton::textColourOnId, juce::Colour (0xffffffff) },
        { "button face", juce::TextButton::buttonColourId, juce::Colour (0xff2e3137) },
        { "editor background", juce::TextEditor::backgroundColourId, palette::lcd },
        { "editor text", juce::TextEditor::textColourId, palette::lcdText },
        { "editor outline", juce::TextEditor::outlineColourId, palette::edge },
        { "editor focused outline", juce::TextEditor::focusedOutlineColourId, palette::amber },
        { "caret", juce::CaretComponent::caretColourId, palette::lcdText },
        { "list background", juce::ListBox::backgroundColourId, juce::Colour (0xff15161a) },
        { "label text", juce::Label::textColourId, palette::text },
        { "tooltip background", juce::TooltipWindow::backgroundColourId, juce::Colour (0xf0101114) },
        { "tooltip text", juce::TooltipWindow::textColourId, palette::text },
        { "scroll-bar thumb", juce::ScrollBar::thumbColourId, palette::edge.brighter (0.3f) },
    };
    // getARGB compares the full 32-bit value, so alpha must match as well as the three channels.
    for (const auto& c : cases)
        EXPECT_EQ (lf.findColour (c.colourId).getARGB(), c.expected.getARGB()) << c.name;
}

TEST (LookAndFeel, BrightenAndDarkenFollowTheChannelRule)
{
    // 255 - (255 - c) / (1 + a) and c / (1 + a), alpha unchanged.
    const auto b = palette::edge.brighter (0.3f);
    // The edge colour's red of 0x46 (70) becomes 255 - 185 / 1.3 ≈ 112.7. The 1.0 tolerance covers
    // rounding to an integer channel.
    EXPECT_NEAR (b.getRed(), 255.0 - (255.0 - 0x46) / 1.3, 1.0);
    EXPECT_NEAR (b.getBlue(), 255.0 - (255.0 - 0x4d) / 1.3, 1.0);
    const auto d = palette::red.darker (0.2f);
    // The red colour's red of 0xc2 (194) darkened by 0.2 gives 194 / 1.2 ≈ 161.7. Alpha stays
    // fully opaque.
    EXPECT_NEAR (d.getRed(), 0xc2 / 1.2, 1.0);
    EXPECT_EQ (d.getAlpha(), 0xff);
}

TEST (LookAndFeel, FontsAreArialAtTheirRoles)
{
    VelmorLookAndFeel lf;
    // The button and combo box exist only because the font getters take them as arguments. Their
    // state plays no part in the fonts checked.
    juce::TextButton button ("x");
    juce::ComboBox box;

    struct FontCase
    {
        const char* role;
        juce::Font font;
        float height;
        bool bold;
    };
    const FontCase cases[] = {
        { "text button", lf.getTextButtonFont (button, 80), 12.0f, true },
        { "popup menu", lf.getPopupMenuFont(), 13.0f, false },
        { "combo box", lf.getComboBoxFont (box), 11.5f, true },
        { "makeFont plain", makeFont (20.0f, false), 20.0f, false },
        { "makeFont bold", makeFont (8.5f, true), 8.5f, true },
    };
    // Each role must give Arial at its exact height, with the bold flag as listed.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefaceName(), "Arial") << c.role;
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.role;
        EXPECT_EQ (c.font.isBold(), c.bold) << c.role;
    }
}

TEST (LookAndFeel, ComboTextLabelLeavesRoomForTheArrow)
{
    VelmorLookAndFeel lf;
    juce::ComboBox box;
    box.setSize (78, 20);
    juce::Label label;
    lf.positionComboBoxText (box, label);
    // A 78 px wide box gives a label from x 2 that is 62 px wide. That leaves 78 - 64 = 14 px on
    // the right for the arrow.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (2, 0, 62, 20));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 11.5f);
}

struct LayoutCase
{
    const char* name;
    juce::Slider::SliderStyle style;
    int width, height;
    juce::Rectangle<int> expected;
};

TEST (LookAndFeel, SliderLayoutLeavesCaptionStrips)
{
    VelmorLookAndFeel lf;
    // Faders keep 23 px above the track and 7 px below: 196 tall gives 166, and 29 tall would give
    // -1, clamped to 0. Knobs keep 14 px at the bottom: 60 tall gives 46. A height too small for
    // the strips gives an empty area, never a negative one.
    const LayoutCase cases[] = {
        { "fader", juce::Slider::LinearVertical, 40, 196, { 0, 23, 40, 166 } },
        { "short fader", juce::Slider::LinearVertical, 40, 29, { 0, 23, 40, 0 } },
        { "tiny fader", juce::Slider::LinearVertical, 40, 10, { 0, 23, 40, 0 } },
        { "knob", juce::Slider::RotaryVerticalDrag, 40, 60, { 0, 0, 40, 46 } },
        { "tiny knob", juce::Slider::RotaryVerticalDrag, 40, 10, { 0, 0, 40, 0 } },
    };
    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setSize (c.width, c.height);
        EXPECT_EQ (lf.getSliderLayout (slider).sliderBounds, c.expected) << c.name;
        // With NoTextBox there is no text-box area. A thumb radius of 0 means the thumb adds no
        // margin to the layout.
        EXPECT_TRUE (lf.getSliderLayout (slider).textBoxBounds.isEmpty()) << c.name;
        EXPECT_EQ (lf.getSliderThumbRadius (slider), 0);
    }
}

TEST (LookAndFeel, TooltipSitsAwayFromTheNearestCorner)
{
    VelmorLookAndFeel lf;
    const juce::String tip ("Reverb level");
    // A one-line tooltip is 20 px wider than its text and 26 px tall.
    const int s = makeFont (12.5f, false).getStringWidth (tip);
    const int w = s + 20, h = 26;
    const juce::Rectangle<int> area (0, 0, 1360, 810);

    // Upper left quarter: 18 px below-right of the pointer.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 100, 100 }, area), juce::Rectangle<int> (118, 118, w, h));
    // Lower right: above and to the left.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 1000, 700 }, area),
               juce::Rectangle<int> (1000 - w - 12, 700 - h - 10, w, h));
    // Upper right and lower left.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 1000, 100 }, area), juce::Rectangle<int> (1000 - w - 12, 118, w, h));
    // Placement depends on which half of the area the pointer is in. In the left half the box goes
    // 18 px to the right, in the right half w + 12 to the left. In the upper half it goes 18 px
    // down, in the lower half h + 10 up.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 100, 700 }, area), juce::Rectangle<int> (118, 700 - h - 10, w, h));
    // Exactly at the centre counts as the left / upper half.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 680, 405 }, area), juce::Rectangle<int> (698, 423, w, h));
}

TEST (LookAndFeel, TooltipIsClampedIntoTheParentArea)
{
    VelmorLookAndFeel lf;
    const juce::String tip ("Reverb level");
    const int w = makeFont (12.5f, false).getStringWidth (tip) + 20;
    const juce::Rectangle<int> area (50, 40, 400, 300);

    // Pushed back inside at the right and bottom edges, and at the left and top.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 240, 180 }, area).getRight(), juce::jmin (240 + 18 + w, 450));
    // y 335 is below the area's centre of 190, so the box is placed above the pointer: 335 - 26 -
    // 10 = 299.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 440, 335 }, area).getY(), 335 - 26 - 10);
    // A narrow area: clamped at its right edge, and at its left edge when placed left of the pointer.
    const juce::Rectangle<int> narrow (0, 0, 100, 100);
    // At (40, 40) in a 100 px square the box would start at x 58 but would not fit. It is moved
    // left to end at 100, while y stays at 58.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 40, 40 }, narrow), juce::Rectangle<int> (100 - w, 58, w, 26));
    // (60, 60) is past the centre of 50, so the box goes left and up. x = 60 - w - 12 is negative
    // and is clamped to 0, and y = 60 - 36 = 24.
    EXPECT_EQ (lf.getTooltipBounds (tip, { 60, 60 }, narrow), juce::Rectangle<int> (0, 24, w, 26));
    const auto farRight = lf.getTooltipBounds (tip, { 449, 60 }, area);
    // 449 is in the right half, so the box goes left of the pointer. It already fits, so the x is
    // not clamped.
    EXPECT_EQ (farRight.getX(), 449 - w - 12);
    const auto nearLeft = lf.getTooltipBounds (tip, { 60, 330 }, area);
    // (60, 330) is in the left and lower halves: x = 60 + 18 = 78 and y = 330 - 26 - 10 = 294.
    EXPECT_EQ (nearLeft.getX(), 78);
    EXPECT_EQ (nearLeft.getY(), 330 - 36);
}

TEST (LookAndFeel, LongTooltipGrowsByLinesAndStaysWithinLimits)
{
    VelmorLookAndFeel lf;
    const auto font = makeFont (12.5f, false);
    juce::String tip;
    // The sentence is repeated until the text is at least 1100 px wide, far beyond the width
    // limit.
    while (font.getStringWidth (tip) < 1100)
        tip << "Output stage saturation. ";
    const int s = font.getStringWidth (tip);

    const auto box = lf.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 1360, 810 });
    // Width is capped at 360. Height adds 16 px for each 340 px of text to the 26 px base. Because
    // s ≥ 1100, s / 340 is at least 3, which gives at least 16 × 3 + 26 = 74.
    EXPECT_EQ (box.getWidth(), 360);
    EXPECT_EQ (box.getHeight(), 16 * (s / 340) + 26);
    EXPECT_GE (box.getHeight(), 16 * 3 + 26);

    // Never larger than a small parent area.
    const auto small = lf.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 200, 60 });
    EXPECT_EQ (small, juce::Rectangle<int> (0, 0, 200, 60));
}

// Paints with the look and feel into an image and reads pixels back.
juce::Image paintWith (int w, int h, const std::function<void (juce::Graphics&)>& paint)
{
    // The image is cleared to transparent and uses a software image type. Untouched pixels
    // therefore read back with alpha 0.
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    paint (g);
    return image;
}

TEST (LookAndFeel, FaderThumbGripSitsAtTheSliderPosition)
{
    VelmorLookAndFeel lf;
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setSize (40, 196);

    const auto image =
        paintWith (40, 196,
                   [&] (juce::Graphics& g) {
                       // The slider is drawn into x 0, y 16, width 40, height 180 with the slider
                       // position at 40. The 2 px grip therefore covers rows 39 and 40.
                       lf.drawLinearSlider (g, 0, 16, 40, 180, 40.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
                   });
    // Grip line: (tx + 2, p - 1, 20, 2), dark while the mouse is elsewhere.
    EXPECT_EQ (image.getPixelAt (20, 39).getARGB(), 0xff1a1a1a);
    EXPECT_EQ (image.getPixelAt (20, 40).getARGB(), 0xff1a1a1a);
    EXPECT_NE (image.getPixelAt (20, 42).getARGB(), 0xff1a1a1a);
    // Cream face above and below the grip.
    EXPECT_GT (image.getPixelAt (20, 35).getBrightness(), 0.75f);
    EXPECT_GT (image.getPixelAt (20, 44).getBrightness(), 0.6f);
    // No centre mark for a unipolar range: right of the slot at the middle of the scale is empty.
    const int middle = (16 + 7 + 16 + 180 - 7) / 2;
    // x 31 lies right of the slot, where a centre mark would be drawn. For a 0..1 range nothing is
    // painted there.
    EXPECT_EQ (image.getPixelAt (31, middle).getAlpha(), 0);

    // A range from -1 to 1 is bipolar, and the centre mark must now appear at the same pixel.
    slider.setRange (-1.0, 1.0);
    const auto bipolar =
        paintWith (40, 196,
                   [&] (juce::Graphics& g) {
                       lf.drawLinearSlider (g, 0, 16, 40, 180, 40.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
                   });
    EXPECT_GT (bipolar.getPixelAt (31, middle).getAlpha(), 0);
}

TEST (LookAndFeel, ScrollBarDrawsOnlyTheThumb)
{
    VelmorLookAndFeel lf;
    juce::ScrollBar bar (true);
    const auto image = paintWith (
        12, 100, [&] (juce::Graphics& g) { lf.drawScrollbar (g, bar, 0, 0, 12, 100, true, 30, 40, false, false); });
    EXPECT_EQ (image.getPixelAt (6, 50).getARGB(), palette::edge.brighter (0.25f).getARGB());
    EXPECT_EQ (image.getPixelAt (6, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 50).getAlpha(), 0);
}

TEST (LookAndFeel, ButtonsOfAnySizeKeepTheirRim)
{
    VelmorLookAndFeel lf;
    // Sizes 0 to 3 check that drawing a degenerate button still completes. The rim is only
    // asserted from 4 px up.
    for (int size : { 0, 1, 3, 4, 30 })
    {
        juce::TextButton button ("x");
        button.setSize (size, size);
        const auto image =
            paintWith (32, 32, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, {}, false, false); });
        if (size >= 4)
        {
            // The left column at half height must be painted, showing the rim reaches the button's
            // edge.
            EXPECT_GT (image.getPixelAt (0, size / 2).getAlpha(), 0) << size;
        }
        if (size == 30)
        {
            // The lit face of a toggled button is warmer than an unlit one.
            const auto off = image.getPixelAt (15, 15);
            button.setToggleState (true, juce::dontSendNotification);
            const auto on =
                paintWith (32, 32, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, {}, false, false); })
                    .getPixelAt (15, 15);
            // Red minus blue is the measure of warmth. The toggled face must score higher at the
            // same centre pixel.
            EXPECT_GT (on.getRed() - on.getBlue(), off.getRed() - off.getBlue());
        }
    }
}

TEST (LookAndFeel, ComboBoxArrowIsAmber)
{
    VelmorLookAndFeel lf;
    juce::ComboBox box;
    box.setSize (78, 20);
    const auto image =
        paintWith (78, 20, [&] (juce::Graphics& g) { lf.drawComboBox (g, 78, 20, false, 0, 0, 0, 0, box); });
    // x 70 of a 78 px box falls in the arrow's column. An amber arrow has red well above blue.
    const auto arrow = image.getPixelAt (70, 9);
    EXPECT_GT (arrow.getRed(), arrow.getBlue() + 40);
    // A black rim around a very dark face.
    EXPECT_LT (image.getPixelAt (30, 10).getBrightness(), 0.15f);
}
} // namespace
