#pragma once
// The outline around the control that has the keyboard focus: shown once the player moves the focus with the
// keyboard, hidden from the next click on the panel, so a mouse player's panel looks as it always did.

#include <juce_gui_basics/juce_gui_basics.h>

namespace ui
{
class FocusOutline : public juce::Component, private juce::FocusChangeListener, private juce::KeyListener
{
public:
    // Lies in the panel, over its controls and overlays, and watches its keys and clicks.
    explicit FocusOutline (juce::Component& panel);
    ~FocusOutline() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The component it surrounds now, or none (hidden).
    juce::Component* target() const { return isVisible() ? shown.getComponent() : nullptr; }

private:
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void follow (juce::Component* focused);

    juce::Component& panel;
    juce::Component::SafePointer<juce::Component> shown;
    bool keyboard = false; // the focus was last moved by a key, not a click
};
} // namespace ui
