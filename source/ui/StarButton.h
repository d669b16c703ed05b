#pragma once
// The favourite star of the preset bar, and the star drawing the browser rows share.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
// A five-pointed star centred in the rectangle, first point up: outer radius half the width,
// inner radius 0.21 of the width; filled, or outlined with a 1.2 wide stroke.
void drawStar (juce::Graphics& g, juce::Rectangle<float> area, bool filled, juce::Colour colour);

class StarButton : public juce::Button
{
public:
    explicit StarButton (const juce::String& name);
    ~StarButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool lit = false;
};
} // namespace ui
