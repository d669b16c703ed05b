#include "LearnOverlay.h"

#include "Fonts.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "ParamTable.h"
#include "VelmorProcessor.h"

namespace ui
{
namespace
{
// Where a control's controller is shown: a tag along the top of its place.
juce::Rectangle<float> tagArea (juce::Rectangle<int> place)
{
    const float width = juce::jmax (36.0f, (float) place.getWidth());
    return { (float) place.getCentreX() - width / 2.0f, (float) place.getY() - 2.0f, width, 14.0f };
}

// Every control's parameter and place, the chorus buttons (the chorus mode's control) among them.
template <typename Visit>
void forEachControl (Visit&& visit)
{
    for (const auto& row : layout::controls())
        visit (row.parameter, row.place);
    visit ((int) P::chorus, layout::chorusButtons);
}
} // namespace

LearnOverlay::LearnOverlay (VelmorProcessor& p) : processor (p)
{
    setInterceptsMouseClicks (true, false);
}

int LearnOverlay::parameterAt (juce::Point<int> position)
{
    int found = -1;
    forEachControl (
        [&] (int parameter, juce::Rectangle<int> place)
        {
            if (found < 0 && place.contains (position))
                found = parameter;
        });
    return found;
}

void LearnOverlay::paint (juce::Graphics& g)
{
    g.fillAll (palette::black.withAlpha (0.35f));
    const auto& learn = processor.midiLearn;
    const int learning = learn.learningParameter();
    g.setFont (makeFont (10.5f, true));
    forEachControl (
        [&] (int parameter, juce::Rectangle<int> place)
        {
            const int controller = learn.controllerFor (parameter);
            const auto tag = tagArea (place);
            const bool target = parameter == learning;
            g.setColour (target ? palette::lcdText : palette::lcd.withAlpha (0.9f));
            g.fillRoundedRectangle (tag, 3.0f);
            g.setColour (target ? palette::lcd : palette::lcdText);
            const auto text = target ? juce::String ("MOVE")
                : controller >= 0    ? "CC " + juce::String (controller)
                                     : juce::String ("-");
            g.drawText (text, tag, juce::Justification::centred, false);
        });
    g.setColour (palette::text);
    g.setFont (makeFont (13.0f, true));
    g.drawText ("MIDI LEARN: click a control, move a controller. Right click forgets. Click elsewhere when done.",
                layout::overlay.withHeight (24).translated (0, -2), juce::Justification::centred, false);
}

void LearnOverlay::mouseUp (const juce::MouseEvent& e)
{
    const int parameter = parameterAt (e.getPosition());
    auto& learn = processor.midiLearn;
    if (parameter < 0)
    {
        learn.learn (-1);
        if (onDone)
            onDone();
        return;
    }
    if (e.mods.isPopupMenu())
    {
        learn.forget (parameter);
        if (learn.learningParameter() == parameter)
            learn.learn (-1);
    }
    else
        learn.learn (parameter);
    repaint();
}
} // namespace ui
