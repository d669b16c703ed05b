/*
 * A toggle button bound to one parameter through a ButtonParameterAttachment, drawn as a caption,
 * an LED showing the toggle state and a key cap that sinks while pressed. Space or Return toggles
 * it, arrow keys go to paramEdit, and hovering or gaining focus reports the parameter to the hover
 * listener. A Shift+right click bypasses the button and is sent as a learn request.
 */
#include "LedButton.h"
#include "Fonts.h"
#include "HelpTexts.h"
#include "Led.h"
#include "Palette.h"
#include "ParamAccessibility.h"
#include "ParamEdit.h"
#include "VelmorProcessor.h"

namespace ui
{
LedButton::LedButton (VelmorProcessor& p, int paramIndex, ParamHoverListener* listener, juce::Colour cap)
    : juce::Button (kParams[paramIndex].label), index (paramIndex), caption (kParams[paramIndex].label),
      capColour (cap), processor (p), hover (listener)
{
    setClickingTogglesState (true);
    // With no parameter under that id, no attachment is made and the button toggles without
    // driving a parameter.
    if (auto* param = processor.params.getParameter (kParams[index].id))
        attachment = std::make_unique<juce::ButtonParameterAttachment> (*param, *this, nullptr);
    setTooltip (juce::String (kParams[index].name) + "\n" + helpText (index));
    setTitle (kParams[index].name);
    setWantsKeyboardFocus (true);
    // Clicks do not take the focus, so only keyboard navigation focuses the button.
    setMouseClickGrabsKeyboardFocus (false);
}

bool LedButton::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey))
    {
        triggerClick();
        return true;
    }
    return paramEdit::arrowKey (processor, index, key);
}

void LedButton::focusGained (FocusChangeType)
{
    if (hover != nullptr)
        hover->paramHovered (index);
}

std::unique_ptr<juce::AccessibilityHandler> LedButton::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    // Press and toggle both go through triggerClick, the same path a mouse click takes.
    actions.addAction (juce::AccessibilityActionType::press, [this] { triggerClick(); });
    actions.addAction (juce::AccessibilityActionType::toggle, [this] { triggerClick(); });
    return std::make_unique<ParamAccessibilityHandler> (*this, processor, index, juce::AccessibilityRole::toggleButton,
                                                        std::move (actions));
}

LedButton::~LedButton() = default;

void LedButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    if (hover != nullptr)
        hover->paramHovered (index);
}

namespace
{
bool asksForLearn (const juce::MouseEvent& e)
{
    return e.mods.isRightButtonDown() && e.mods.isShiftDown();
}
} // namespace

void LedButton::mouseDown (const juce::MouseEvent& e)
{
    // mouseDown and mouseUp both skip the base class for a learn gesture, so the button neither
    // toggles nor shows as pressed.
    if (! asksForLearn (e))
    {
        juce::Button::mouseDown (e);
        return;
    }
    if (hover != nullptr)
        hover->paramLearnRequested (index);
}

void LedButton::mouseUp (const juce::MouseEvent& e)
{
    if (! asksForLearn (e))
        juce::Button::mouseUp (e);
}

void LedButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float gx = x + w / 2.0f;
    const bool on = getToggleState();

    g.setColour (palette::text.withAlpha (isEnabled() ? 0.95f : 0.4f));
    g.setFont (makeFont (10.0f, true));
    g.drawFittedText (caption, juce::Rectangle<float> (x, y, w, 13.0f).toNearestInt(), juce::Justification::centred, 1);

    drawLed (g, gx, on);
    g.setColour (palette::white.withAlpha (on ? 0.6f : 0.12f));
    g.fillEllipse (gx - 1.6f, 16.8f, 2.0f, 1.6f);

    // Key cap: a released cap shows a dark lip at its bottom, a pressed one sinks and covers it.
    const float cx0 = gx - 15.0f;
    // The cap fills the height left below y 27, less a 2 px margin, up to 17 px; a 40 px tall
    // button gets 11 px.
    const float L = juce::jmin (h - 29.0f, 17.0f);
    g.setColour (palette::black);
    g.fillRoundedRectangle (cx0 - 1.0f, 26.0f, 32.0f, juce::jmax (0.0f, L + 2.0f), 2.5f);

    const auto cap = highlighted ? capColour.brighter (0.1f) : capColour;
    g.setColour (cap.darker (0.55f));
    g.fillRoundedRectangle (cx0, 27.0f, 30.0f, juce::jmax (0.0f, L), 2.0f);

    // A released face starts at 27 and stops 3 px short, leaving the darker lip visible; a pressed
    // face starts 1.5 px lower at full height and hides the lip.
    const float t = down ? 28.5f : 27.0f;
    const float f = down ? juce::jmax (0.0f, L) : juce::jmax (0.0f, L - 3.0f);
    g.setGradientFill (juce::ColourGradient (cap.brighter (0.15f), 0.0f, t, cap.darker (0.12f), 0.0f, t + f, false));
    g.fillRoundedRectangle (cx0, t, 30.0f, f, 2.0f);

    g.setColour (palette::white.withAlpha (0.35f));
    g.drawLine (cx0 + 2.0f, t + 0.8f, cx0 + 28.0f, t + 0.8f, 1.0f);
}
} // namespace ui
