// The learn layer: badges beside the captions, the banner in the display, and the clicks and keys that pick,
// forget and end learning.
#include "LearnOverlay.h"

#include "Fonts.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "ParamTable.h"
#include "VelmorProcessor.h"

#include <algorithm>

namespace ui
{
namespace
{
// Every control's parameter, kind and place, the chorus buttons (the chorus mode's control, captioned along its
// top as LED buttons are) among them.
template <typename Visit>
void forEachControl (Visit&& visit)
{
    // Layout rows are visited in their order and the chorus buttons last; parameterAt keeps the
    // first hit, so a row wins wherever places overlap.
    for (const auto& row : layout::controls())
        visit (row.parameter, row.kind, row.place);
    visit ((int) P::chorus, layout::ControlKind::led, layout::chorusButtons);
}
} // namespace

juce::Rectangle<float> LearnOverlay::badgeArea (layout::ControlKind kind, juce::Rectangle<int> place)
{
    // Faders, choice boxes and LED buttons are captioned along their top, knobs along their bottom; a choice
    // box's badge takes its list, whose value it stands for.
    namespace L = layout::controlParts;
    // A knob gets a badge min(width, badgeMaxWidth) wide, centred, badgeKnobY below its top; a
    // fader or LED button gets one resting on its bottom edge.
    constexpr float height = L::badgeHeight, choiceCaption = (float) L::choiceCaptionHeight;
    const auto area = place.toFloat();
    if (kind == layout::ControlKind::choice)
        return area.withTrimmedTop (choiceCaption).reduced (L::badgeInsetX, L::badgeInsetY);
    const float width = juce::jmin (area.getWidth(), L::badgeMaxWidth);
    const float y = kind == layout::ControlKind::knob ? area.getY() + L::badgeKnobY : area.getBottom() - height;
    return { area.getCentreX() - width / 2.0f, y, width, height };
}

juce::Rectangle<float> LearnOverlay::bannerArea()
{
    return layout::display.toFloat();
}

LearnOverlay::LearnOverlay (VelmorProcessor& p) : processor (p)
{
    // Clicks land on the overlay instead of the controls under it, so a click picks a control
    // rather than moving it.
    setInterceptsMouseClicks (true, false);
    // The overlay takes the focus so that Tab, Delete and Escape reach keyPressed and not the
    // panel's controls.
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
            // The picked control's badge is drawn inverted and says MOVE; any other badge shows
            // its CC number, or a dash when controllerFor is below 0.
            const bool target = parameter == learning;
            g.setColour (target ? palette::lcdText : palette::lcd);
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
    // The title fills the upper half of the glass and the help text the lower half, each 10 px in
    // from the sides.
    g.drawText (kBannerTitle, glass.withTrimmedBottom (glass.getHeight() / 2.0f).reduced (10.0f, 0.0f),
                juce::Justification::centredLeft, true);
    g.setFont (makeFont (11.0f, false));
    g.drawText (kBannerHelp, glass.withTrimmedTop (glass.getHeight() / 2.0f).reduced (10.0f, 0.0f),
                juce::Justification::centredLeft, true);
}

bool LearnOverlay::keyPressed (const juce::KeyPress& key)
{
    auto& learn = processor.midiLearn;
    // Escape is checked first; it clears the pick with learn (-1) before telling the owner.
    if (key == juce::KeyPress::escapeKey)
    {
        learn.learn (-1);
        if (onDone)
            onDone();
        return true;
    }
    const int picked = learn.learningParameter();
    if (key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey))
    {
        if (picked >= 0)
            learn.forget (picked);
    }
    else if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        const auto& order = layout::parametersInReadingOrder();
        const int n = (int) order.size();
        const auto at = std::find (order.begin(), order.end(), picked);
        // With nothing picked, or a pick outside the order, Tab starts at the first control and
        // Shift+Tab at the last. Otherwise adding n - 1 steps back by one modulo n: with 10
        // controls, Shift+Tab from index 0 gives (0 + 9) % 10 = 9, and Tab from 9 gives 0.
        int next = key.getModifiers().isShiftDown() ? n - 1 : 0;
        if (at != order.end())
            next = ((int) (at - order.begin()) + (key.getModifiers().isShiftDown() ? n - 1 : 1)) % n;
        learn.learn (order[(size_t) next]);
    }
    else
        return false;
    // Only handled keys repaint and announce, so a screen reader hears the new pick through
    // stateText.
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);
    return true;
}

juce::String LearnOverlay::stateText() const
{
    const auto& learn = processor.midiLearn;
    const int picked = learn.learningParameter();
    if (picked < 0)
        return "no control picked";
    const int controller = learn.controllerFor (picked);
    // Gives "<name>: move a controller (now CC 74)" when the picked control already has a
    // controller.
    return juce::String (kParams[picked].name) + ": move a controller"
        + (controller >= 0 ? " (now CC " + juce::String (controller) + ")" : juce::String());
}

namespace
{
// The picked control and its controller, read only.
class LearnState : public juce::AccessibilityTextValueInterface
{
public:
    explicit LearnState (const LearnOverlay& o) : layer (o) {}
    // The value can be read aloud but not set; setValueAsString ignores its input.
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return layer.stateText(); }
    void setValueAsString (const juce::String&) override {}

private:
    const LearnOverlay& layer;
};

class LearnAccessibility : public juce::AccessibilityHandler
{
public:
    // A screen reader reads the banner as the dialog's description and the picked control as its
    // text value.
    explicit LearnAccessibility (LearnOverlay& o)
        : juce::AccessibilityHandler (o, juce::AccessibilityRole::dialogWindow, {},
                                      Interfaces { std::make_unique<LearnState> (o) })
    {
    }
    juce::String getTitle() const override { return "MIDI learn"; }
    juce::String getDescription() const override
    {
        return juce::String (LearnOverlay::kBannerTitle) + ". " + LearnOverlay::kBannerHelp;
    }
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> LearnOverlay::createAccessibilityHandler()
{
    return std::make_unique<LearnAccessibility> (*this);
}

void LearnOverlay::mouseUp (const juce::MouseEvent& e)
{
    const int parameter = parameterAt (e.getPosition());
    auto& learn = processor.midiLearn;
    // A click on no control ends learning, just as Escape does.
    if (parameter < 0)
    {
        learn.learn (-1);
        if (onDone)
            onDone();
        return;
    }
    // A right click forgets the control's controller; if that control was the one being learned,
    // learning stops as well, so the next controller moved is not bound to it.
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
