#pragma once
// The window's scale: the sizes the options list, and the scale a display's usable area allows the panel
// when the stored one would not fit there.

#include <juce_graphics/juce_graphics.h>

namespace ui::windowScale
{
// The scales the options offer, in percent, smallest first.
inline constexpr int listed[] = { 75, 90, 100, 115, 125, 150 };
// The range a corner drag or the settings file may give.
inline constexpr int minimum = 60, maximum = 200;
// Room kept around the panel for the window's own frame and title bar (the app's or the host's).
inline constexpr int frameWidth = 16, frameHeight = 40;

// The panel's size in pixels at a scale.
juce::Rectangle<int> panelSize (int percent);

// Whether the panel with a window's frame at this scale fits the usable area.
bool fits (int percent, juce::Rectangle<int> usableArea);

// The scale to show on this usable area: the stored one where it fits (and wherever the area is unknown,
// empty); else the largest listed scale that fits; else the largest scale from the minimum up that fits, or
// the minimum.
int shownScale (int stored, juce::Rectangle<int> usableArea);
} // namespace ui::windowScale
