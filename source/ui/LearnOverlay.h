#pragma once
// MIDI learn on the panel: while it is shown, every control shows the controller it answers to in a badge
// beside its caption and the display says how learning goes; a click on a control makes it the one the next
// moved controller is learned for, a right click forgets its controller, and a click away from the controls or
// Escape ends learning; the keyboard picks and forgets as well. It lies over the whole panel, in panel units, so the
// controls' own gestures are untouched while it is hidden.

#include "PanelLayout.h"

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
    // Where a control of this kind at this place shows its controller: beside its caption, never over it.
    static juce::Rectangle<float> badgeArea (layout::ControlKind kind, juce::Rectangle<int> place);
    // Where the banner says how learning goes: the display's glass, where no control or caption lies.
    static juce::Rectangle<float> bannerArea();

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;
    // The keyboard: Tab and Shift+Tab pick the next or previous control in the panel's reading order, Delete or
    // Backspace forgets the picked control's controller, Escape ends learning.
    bool keyPressed (const juce::KeyPress& key) override;
    // A dialog to a screen reader: its banner, and the picked control with its controller as its value.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    juce::String stateText() const;

    // The banner's two lines.
    static constexpr const char* kBannerTitle = "MIDI LEARN: click or Tab to a control, move a controller";
    static constexpr const char* kBannerHelp =
        "Right click or Delete forgets a controller. Escape or a click elsewhere ends.";

    // Called when a click away from the controls or Escape ends learning.
    std::function<void()> onDone;

private:
    VelmorProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnOverlay)
};
} // namespace ui
