/*
 * Builds the expression row: an MPE toggle and four amount lists, each filled from its step table
 * and tied to one integer field of UserSettings through a member pointer. A pick is not written
 * here; it goes to onChange as a function that sets the field. refresh writes settings back into
 * the controls without notifications, so showing them sends no change back out.
 */
#include "ExpressionRow.h"

#include "Fonts.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "UserSettings.h"

#include <algorithm>

namespace ui
{
namespace
{
// Only semitone amounts above zero get a plus sign: 12 with " st" gives "+12 st", -12 gives "-12
// st", and 50 with " %" gives "50 %".
juce::String valueText (int value, const juce::String& unit)
{
    return (value > 0 && unit == " st" ? "+" : "") + juce::String (value) + unit;
}
} // namespace

void ExpressionRow::Amount::show (int v)
{
    // A value outside the steps, such as 30 st read from the settings, is inserted in sorted order
    // and the whole list is rebuilt, because item ids are positions and every id after the insert
    // shifts.
    if (std::find (values.begin(), values.end(), v) == values.end())
    {
        values.push_back (v);
        std::sort (values.begin(), values.end());
        box.clear (juce::dontSendNotification);
        for (size_t i = 0; i < values.size(); ++i)
            box.addItem (valueText (values[i], unit), (int) i + 1);
    }
    // Item ids are index plus one because a ComboBox id of 0 means nothing selected; with values
    // {0, 6, 12} and v = 12, id 3 is selected.
    const auto at = std::find (values.begin(), values.end(), v) - values.begin();
    box.setSelectedId ((int) at + 1, juce::dontSendNotification);
}

int ExpressionRow::Amount::value() const
{
    // With nothing selected getSelectedId is 0, so index is -1 and the amount reads as 0.
    const int index = box.getSelectedId() - 1;
    return index >= 0 && index < (int) values.size() ? values[(size_t) index] : 0;
}

ExpressionRow::ExpressionRow()
{
    mpeToggle.setColour (juce::ToggleButton::textColourId, palette::text);
    mpeToggle.setColour (juce::ToggleButton::tickColourId, palette::lcdText);
    mpeToggle.setTitle ("MPE");
    mpeToggle.setTooltip ("MIDI Polyphonic Expression: each note on a channel of its own, with its own bend, "
                          "pressure and timbre (lower zone of 15 channels until the controller configures it)");
    addAndMakeVisible (mpeToggle);
    // The new state goes out as an edit to apply; with no onChange set, a click changes only the
    // button.
    mpeToggle.onClick = [this]
    {
        const bool on = mpeToggle.getToggleState();
        if (onChange)
            onChange ([on] (UserSettings& s) { s.mpe = on; });
    };

    struct Setup
    {
        Amount& amount;
        const char* caption;
        const char* title;
        const char* tooltip;
        std::vector<int> steps;
        const char* unit;
        int UserSettings::*field;
    };
    const Setup setups[] = {
        { pressureToCutoff,
          "PRESSURE > CUTOFF",
          "Pressure to cutoff",
          "How far a note's full pressure opens its filter",
          { 0, 6, 12, 18, 24, 36, 48 },
          " st",
          &UserSettings::pressureToCutoff },
        { pressureToLoudness,
          "PRESSURE > LEVEL",
          "Pressure to level",
          "How much of a note's loudness follows its pressure",
          { 0, 25, 50, 75, 100 },
          " %",
          &UserSettings::pressureToLoudness },
        { timbreToCutoff,
          "TIMBRE > CUTOFF",
          "Timbre to cutoff",
          "How far a full slide (CC 74) from where the note started moves its filter",
          { -48, -24, -12, 0, 12, 24, 36, 48 },
          " st",
          &UserSettings::timbreToCutoff },
        { keyPressure,
          "KEY PRESSURE",
          "Key pressure",
          "How much polyphonic key pressure acts, with MPE on or off",
          { 0, 25, 50, 75, 100 },
          " %",
          &UserSettings::polyPressureDepth },
    };
    for (const auto& s : setups)
    {
        Amount& a = s.amount;
        a.values = s.steps;
        a.unit = s.unit;
        a.field = s.field;
        for (size_t i = 0; i < a.values.size(); ++i)
            a.box.addItem (valueText (a.values[i], a.unit), (int) i + 1);
        a.box.setTitle (s.title); // the name screen readers give it
        a.box.setTooltip (s.tooltip);
        a.label.setText (s.caption, juce::dontSendNotification);
        a.label.setFont (makeFont (10.5f, true));
        a.label.setColour (juce::Label::textColourId, palette::textDim);
        a.label.setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (a.label);
        addAndMakeVisible (a.box);
        // Capturing a by reference is sound because it names a member of this row, which outlives
        // its own box; the field pointer and value are copied into the edit.
        a.box.onChange = [this, &a]
        {
            const int value = a.value();
            if (onChange)
                onChange ([field = a.field, value] (UserSettings& settings) { settings.*field = value; });
        };
    }
}

void ExpressionRow::refresh (const UserSettings& s)
{
    mpeToggle.setToggleState (s.mpe, juce::dontSendNotification);
    for (Amount* a : { &pressureToCutoff, &pressureToLoudness, &timbreToCutoff, &keyPressure })
        a->show (s.*(a->field));
}

void ExpressionRow::resized()
{
    // The switch, then the four amounts, each after its caption.
    auto area = getLocalBounds();
    mpeToggle.setBounds (area.removeFromLeft (layout::options::mpeToggleWidth));
    const int labelWidth = layout::options::expressionLabelWidth, gap = layout::options::expressionGap;
    // What the toggle leaves is split into four equal label, list and gap slots: with 600 px left,
    // 90 px labels and 10 px gaps, each list gets (600 - 400) / 4 = 50 px, and too narrow a row
    // gives 0 rather than a negative width.
    const int boxWidth = juce::jmax (0, (area.getWidth() - 4 * (labelWidth + gap)) / 4);
    for (Amount* a : { &pressureToCutoff, &pressureToLoudness, &timbreToCutoff, &keyPressure })
    {
        a->label.setBounds (area.removeFromLeft (labelWidth));
        a->box.setBounds (area.removeFromLeft (boxWidth));
        area.removeFromLeft (gap);
    }
}
} // namespace ui
