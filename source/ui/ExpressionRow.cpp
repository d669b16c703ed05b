// The options' expression row: the MPE toggle and the amounts of per-note expression.
#include "ExpressionRow.h"

#include "Fonts.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "UserSettings.h"

namespace ui
{
namespace
{
void setUp (juce::Slider& s, double lo, double hi, const juce::String& suffix, const juce::String& tooltip)
{
    s.setSliderStyle (juce::Slider::LinearBar);
    s.setRange (lo, hi, 1.0);
    s.setTextValueSuffix (suffix);
    s.setTooltip (tooltip);
    s.setColour (juce::Slider::trackColourId, palette::lcdText.withAlpha (0.35f));
    s.setColour (juce::Slider::textBoxTextColourId, palette::text);
    s.setColour (juce::Slider::textBoxOutlineColourId, palette::textDim);
}
} // namespace

ExpressionRow::ExpressionRow()
{
    mpeToggle.setColour (juce::ToggleButton::textColourId, palette::text);
    mpeToggle.setColour (juce::ToggleButton::tickColourId, palette::lcdText);
    mpeToggle.setTooltip ("MIDI Polyphonic Expression: each note on a channel of its own, with its own bend, "
                          "pressure and timbre (lower zone of 15 channels until the controller configures it)");
    mpeToggle.setTitle ("MPE");
    addAndMakeVisible (mpeToggle);

    setUp (pressureToCutoff, 0, 48, " st", "How far a note's full pressure opens its filter");
    setUp (pressureToLoudness, 0, 100, " %", "How much of a note's loudness follows its pressure");
    setUp (timbreToCutoff, -48, 48, " st", "How far a full slide (CC 74) from where the note started moves its filter");
    setUp (keyPressure, 0, 100, " %", "How much polyphonic key pressure acts, with MPE on or off");
    const char* captions[] = { "PRESSURE > CUTOFF", "PRESSURE > LEVEL", "TIMBRE > CUTOFF", "KEY PRESSURE" };
    juce::Slider* sliders[] = { &pressureToCutoff, &pressureToLoudness, &timbreToCutoff, &keyPressure };
    const char* titles[] = { "Pressure to cutoff", "Pressure to level", "Timbre to cutoff", "Key pressure" };
    for (int i = 0; i < 4; ++i)
    {
        sliders[i]->setTitle (titles[i]); // the name screen readers give it
        labels[i].setText (captions[i], juce::dontSendNotification);
        labels[i].setFont (makeFont (10.5f, true));
        labels[i].setColour (juce::Label::textColourId, palette::textDim);
        labels[i].setJustificationType (juce::Justification::centredRight);
        labels[i].attachToComponent (sliders[i], true);
        addAndMakeVisible (sliders[i]);
    }

    mpeToggle.onClick = [this]
    {
        const bool on = mpeToggle.getToggleState();
        if (onChange)
            onChange ([on] (UserSettings& s) { s.mpe = on; });
    };
    const auto follow = [this] (juce::Slider& slider, int UserSettings::*field)
    {
        slider.onValueChange = [this, &slider, field]
        {
            const int value = juce::roundToInt (slider.getValue());
            if (onChange)
                onChange ([field, value] (UserSettings& s) { s.*field = value; });
        };
    };
    follow (pressureToCutoff, &UserSettings::pressureToCutoff);
    follow (pressureToLoudness, &UserSettings::pressureToLoudness);
    follow (timbreToCutoff, &UserSettings::timbreToCutoff);
    follow (keyPressure, &UserSettings::polyPressureDepth);
}

void ExpressionRow::refresh (const UserSettings& s)
{
    mpeToggle.setToggleState (s.mpe, juce::dontSendNotification);
    pressureToCutoff.setValue (s.pressureToCutoff, juce::dontSendNotification);
    pressureToLoudness.setValue (s.pressureToLoudness, juce::dontSendNotification);
    timbreToCutoff.setValue (s.timbreToCutoff, juce::dontSendNotification);
    keyPressure.setValue (s.polyPressureDepth, juce::dontSendNotification);
}

void ExpressionRow::resized()
{
    // The toggle, then four sliders, each after its label.
    auto area = getLocalBounds();
    mpeToggle.setBounds (area.removeFromLeft (layout::options::mpeToggleWidth));
    const int labelWidth = layout::options::expressionLabelWidth, gap = layout::options::expressionGap;
    const int sliderWidth = juce::jmax (0, (area.getWidth() - 4 * (labelWidth + gap)) / 4);
    for (auto* s : { &pressureToCutoff, &pressureToLoudness, &timbreToCutoff, &keyPressure })
    {
        area.removeFromLeft (labelWidth);
        s->setBounds (area.removeFromLeft (sliderWidth));
        area.removeFromLeft (gap);
    }
}
} // namespace ui
