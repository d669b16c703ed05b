#pragma once
// The editor's hardware-panel style for the framework's stock widgets: rimmed gradient buttons,
// knurled knobs with a lit pointer, faders with a cream thumb, amber-on-black combo boxes, thin
// scroll-bar thumbs and dark rounded tooltips; the panel's text in its own faces where the system lacks Arial.

#include "PanelTypefaces.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
class VelmorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VelmorLookAndFeel();
    ~VelmorLookAndFeel() override;

    // Arial and the default sans-serif face resolve to the panel's faces where it has them (Linux), so
    // every text drawn while this is the default look and feel, overlays, tooltips and editors included,
    // is set in a face with Arial's metrics.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    PanelTypefaces faces;
};
} // namespace ui
