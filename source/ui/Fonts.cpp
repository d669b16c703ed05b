#include "Fonts.h"

namespace ui
{
juce::Font makeFont (float height, bool bold)
{
    return juce::Font ("Arial", height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace ui
