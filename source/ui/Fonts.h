#pragma once
// The one font function of the editor: all its text is set in Arial.

#include <juce_graphics/juce_graphics.h>

namespace ui
{
// The family the panel asks for.
constexpr const char* panelFontFamily = "Arial";

// Arial at the given height, bold or plain.
juce::Font makeFont (float height, bool bold);
} // namespace ui
