// The overlay panels' common keys, focus, accessibility and drawing.
#include "Overlay.h"
#include "Fonts.h"
#include "Palette.h"
#include "PanelLayout.h"

namespace ui
{
Overlay::Overlay()
{
    // Focus given to the overlay goes on to its first control, and Tab stays among its controls.
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

std::unique_ptr<juce::AccessibilityHandler> Overlay::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow);
}

Overlay::~Overlay() = default;

bool Overlay::keyPressed (const juce::KeyPress& key)
{
    // Escape is consumed only when an owner has set onClose. Otherwise Escape, like every other
    // key, returns false and travels on.
    if (key == juce::KeyPress::escapeKey && onClose)
    {
        onClose();
        return true;
    }
    return false;
}

void Overlay::drawPanel (juce::Graphics& g, const juce::String& title)
{
    const auto b = getLocalBounds().toFloat();

    g.fillAll (palette::veil);

    namespace L = layout::overlayPanel;
    const float insetX = (float) L::insetX, insetY = (float) L::insetY;
    // The panel is the bounds inset on each side. Its width and height are clamped at zero, so a
    // component smaller than twice the inset draws an empty panel instead of a negative rectangle.
    const juce::Rectangle<float> panel (b.getX() + insetX, b.getY() + insetY,
                                        juce::jmax (0.0f, b.getWidth() - 2.0f * insetX),
                                        juce::jmax (0.0f, b.getHeight() - 2.0f * insetY));
    g.setColour (palette::panel);
    g.fillRoundedRectangle (panel, 8.0f);
    g.setColour (palette::edge);
    g.drawRoundedRectangle (panel, 8.0f, 1.0f);

    // The title bar is titleBarHeight tall, or the whole panel if that is shorter. Only its top
    // two corners are rounded, matching the panel's 8-pixel radius.
    const float t = juce::jmin (panel.getHeight(), L::titleBarHeight);
    juce::Path bar;
    bar.addRoundedRectangle (panel.getX(), panel.getY(), panel.getWidth(), t, 8.0f, 8.0f, true, true, false, false);
    // The gradient runs down the bar, from a brightened red at its top to a darkened red at its
    // foot.
    g.setGradientFill (juce::ColourGradient (palette::red.brighter (0.1f), 0.0f, panel.getY(),
                                             palette::red.darker (0.3f), 0.0f, panel.getY() + t, false));
    g.fillPath (bar);

    g.setColour (palette::white);
    g.setFont (makeFont (14.0f, true));
    g.drawText (title,
                juce::Rectangle<float> (panel.getX() + L::titleInset, panel.getY(),
                                        juce::jmax (0.0f, panel.getWidth() - 2.0f * L::titleInset), t),
                juce::Justification::centredLeft, true);
}
} // namespace ui
