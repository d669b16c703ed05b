#pragma once
// The pitch-bend and modulation wheels: they send MIDI into the processor's collector and follow
// the wheels of an external controller.

#include <juce_gui_basics/juce_gui_basics.h>

class VelmorProcessor;

namespace ui
{
class Wheel : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    Wheel (VelmorProcessor& processor, bool isPitch);
    ~Wheel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // Sets the wheel to v and posts the matching MIDI message.
    void send (float v);
    // Up and down move the wheel by an eighth of its travel (Shift, Ctrl or Alt: a sixty-fourth); the pitch
    // wheel springs back to the centre when the key is let go, as it does when the mouse lets go.
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    // The wheel's position as a screen reader tells it: the bend in percent of its range either way, the
    // modulation in percent.
    juce::String valueText() const;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    VelmorProcessor& processor;
    const bool isPitch;
    float value = 0.0f; // pitch -1 ... +1, modulation 0 ... 1
    float dragStartValue = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Wheel)
};
} // namespace ui
