/*
 * Draws a five-pointed star in a given area, filled or outlined, and uses it for a button that
 * paints its look-and-feel background with an 18-pixel star centred on top, gold when lit and dim
 * otherwise.
 */
#include "StarButton.h"
#include "Palette.h"

namespace ui
{
void drawStar (juce::Graphics& g, juce::Rectangle<float> area, bool filled, juce::Colour colour)
{
    juce::Path star;
    // The outer radius is half the area's width, so the points reach the sides; the inner radius
    // is 0.21 of the width, e.g. 9 and 3.78 for an 18-wide square.
    star.addStar (area.getCentre(), 5, 0.21f * area.getWidth(), 0.5f * area.getWidth(), 0.0f);
    g.setColour (colour);
    if (filled)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.2f));
}

StarButton::StarButton (const juce::String& name) : juce::Button (name)
{
}

StarButton::~StarButton() = default;

void StarButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, juce::Colour(), highlighted, down);
    const auto square = getLocalBounds().toFloat().withSizeKeepingCentre (18.0f, 18.0f);
    drawStar (g, square, lit, lit ? palette::gold : palette::textDim);
}
} // namespace ui
