#pragma once
// A switch parameter as a caption, a red LED and a key cap.

#include "ParamHoverListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VelmorProcessor;

namespace ui
{
class LedButton : public juce::Button
{
public:
    LedButton (VelmorProcessor& processor, int index, ParamHoverListener* hover, juce::Colour capColour);
    ~LedButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    // Shift + right click asks for MIDI learn and does not switch; every other click switches as before.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // Space and Return switch it; up and right switch it on, down and left off.
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const int index;
    const juce::String caption;
    const juce::Colour capColour;
    VelmorProcessor& processor;
    ParamHoverListener* hover;
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedButton)
};
} // namespace ui
