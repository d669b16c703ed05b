// The editor's font: Arial at a height, bold or plain.
#include "Fonts.h"

namespace ui
{
juce::Font makeFont (float height, bool bold)
{
    return juce::Font (panelFontFamily, height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace ui
