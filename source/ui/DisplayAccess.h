#pragma once
// The display as the keyboard and a screen reader reach it: it reads out the preset and the status line, Space
// or Return does what a click on the glass does, Shift+F10 opens the edit menu. It lies over the glass without
// taking its clicks and paints nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
class DisplayAccess : public juce::Component
{
public:
    DisplayAccess();

    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<juce::String()> text; // what the display shows, as one line
    std::function<void()> press;        // what a click on the glass does
    std::function<void()> menu;         // the edit menu
};
} // namespace ui
