/*
 * A JUCE LookAndFeel_V4 subclass that gives the stock widgets the panel's look: the constructor
 * sets every colour once, the fonts come from makeFont and the face set `faces`, and the draw
 * overrides paint buttons, combo boxes, faders, knobs, scrollbars and tooltips. Several overrides
 * work in pairs and must change together: getSliderLayout sizes the area whose margins
 * drawLinearSlider assumes, positionComboBoxText keeps the label clear of the arrow drawComboBox
 * paints, and getTooltipBounds measures text with the same font drawTooltip paints it in.
 */
#include "VelmorLookAndFeel.h"
#include "Fonts.h"
#include "Palette.h"

#include <cmath>

namespace ui
{
namespace
{
// Shared by getTooltipBounds and drawTooltip, so the measured width matches the painted text.
juce::Font tooltipFont()
{
    return makeFont (12.5f, false);
}

// A point at angle a (clockwise from 12 o'clock) and radius r around (cx, cy).
juce::Point<float> onCircle (float cx, float cy, float r, float a)
{
    // Sine for x and minus cosine for y, because screen y grows downwards: a = 0 gives (cx, cy -
    // r) and a = pi / 2 gives (cx + r, cy), the same angle convention JUCE's rotary angles use.
    return { cx + r * std::sin (a), cy - r * std::cos (a) };
}
} // namespace

VelmorLookAndFeel::VelmorLookAndFeel()
{
    using namespace palette;
    setColour (juce::PopupMenu::backgroundColourId, menu);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, red.darker (0.2f));
    setColour (juce::PopupMenu::highlightedTextColourId, white);
    setColour (juce::ComboBox::textColourId, lcdText);
    setColour (juce::ComboBox::backgroundColourId, lcd);
    setColour (juce::ComboBox::outlineColourId, edge);
    setColour (juce::ComboBox::arrowColourId, lcdText.withAlpha (0.6f));
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, white);
    setColour (juce::TextButton::buttonColourId, button);
    setColour (juce::TextEditor::backgroundColourId, lcd);
    setColour (juce::TextEditor::textColourId, lcdText);
    setColour (juce::TextEditor::outlineColourId, edge);
    setColour (juce::TextEditor::focusedOutlineColourId, amber);
    setColour (juce::CaretComponent::caretColourId, lcdText);
    setColour (juce::ListBox::backgroundColourId, list);
    setColour (juce::Label::textColourId, text);
    setColour (juce::TooltipWindow::backgroundColourId, tooltip);
    setColour (juce::TooltipWindow::textColourId, text);
    setColour (juce::ScrollBar::thumbColourId, edge.brighter (0.3f));

    // The framework keeps the faces it found by family name for the whole process, asking the look and feel
    // that is the default at the time: faces found for Arial before this one took over are dropped.
    if (faces.loaded())
        juce::Typeface::clearTypefaceCache();
}

VelmorLookAndFeel::~VelmorLookAndFeel() = default;

juce::Typeface::Ptr VelmorLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Faces from the set win; any font the set cannot supply falls back to LookAndFeel_V4's
    // choice.
    if (auto face = faces.find (font))
        return face;
    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

void VelmorLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                       bool isMouseOver, bool)
{
    // Only the thumb: the track is the background.
    const auto thumb = isScrollbarVertical
        ? juce::Rectangle<float> ((float) x + 2.0f, (float) thumbStartPosition, (float) width - 4.0f, (float) thumbSize)
        : juce::Rectangle<float> ((float) thumbStartPosition, (float) y + 2.0f, (float) thumbSize,
                                  (float) height - 4.0f);
    // The thumb is inset 2 px across the bar and brightens while the mouse is over it.
    g.setColour (palette::edge.brighter (isMouseOver ? 0.5f : 0.25f));
    g.fillRoundedRectangle (thumb, 3.0f);
}

void VelmorLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    g.setColour (palette::black);
    g.fillRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 3.0f);

    // A released button shows a darker lip at the bottom; a pressed one sinks by a pixel.
    const float fx = x + 2.0f;
    const float fw = juce::jmax (0.0f, w - 4.0f);
    // For a 30 px high button, the released face spans y + 2 to y + 26.5, leaving a 3.5 px black
    // lip below; pressed, it spans y + 3 to y + 29.
    const float fy = shouldDrawButtonAsDown ? y + 3.0f : y + 2.0f;
    const float fh = shouldDrawButtonAsDown ? juce::jmax (0.0f, h - 4.0f) : juce::jmax (0.0f, h - 5.5f);

    // The background colour JUCE passes in is ignored: the face colour comes from the toggle state
    // only, brightened when highlighted.
    auto base = button.getToggleState() ? palette::buttonFaceOn : palette::buttonFace;
    if (shouldDrawButtonAsHighlighted)
        base = base.brighter (0.12f);

    g.setGradientFill (
        juce::ColourGradient (base.brighter (0.18f), 0.0f, fy, base.darker (0.25f), 0.0f, fy + fh, false));
    g.fillRoundedRectangle (fx, fy, fw, fh, 2.0f);

    g.setColour (palette::white.withAlpha (0.12f));
    // A faint highlight along the face's top edge, 2 px short of each end.
    g.drawLine (fx + 2.0f, fy + 0.5f, fx + fw - 2.0f, fy + 0.5f, 1.0f);
}

juce::Font VelmorLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return makeFont (12.0f, true);
}

juce::Font VelmorLookAndFeel::getPopupMenuFont()
{
    return makeFont (13.0f, false);
}

void VelmorLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                      juce::ComboBox& box)
{
    const float w = (float) width, h = (float) height;
    // isMouseOver (true) also counts the box's child label, so hovering the text lights the box
    // too.
    const bool over = box.isMouseOver (true);

    g.setColour (palette::black);
    g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 2.0f);

    g.setGradientFill (
        juce::ColourGradient (palette::comboTop, 0.0f, 0.5f, palette::comboBottom, 0.0f, h - 0.5f, false));
    g.fillRoundedRectangle (2.0f, 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f), 1.5f);

    g.setColour (palette::white.withAlpha (over ? 0.22f : 0.09f));
    g.drawLine (2.5f, h - 1.0f, w - 2.5f, h - 1.0f, 1.0f);

    juce::Path arrow;
    // A down-pointing triangle 6 px wide and 4 px tall at w - 11 to w - 5, inside the 16 px the
    // label leaves free.
    arrow.addTriangle (w - 11.0f, h / 2.0f - 1.5f, w - 5.0f, h / 2.0f - 1.5f, w - 8.0f, h / 2.0f + 2.5f);
    g.setColour (palette::lcdText.withAlpha (over ? 0.9f : 0.5f));
    g.fillPath (arrow);
}

juce::Font VelmorLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (11.5f, true);
}

void VelmorLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label runs from 2 px in to 16 px short of the right edge, so centred text never overlaps
    // the arrow.
    label.setBounds (2, 0, box.getWidth() - 16, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
}

// Draws the scale, slot and cap from sliderPos alone; the slot runs 7 px inside the slider area.
// For a 166 px area, top is y + 7, bottom y + 159, and the eleven marks are 15.2 px apart.
void VelmorLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, const juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float cx = (float) x + (float) width / 2.0f;
    const float top = (float) y + 7.0f;
    const float bottom = (float) y + (float) height - 7.0f;
    const float length = bottom - top;

    // Scale marks left of the slot: long ones at bottom, middle and top.
    for (int i = 0; i <= 10; ++i)
    {
        const float yi = bottom - (float) i * length / 10.0f;
        // Marks 0, 5 and 10 (bottom, middle and top) are longer and brighter.
        if (i % 5 == 0)
        {
            g.setColour (palette::text.withAlpha (0.75f));
            g.fillRect (cx - 17.0f, yi - 0.5f, 7.0f, 1.0f);
        }
        else
        {
            g.setColour (palette::text.withAlpha (0.38f));
            g.fillRect (cx - 15.0f, yi - 0.5f, 4.0f, 1.0f);
        }
    }

    // Bipolar parameters get a centre mark right of the slot.
    if (slider.getMinimum() < 0.0)
    {
        g.setColour (palette::text.withAlpha (0.7f));
        g.fillRect (cx + 9.0f, (top + bottom) / 2.0f - 0.5f, 5.0f, 1.0f);
    }

    g.setColour (palette::black);
    g.fillRoundedRectangle (cx - 3.5f, top - 5.0f, 7.0f, juce::jmax (0.0f, length + 10.0f), 2.5f);
    g.setColour (palette::ink);
    g.fillRoundedRectangle (cx - 2.5f, top - 4.0f, 5.0f, juce::jmax (0.0f, length + 8.0f), 2.0f);
    g.setColour (palette::white.withAlpha (0.06f));
    g.drawLine (cx + 3.5f, top - 4.0f, cx + 3.5f, bottom + 4.0f, 1.0f);

    // sliderPos is the cap's centre in pixels; the cap is 15 px tall around it, with a shadow
    // drawn 2 px lower behind it.
    const float p = sliderPos;
    const float tx = cx - 12.0f;
    const float ty = p - 7.5f;

    g.setColour (palette::black.withAlpha (0.45f));
    g.fillRoundedRectangle (cx - 12.5f, p - 5.5f, 25.0f, 16.0f, 2.0f);

    juce::ColourGradient face (palette::faderTop, 0.0f, ty, palette::faderBottom, 0.0f, ty + 15.0f, false);
    face.addColour (0.48, palette::faderAbove);
    face.addColour (0.52, palette::faderBelow);
    g.setGradientFill (face);
    g.fillRoundedRectangle (tx, ty, 24.0f, 15.0f, 2.0f);

    g.setColour (palette::white.withAlpha (0.8f));
    g.drawLine (tx + 2.0f, ty + 1.0f, tx + 22.0f, ty + 1.0f, 1.0f);

    g.setColour (palette::black.withAlpha (0.65f));
    g.drawRoundedRectangle (tx, ty, 24.0f, 15.0f, 2.0f, 1.0f);

    // The cap's centre line turns red while the mouse is over the fader or drags it.
    g.setColour (slider.isMouseOverOrDragging() ? palette::red : palette::faderLine);
    g.fillRect (tx + 2.0f, ty + 6.5f, 20.0f, 2.0f);
}

void VelmorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    const float cx = (float) x + (float) width / 2.0f;
    const float cy = (float) y + (float) height / 2.0f;
    // Four pixels inside the smaller half-side, leaving room for the scale dots at r + 2.5.
    const float r = (float) juce::jmin (width, height) / 2.0f - 4.0f;
    // Interpolates the angle over the rotary range: with start -2.5 and end 2.5 radians, a
    // proportion of 0.5 gives 0, pointing at 12 o'clock.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // Eleven dots spread evenly over the knob's travel; the start, middle and end dots are
    // brighter.
    for (int i = 0; i <= 10; ++i)
    {
        const auto p =
            onCircle (cx, cy, r + 2.5f, rotaryStartAngle + (float) i * (rotaryEndAngle - rotaryStartAngle) / 10.0f);
        g.setColour (palette::text.withAlpha (i % 5 == 0 ? 0.8f : 0.4f));
        g.fillEllipse (p.x - 0.9f, p.y - 0.9f, 1.8f, 1.8f);
    }

    const float R = r - 1.0f;
    g.setColour (palette::black.withAlpha (0.5f));
    // A shadow disc drawn 2 px lower than the knob body.
    g.fillEllipse (cx - R, cy - R + 2.0f, 2.0f * R, 2.0f * R);

    g.setGradientFill (juce::ColourGradient (palette::knobTop, cx, cy - R, palette::knobBottom, cx, cy + R, false));
    g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);

    // Knurled edge, independent of the rotary range.
    g.setColour (palette::white.withAlpha (0.08f));
    // Twenty-four ticks 15 degrees apart; they do not turn with the value.
    for (int k = 0; k < 24; ++k)
    {
        const float a = (float) k * juce::MathConstants<float>::twoPi / 24.0f;
        const auto inner = onCircle (cx, cy, R - 3.0f, a);
        const auto outer = onCircle (cx, cy, R, a);
        g.drawLine (inner.x, inner.y, outer.x, outer.y, 1.0f);
    }

    // The cap is 68 % of the body radius, with a radial gradient whose bright centre lies up and
    // to the left.
    const float C = 0.68f * R;
    g.setGradientFill (juce::ColourGradient (palette::knobCapLight, cx - 0.4f * C, cy - C, palette::knobCapDark,
                                             cx + 0.3f * C, cy + C, true));
    g.fillEllipse (cx - C, cy - C, 2.0f * C, 2.0f * C);
    g.setColour (palette::black.withAlpha (0.8f));
    g.drawEllipse (cx - C, cy - C, 2.0f * C, 2.0f * C, 1.0f);

    juce::Path pointer;
    // The pointer is built pointing straight up, from 1.5 px inside the rim for 0.62 R, then
    // rotated by the angle and moved to the centre, so angle 0 points at 12 o'clock as onCircle
    // does.
    pointer.addRoundedRectangle (-1.1f, 1.5f - R, 2.2f, 0.62f * R, 1.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (cx, cy));
    g.setColour (slider.isMouseOverOrDragging() ? palette::amber : palette::knobPointer);
    g.fillPath (pointer);
}

int VelmorLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    // No thumb radius is reported, so no room is kept around the slider area for one.
    return 0;
}

juce::Slider::SliderLayout VelmorLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Vertical faders leave 23 px above (caption) and 7 px below; everything else a 14 px strip at the bottom.
    const auto b = slider.getLocalBounds();
    juce::Slider::SliderLayout layout;
    // A 196 px fader gets a slider area 166 px tall from y + 23, ending 7 px above the bottom;
    // each subtraction is floored at zero so small sliders get an empty area instead of a negative
    // one.
    if (slider.getSliderStyle() == juce::Slider::LinearVertical)
        layout.sliderBounds = { b.getX(), b.getY() + 23, juce::jmax (0, b.getWidth()),
                                juce::jmax (0, juce::jmax (0, b.getHeight() - 16) - 14) };
    else
        layout.sliderBounds = { b.getX(), b.getY(), b.getWidth(), juce::jmax (0, b.getHeight() - 14) };
    return layout;
}

juce::Rectangle<int> VelmorLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // Width follows the text up to 360 px, and each further 340 px of text adds a 16 px line: 200
    // px of text gives 220 x 26, 700 px gives 360 x 58.
    const int s = tooltipFont().getStringWidth (tipText);
    const int w = juce::jmin (s + 20, 360);
    const int h = 16 * (s / 340) + 26;

    const int ax = parentArea.getX(), ay = parentArea.getY();
    const int aw = parentArea.getWidth(), ah = parentArea.getHeight();

    // The tooltip opens towards the middle of the area: left of the pointer in the right half,
    // above it in the lower half.
    int x = ax + aw / 2 < screenPos.x ? screenPos.x - w - 12 : screenPos.x + 18;
    int y = ay + ah / 2 < screenPos.y ? screenPos.y - h - 10 : screenPos.y + 18;

    // Then it is pushed inside the area; one wider or taller than the area starts at its edge and
    // is cut to its size.
    x = x < ax ? ax : juce::jmin (x, ax + juce::jmax (0, aw - w));
    y = y < ay ? ay : juce::jmin (y, ay + juce::jmax (0, ah - h));

    return { x, y, juce::jmin (w, aw), juce::jmin (h, ah) };
}

void VelmorLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const float w = (float) width, h = (float) height;
    // The fill colour is the one the constructor set for TooltipWindow::backgroundColourId.
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 4.0f);
    g.setColour (palette::amber.withAlpha (0.5f));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 4.0f, 1.0f);

    g.setColour (palette::text);
    g.setFont (tooltipFont());
    // The text is inset 8 px at the sides and 4 px at top and bottom, and wraps to at most four
    // lines.
    g.drawFittedText (text, 8, 4, width - 16, height - 8, juce::Justification::centredLeft, 4);
}
} // namespace ui
