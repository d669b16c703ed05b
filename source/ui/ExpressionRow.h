#pragma once
// The options' expression row: MPE on or off, and how far a note's pressure and timbre move it (pressure to
// the cutoff and to the loudness, timbre to the cutoff) and how much polyphonic key pressure acts.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

struct UserSettings;

namespace ui
{
class ExpressionRow : public juce::Component
{
public:
    ExpressionRow();

    // Called with a change to make to the settings when the player moves a control.
    std::function<void (const std::function<void (UserSettings&)>&)> onChange;

    // Shows the settings, without notifications.
    void refresh (const UserSettings& settings);

    void resized() override;

    juce::ToggleButton mpeToggle { "MPE" };
    juce::Slider pressureToCutoff, pressureToLoudness, timbreToCutoff, keyPressure;

private:
    juce::Label labels[4];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExpressionRow)
};
} // namespace ui
