/*
 * Shows and sets the six-mode chorus parameter through three caps, I, II and JX, each with an LED.
 * A click, or key 1 to 3, goes through press: nextMode turns the pressed cap and the current mode
 * into a new mode, which is written as one host gesture. The arrow keys, Space and Return go
 * through paramEdit instead. A 15 Hz timer compares the parameter with shownMode and repaints on a
 * change, so automation and preset loads show up. Painting always reads the parameter itself.
 */
#include "ChorusButtons.h"
#include "Fonts.h"
#include "Led.h"
#include "Palette.h"
#include "ParamAccessibility.h"
#include "ParamEdit.h"
#include "VelmorProcessor.h"

namespace ui
{
// Modes of the chorus parameter: 0 OFF, 1 I, 2 II, 3 I+II, 4 JX I, 5 JX II.
ChorusButtons::ChorusButtons (VelmorProcessor& p, ParamHoverListener* listener) : processor (p), hover (listener)
{
    setTooltip ("Juno chorus: I, II, or both for I+II. JX switches to the JX chorus (PG-8X style), then I or II");
    setTitle (kParams[P::chorus].name);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
    startTimerHz (15);
}

bool ChorusButtons::keyPressed (const juce::KeyPress& key)
{
    const auto c = key.getTextCharacter();
    // Characters '1', '2' and '3' become buttons 0, 1 and 2.
    if (c >= '1' && c <= '3')
        press (c - '1');
    else if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey))
        paramEdit::set (processor, P::chorus, (float) ((currentMode() + 1) % 6));
    else if (! paramEdit::arrowKey (processor, P::chorus, key))
        return false;
    if (hover != nullptr)
        hover->paramHovered (P::chorus);
    repaint();
    return true;
}

void ChorusButtons::focusGained (FocusChangeType)
{
    if (hover != nullptr)
        hover->paramHovered (P::chorus);
}

std::unique_ptr<juce::AccessibilityHandler> ChorusButtons::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    actions.addAction (juce::AccessibilityActionType::press,
                       [this] { paramEdit::set (processor, P::chorus, (float) ((currentMode() + 1) % 6)); });
    return std::make_unique<ParamAccessibilityHandler> (*this, processor, P::chorus, juce::AccessibilityRole::comboBox,
                                                        std::move (actions));
}

ChorusButtons::~ChorusButtons()
{
    stopTimer();
}

int ChorusButtons::currentMode() const
{
    // The raw value is truncated to an int; a missing parameter reads as 0, which is OFF.
    if (auto* value = processor.params.getRawParameterValue (kParams[P::chorus].id))
        return (int) value->load();
    return 0;
}

int ChorusButtons::nextMode (int m, int b)
{
    if (b >= 2)
    {
        if (m > 3)
            return m - 3;      // JX I -> I, JX II -> II
        return m == 2 ? 5 : 4; // II -> JX II; OFF, I, I+II -> JX I
    }
    if (m > 3)
        return m == b + 4 ? 0 : b + 4; // the lit JX variant turns the chorus off
    return m ^ (1 << b);               // I is bit 0, II bit 1
}

void ChorusButtons::timerCallback()
{
    const int mode = currentMode();
    if (mode != shownMode)
    {
        shownMode = mode;
        repaint();
    }
}

void ChorusButtons::mouseEnter (const juce::MouseEvent&)
{
    if (hover != nullptr)
        hover->paramHovered (P::chorus);
}

void ChorusButtons::mouseDown (const juce::MouseEvent& e)
{
    // The x position is divided by a third of the width, with jmax guarding against division by
    // zero. With a width of 91 each slot is 30, so x = 90 gives 3, which nextMode treats as JX
    // because it tests b >= 2.
    press (juce::jmax (0, e.getPosition().x / juce::jmax (1, getWidth() / 3)));
}

void ChorusButtons::press (int button)
{
    auto* param = processor.params.getParameter (kParams[P::chorus].id);
    if (param == nullptr)
        return;

    const int mode = nextMode (currentMode(), button);
    // The begin and end calls make the host record the change as one gesture.
    param->beginChangeGesture();
    param->setValueNotifyingHost (param->convertTo0to1 ((float) mode));
    param->endChangeGesture();

    if (hover != nullptr)
        hover->paramHovered (P::chorus);
    repaint();
}

void ChorusButtons::paint (juce::Graphics& g)
{
    static const char* const labels[3] = { "I", "II", "JX" };
    static const juce::Colour caps[3] = { palette::capIvory, palette::capYellow, palette::capBlue };

    const int mode = currentMode();
    // JX I lights I and JX, JX II lights II and JX.
    const int juno = mode <= 3 ? mode : (mode == 4 ? 1 : 2);
    const int w3 = getWidth() / 3;
    const float H = (float) getHeight();

    for (int i = 0; i < 3; ++i)
    {
        const float cx = (float) w3 / 2.0f + (float) (i * w3);

        g.setColour (palette::text);
        g.setFont (makeFont (10.0f, true));
        g.drawFittedText (labels[i], i * w3, 0, w3, 13, juce::Justification::centred, 1);

        drawLed (g, cx, i == 2 ? mode > 3 : ((juno >> i) & 1) != 0);

        // A cap is at most 28 px wide and 4 px narrower than its slot.
        const float gw = (float) juce::jmin (w3 - 4, 28);
        // The cap height is the space below y = 29, at most 17 px. For example, a height of 40
        // gives 11.
        const float k = juce::jmin (H - 29.0f, 17.0f);
        const float c0 = cx - gw / 2.0f;
        const auto cap = caps[i];

        g.setColour (palette::black);
        // A black rounded rectangle 1 px larger on every side outlines the cap.
        g.fillRoundedRectangle (c0 - 1.0f, 26.0f, juce::jmax (0.0f, gw + 2.0f), juce::jmax (0.0f, k + 2.0f), 2.5f);
        g.setColour (cap.darker (0.55f));
        g.fillRoundedRectangle (c0, 27.0f, juce::jmax (0.0f, gw), juce::jmax (0.0f, k), 2.0f);
        const float faceHeight = juce::jmax (0.0f, k - 3.0f);
        // The gradient face stops 3 px short of the cap's bottom, leaving the darker base showing
        // as a lip.
        g.setGradientFill (juce::ColourGradient (cap.brighter (0.12f), 0.0f, 27.0f, cap.darker (0.15f), 0.0f,
                                                 27.0f + faceHeight, false));
        g.fillRoundedRectangle (c0, 27.0f, juce::jmax (0.0f, gw), faceHeight, 2.0f);
        g.setColour (palette::white.withAlpha (0.35f));
        g.drawLine (c0 + 2.0f, 27.8f, c0 + gw - 2.0f, 27.8f, 1.0f);
    }
}
} // namespace ui
