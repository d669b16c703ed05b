#pragma once
// The chorus mode as three key caps with LEDs: I, II and JX.

#include "ParamHoverListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VelmorProcessor;

namespace ui
{
class ChorusButtons : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    ChorusButtons (VelmorProcessor& processor, ParamHoverListener* hover);
    ~ChorusButtons() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    // The keyboard: 1, 2 and 3 press I, II and JX; the arrow keys step through the six modes; Space and Return
    // go on to the next mode.
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void timerCallback() override;

    // The chorus mode after pressing button b (0 I, 1 II, 2 JX) in mode m.
    static int nextMode (int m, int b);

    VelmorProcessor& processor;
    ParamHoverListener* hover;
    int32_t shownMode = -1;

private:
    int currentMode() const;
    void press (int button);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusButtons)
};
} // namespace ui
