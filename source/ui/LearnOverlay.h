#pragma once
// MIDI learn on the panel: while it is shown, every control shows the controller it answers to; a click on a
// control makes it the one the next moved controller is learned for, a right click forgets its controller,
// and a click away from the controls ends learning. It lies over the whole panel, in panel units, so the
// controls' own gestures are untouched while it is hidden.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VelmorProcessor;

namespace ui
{
class LearnOverlay : public juce::Component
{
public:
    explicit LearnOverlay (VelmorProcessor& processor);

    // The parameter under a panel position (a control's place, or the chorus buttons), or -1.
    static int parameterAt (juce::Point<int> position);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Called when a click away from the controls ends learning.
    std::function<void()> onDone;

private:
    VelmorProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnOverlay)
};
} // namespace ui
