#pragma once
// What a parameter's control tells an accessibility client (a screen reader): the parameter's full name, the
// control's role, its value as the display shows it, and its actions; the value can be set through it as one
// gesture for the host and the undo history.

#include <juce_gui_basics/juce_gui_basics.h>

class VelmorProcessor;

namespace ui
{
class ParamAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    // A control of parameter `index` in this role (slider, combo box, toggle button) with these actions.
    ParamAccessibilityHandler (juce::Component& control, VelmorProcessor& processor, int index,
                               juce::AccessibilityRole role, juce::AccessibilityActions actions = {});

    juce::String getTitle() const override;
    juce::String getHelp() const override;
    // A switch is checkable and says whether it is on.
    juce::AccessibleState getCurrentState() const override;

private:
    VelmorProcessor& processor;
    const int index;
};
} // namespace ui
