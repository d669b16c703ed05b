// The learn layer: badges beside the captions, the banner in the display, and the clicks and keys that pick,
// forget and end learning.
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
// Every control's parameter, kind and place, the chorus buttons (the chorus mode's control, captioned along its
// top as LED buttons are) among them.
template <typename Visit>
void forEachControl (Visit&& visit)
{
    for (const auto& row : layout::controls())
        visit (row.parameter, row.kind, row.place);
    visit ((int) P::chorus, layout::ControlKind::led, layout::chorusButtons);
}
} // namespace

juce::Rectangle<float> LearnOverlay::badgeArea (layout::ControlKind kind, juce::Rectangle<int> place)
{
    // Faders, choice boxes and LED buttons are captioned along their top, knobs along their bottom; a choice
    // box's badge takes its list, whose value it stands for.
    constexpr float height = 13.0f, choiceCaption = 13.0f;
    const auto area = place.toFloat();
    if (kind == layout::ControlKind::choice)
        return area.withTrimmedTop (choiceCaption).reduced (1.0f, 2.0f);
    const float width = juce::jmin (area.getWidth(), 42.0f);
    const float y = kind == layout::ControlKind::knob ? area.getY() + 1.0f : area.getBottom() - height;
    return { area.getCentreX() - width / 2.0f, y, width, height };
}

juce::Rectangle<float> LearnOverlay::bannerArea()
{
    return layout::display.toFloat();
}

LearnOverlay::LearnOverlay (VelmorProcessor& p) : processor (p)
{
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
}

int LearnOverlay::parameterAt (juce::Point<int> position)
{
    int found = -1;
    forEachControl (
        [&] (int parameter, layout::ControlKind, juce::Rectangle<int> place)
        {
            if (found < 0 && place.contains (position))
                found = parameter;
        });
    return found;
}

void LearnOverlay::paint (juce::Graphics& g)
{
    g.fillAll (palette::black.withAlpha (0.25f));
    const auto& learn = processor.midiLearn;
    const int learning = learn.learningParameter();
    g.setFont (makeFont (10.0f, true));
    forEachControl (
        [&] (int parameter, layout::ControlKind kind, juce::Rectangle<int> place)
        {
            const int controller = learn.controllerFor (parameter);
            const auto badge = badgeArea (kind, place);
            const bool target = parameter == learning;
            g.setColour (target ? palette::lcdText : palette::lcd.withAlpha (0.9f));
            g.fillRoundedRectangle (badge, 3.0f);
            g.setColour (target ? palette::lcd : palette::lcdText);
            const auto text = target ? juce::String ("MOVE")
                : controller >= 0    ? "CC " + juce::String (controller)
                                     : juce::String ("-");
            g.drawText (text, badge, juce::Justification::centred, false);
        });

    const auto glass = bannerArea();
    g.setColour (palette::lcd);
    g.fillRoundedRectangle (glass, 3.0f);
    g.setColour (palette::lcdText);
    g.setFont (makeFont (13.0f, true));
    g.drawText (kBannerTitle, glass.withTrimmedBottom (glass.getHeight() / 2.0f).reduced (10.0f, 0.0f),
                juce::Justification::centredLeft, true);
    g.setFont (makeFont (11.0f, false));
    g.drawText (kBannerHelp, glass.withTrimmedTop (glass.getHeight() / 2.0f).reduced (10.0f, 0.0f),
                juce::Justification::centredLeft, true);
}

bool LearnOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    processor.midiLearn.learn (-1);
    if (onDone)
        onDone();
    return true;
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
