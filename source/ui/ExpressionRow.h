#pragma once
// The options' expression row: MPE on or off, and how far a note's pressure and timbre move it (pressure to
// the cutoff and to the loudness, timbre to the cutoff) and how much polyphonic key pressure acts, each a list
// of steps.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

struct UserSettings;

namespace ui
{
class ExpressionRow : public juce::Component
{
public:
    ExpressionRow();

    // Called with a change to make to the settings when the player picks a value.
    std::function<void (const std::function<void (UserSettings&)>&)> onChange;

    // Shows the settings, without notifications.
    void refresh (const UserSettings& settings);

    void resized() override;

    // One amount: its list and the values of its items (a value the settings hold beyond the steps is added).
    struct Amount
    {
        juce::ComboBox box;
        juce::Label label;
        std::vector<int> values;
        juce::String unit;
        int UserSettings::*field = nullptr;

        void show (int value);
        int value() const;
    };

    juce::ToggleButton mpeToggle { "MPE" };
    Amount pressureToCutoff, pressureToLoudness, timbreToCutoff, keyPressure;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExpressionRow)
};
} // namespace ui
