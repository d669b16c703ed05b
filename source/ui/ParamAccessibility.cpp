// A parameter control's accessibility handler and its value interface over the parameter.
#include "ParamAccessibility.h"

#include "HelpTexts.h"
#include "ParamEdit.h"
#include "ParamTable.h"
#include "VelmorProcessor.h"

namespace ui
{
namespace
{
// The parameter's value in its own units, its text as the display shows it, set as one gesture.
class ParamValue : public juce::AccessibilityValueInterface
{
public:
    ParamValue (VelmorProcessor& p, int parameterIndex) : processor (p), index (parameterIndex) {}

    bool isReadOnly() const override { return false; }
    // The value is in the parameter's own units, not the host's 0 to 1, so it matches the range
    // that getRange reports.
    double getCurrentValue() const override { return paramEdit::value (processor, index); }
    juce::String getCurrentValueAsString() const override
    {
        return formatParamValue (index, paramEdit::value (processor, index));
    }
    void setValue (double newValue) override { paramEdit::set (processor, index, (float) newValue); }
    // The typed text goes through the parameter's own text parsing, which gives a normalised
    // value; it is turned back into units and passed to setValue, so it is limited, rounded and
    // sent as one gesture. An id with no parameter does nothing.
    void setValueAsString (const juce::String& text) override
    {
        if (auto* parameter = processor.params.getParameter (kParams[index].id))
            setValue (parameter->convertFrom0to1 (parameter->getValueForText (text)));
    }
    AccessibleValueRange getRange() const override
    {
        // The step is the plain arrow-key step: a hundredth of a continuous range, or one for
        // other kinds.
        return { { kParams[index].min, kParams[index].max }, paramEdit::stepSize (index, false) };
    }

private:
    VelmorProcessor& processor;
    const int index;
};
} // namespace

// The handler owns the ParamValue it builds here, so a screen reader reads and sets the value
// through that interface while the title, help and state come from this class.
ParamAccessibilityHandler::ParamAccessibilityHandler (juce::Component& control, VelmorProcessor& p, int parameterIndex,
                                                      juce::AccessibilityRole role, juce::AccessibilityActions actions)
    : juce::AccessibilityHandler (control, role, std::move (actions),
                                  Interfaces { std::make_unique<ParamValue> (p, parameterIndex) }),
      processor (p), index (parameterIndex)
{
}

juce::String ParamAccessibilityHandler::getTitle() const
{
    return kParams[index].name;
}

juce::String ParamAccessibilityHandler::getHelp() const
{
    return helpText (index);
}

juce::AccessibleState ParamAccessibilityHandler::getCurrentState() const
{
    auto state = juce::AccessibilityHandler::getCurrentState();
    // Only switch parameters get a checkable state; all others keep the base state unchanged.
    if (kParams[index].kind != ParamKind::Bool)
        return state;
    state = state.withCheckable();
    // A switch counts as on from 0.5 up, since set stores it rounded to 0 or 1.
    return paramEdit::value (processor, index) >= 0.5f ? state.withChecked() : state;
}
} // namespace ui
