#pragma once
// The red LED between a switch's caption and its key cap.

#include <juce_graphics/juce_graphics.h>

namespace ui
{
// A dark red dot when off; lit, a bright dot in a soft glow. The dot spans y 16 to 22 around
// centreX, the glow y 12 to 26.
void drawLed (juce::Graphics& g, float centreX, bool lit);
} // namespace ui
