// A fader or knob bound to its parameter: its drags, reset, keys, typed value and hover reports.
#include "ParamSlider.h"
#include "Fonts.h"
#include "HelpTexts.h"
#include "PanelLayout.h"
#include "Palette.h"
#include "ParamAccessibility.h"
#include "ParamEdit.h"
#include "VelmorProcessor.h"

namespace ui
{
namespace
{
constexpr float kKnobStart = 1.25f * juce::MathConstants<float>::pi; // 7:30
constexpr float kKnobEnd = 2.75f * juce::MathConstants<float>::pi;   // 4:30
} // namespace

ParamSlider::ParamSlider (VelmorProcessor& p, int paramIndex, bool isRotary, ParamHoverListener* listener)
    : index (paramIndex), rotary (isRotary), caption (kParams[paramIndex].label), processor (p), hover (listener)
{
    setSliderStyle (rotary ? juce::Slider::RotaryVerticalDrag : juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSliderSnapsToMousePosition (false);

    // Ctrl or Alt while dragging: slow, velocity-sensitive movement.
    setVelocityBasedMode (false);
    setVelocityModeParameters (
        0.12, 1, 0.0, true,
        (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));

    if (rotary)
    {
        setMouseDragSensitivity (220);
        setRotaryParameters (kKnobStart, kKnobEnd, true);
    }
    else
    {
        setMouseDragSensitivity (160);
    }

    if (auto* param = parameter())
        attachment = std::make_unique<juce::SliderParameterAttachment> (*param, *this, nullptr);
    // The attachment would make an Alt-click jump to the default; here Alt means fine drag, the
    // right button resets and a double click types a value.
    setDoubleClickReturnValue (false, 0.0);

    setTooltip (juce::String (kParams[index].name) + "\n" + helpText (index)
                + "\nDrag (Ctrl/Alt = fine), double-click = type a value, right-click = reset");

    // Reached by Tab, not by a click: a mouse player never sees a focus outline.
    setTitle (kParams[index].name);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool ParamSlider::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::returnKey) && ! key.getModifiers().isAnyModifierKeyDown())
    {
        openValueEditor();
        return true;
    }
    if (! paramEdit::arrowKey (processor, index, key))
        return false;
    if (hover != nullptr)
        hover->paramHovered (index);
    return true;
}

void ParamSlider::focusGained (FocusChangeType)
{
    if (hover != nullptr)
        hover->paramHovered (index);
}

std::unique_ptr<juce::AccessibilityHandler> ParamSlider::createAccessibilityHandler()
{
    return std::make_unique<ParamAccessibilityHandler> (*this, processor, index, juce::AccessibilityRole::slider);
}

ParamSlider::~ParamSlider() = default;

juce::RangedAudioParameter* ParamSlider::parameter() const
{
    return processor.params.getParameter (kParams[index].id);
}

void ParamSlider::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    if (hover != nullptr)
        hover->paramHovered (index);
}

void ParamSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && e.mods.isShiftDown())
    {
        if (hover != nullptr)
            hover->paramLearnRequested (index);
        return;
    }
    if (e.mods.isRightButtonDown())
    {
        // Reset to the default in one host gesture, without starting a drag.
        if (auto* param = parameter())
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->getDefaultValue());
            param->endChangeGesture();
        }
        return;
    }
    juce::Slider::mouseDown (e);
}

void ParamSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    openValueEditor();
}

void ParamSlider::openValueEditor()
{
    auto* param = parameter();
    if (param == nullptr)
        return;

    // Lives on the window itself, outside the scaled panel, so it keeps its size at every scale.
    auto* top = getTopLevelComponent();
    valueEditor = std::make_unique<juce::TextEditor>();
    top->addAndMakeVisible (*valueEditor);

    const auto r = top->getLocalArea (this, getLocalBounds());
    const int w = layout::controlParts::valueEditorWidth, h = layout::controlParts::valueEditorHeight;
    valueEditor->setBounds (r.getX() + (r.getWidth() - w) / 2, r.getY() + (r.getHeight() - h) / 2, w, h);
    valueEditor->setFont (makeFont (13.0f, true));
    valueEditor->setJustification (juce::Justification::centred);
    valueEditor->setText (param->getCurrentValueAsText(), false);
    valueEditor->selectAll();
    valueEditor->onReturnKey = [this] { closeValueEditor (true); };
    valueEditor->onFocusLost = [this] { closeValueEditor (true); };
    valueEditor->onEscapeKey = [this] { closeValueEditor (false); };
    valueEditor->grabKeyboardFocus();
}

void ParamSlider::closeValueEditor (bool commit)
{
    auto* editor = valueEditor.get();
    if (editor == nullptr)
        return;

    // Only the first of Return, Escape or focus loss counts; removing the field loses focus too.
    editor->onReturnKey = nullptr;
    editor->onFocusLost = nullptr;
    editor->onEscapeKey = nullptr;

    if (commit)
        if (auto* param = parameter())
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->getValueForText (editor->getText()));
            param->endChangeGesture();
        }

    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<ParamSlider> (this), editor]
        {
            if (safe != nullptr && safe->valueEditor.get() == editor)
                safe->valueEditor.reset();
        });
}

void ParamSlider::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    auto& lf = getLookAndFeel();

    g.setFont (makeFont (10.0f, true));
    const auto captionColour = palette::text.withAlpha (isEnabled() ? 1.0f : 0.35f);

    if (rotary)
    {
        const float proportion = (float) valueToProportionOfLength (getValue());
        lf.drawRotarySlider (g, x, y, w, juce::jmax (0, h - 14), proportion, kKnobStart, kKnobEnd, *this);
        const int c = juce::jmin (h, 13);
        g.setColour (captionColour);
        g.drawFittedText (caption, x, y + h - c, w, c, juce::Justification::centred, 1);
    }
    else
    {
        g.setColour (captionColour);
        g.drawFittedText (caption, x, y, w, 14, juce::Justification::centred, 1);
        lf.drawLinearSlider (g, x, y + 16, w, juce::jmax (0, h - 16), (float) getPositionOfValue (getValue()), 0.0f,
                             0.0f, juce::Slider::LinearVertical, *this);
    }
}

void ParamSlider::resized()
{
    juce::Slider::resized();
}

void ParamSlider::valueChanged()
{
    // Only the user's own edits report; automation and preset loads do not.
    if (hover != nullptr && (isMouseButtonDown() || isMouseOver()))
        hover->paramHovered (index);
}
} // namespace ui
