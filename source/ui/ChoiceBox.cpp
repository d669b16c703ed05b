// A choice parameter's control: its caption and the drop-down list of its choices.
#include "ChoiceBox.h"
#include "Fonts.h"
#include "HelpTexts.h"
#include "PanelLayout.h"
#include "Palette.h"
#include "ParamAccessibility.h"
#include "ParamEdit.h"
#include "VelmorProcessor.h"

namespace ui
{
// caption copies the parameter's label once; paint draws it and it never changes afterwards.
ChoiceBox::ChoiceBox (VelmorProcessor& p, int paramIndex, ParamHoverListener* listener)
    : index (paramIndex), caption (kParams[paramIndex].label), processor (p), hover (listener)
{
    // ComboBox item ids must be above zero, hence the start at 1. The attachment works by item
    // position, so the order of the '|'-separated choices must match the parameter's.
    combo.addItemList (juce::StringArray::fromTokens (kParams[index].choices, "|", ""), 1);
    combo.setScrollWheelEnabled (true);
    // Without a parameter of that id no attachment is made, and the list neither follows nor sets
    // any value.
    if (auto* param = processor.params.getParameter (kParams[index].id))
        attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*param, combo, nullptr);
    combo.setTooltip (juce::String (kParams[index].name) + "\n" + helpText (index)
                      + "\nClick to choose, mouse wheel to step");

    // Entering the list (or its text) counts as entering the box.
    combo.addMouseListener (this, true);
    // A change reports the parameter as hovered, so whatever listens follows the control just
    // changed.
    combo.onChange = [this]
    {
        if (hover != nullptr)
            hover->paramHovered (index);
    };
    combo.onLearnRequest = [this]
    {
        if (hover != nullptr)
            hover->paramLearnRequested (index);
    };
    combo.onFocus = [this]
    {
        if (hover != nullptr)
            hover->paramHovered (index);
    };
    // The list needs the processor and index for its arrow keys and accessibility handler, and
    // both are set before it becomes visible.
    combo.processor = &processor;
    combo.index = index;
    combo.setTitle (kParams[index].name);
    // A click does not move keyboard focus to the list, so focusGained comes from keyboard
    // navigation rather than mouse use.
    combo.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (combo);
}

std::unique_ptr<juce::AccessibilityHandler> ChoiceBox::createAccessibilityHandler()
{
    return createIgnoredAccessibilityHandler (*this);
}

bool ChoiceBox::List::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::spaceKey))
    {
        showPopup();
        return true;
    }
    // Down and right (the next entry in the list) raise the value, as up and right raise every other control's.
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
        return paramEdit::arrowKey (
            *processor, index,
            juce::KeyPress (key.isKeyCode (juce::KeyPress::upKey) ? juce::KeyPress::downKey : juce::KeyPress::upKey));
    // Left, right and other keys pass through unchanged, and arrowKey's result tells the caller
    // whether the key was used.
    return paramEdit::arrowKey (*processor, index, key);
}

void ChoiceBox::List::focusGained (FocusChangeType cause)
{
    // The base ComboBox gets the focus change first, then the box reports the hover.
    juce::ComboBox::focusGained (cause);
    if (onFocus)
        onFocus();
}

std::unique_ptr<juce::AccessibilityHandler> ChoiceBox::List::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    actions.addAction (juce::AccessibilityActionType::press, [this] { showPopup(); });
    actions.addAction (juce::AccessibilityActionType::showMenu, [this] { showPopup(); });
    return std::make_unique<ParamAccessibilityHandler> (*this, *processor, index, juce::AccessibilityRole::comboBox,
                                                        std::move (actions));
}

ChoiceBox::~ChoiceBox()
{
    // This removes the listener added in the constructor, so the list no longer calls back into
    // this box once the box is gone.
    combo.removeMouseListener (this);
}

void ChoiceBox::mouseEnter (const juce::MouseEvent&)
{
    if (hover != nullptr)
        hover->paramHovered (index);
}

void ChoiceBox::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    g.setColour (palette::text.withAlpha (isEnabled() ? 1.0f : 0.35f));
    g.setFont (makeFont (10.0f, true));
    g.drawFittedText (caption, b.getX(), b.getY(), b.getWidth(), layout::controlParts::choiceCaptionHeight,
                      juce::Justification::centred, 1);
}

void ChoiceBox::resized()
{
    const auto b = getLocalBounds();
    const int listY = layout::controlParts::choiceListY;
    // The list fills everything below choiceListY, with its height clamped at zero in a short box.
    combo.setBounds (b.getX(), b.getY() + listY, b.getWidth(), juce::jmax (0, b.getHeight() - listY));
}
void ChoiceBox::List::mouseDown (const juce::MouseEvent& e)
{
    // Only Shift together with a right click is diverted to MIDI learn; every other click reaches
    // the ComboBox.
    if (! (e.mods.isRightButtonDown() && e.mods.isShiftDown()))
    {
        juce::ComboBox::mouseDown (e);
        return;
    }
    if (onLearnRequest)
        onLearnRequest();
}

void ChoiceBox::List::mouseUp (const juce::MouseEvent& e)
{
    // The matching mouse-up is held back too, so the base class never sees an up without its down.
    if (! (e.mods.isRightButtonDown() && e.mods.isShiftDown()))
        juce::ComboBox::mouseUp (e);
}
} // namespace ui
