/*
 * Draws a switch's LED at fixed heights in the caller's coordinates: a 6 px dot, with a 14 px glow
 * behind it when lit.
 */
#include "Led.h"
#include "Palette.h"

namespace ui
{
void drawLed (juce::Graphics& g, float centreX, bool lit)
{
    if (lit)
    {
        g.setColour (palette::led.withAlpha (0.28f));
        g.fillEllipse (centreX - 7.0f, 12.0f, 14.0f, 14.0f);
        g.setColour (palette::led);
    }
    else
    {
        g.setColour (palette::ledOff);
    }
    g.fillEllipse (centreX - 3.0f, 16.0f, 6.0f, 6.0f);
}
} // namespace ui
