// Gesture-wrapped parameter changes by value or by arrow-key steps.
#include "ParamEdit.h"

#include "ParamTable.h"
#include "VelmorProcessor.h"

#include <cmath>

namespace ui::paramEdit
{
// For example, a Float range of 20 to 20000 gives a step of 199.8, or 19.98 when fine.
float stepSize (int index, bool fine)
{
    const auto& def = kParams[index];
    if (def.kind != ParamKind::Float)
        return 1.0f;
    return (def.max - def.min) * (fine ? 0.001f : 0.01f);
}

float value (const VelmorProcessor& processor, int index)
{
    return processor.params.getRawParameterValue (kParams[index].id)->load();
}

void set (VelmorProcessor& processor, int index, float newValue)
{
    const auto& def = kParams[index];
    // The value is limited first and then rounded, so a whole-number value of 2.6 in a 0 to 5
    // range becomes 3.
    newValue = juce::jlimit (def.min, def.max, newValue);
    if (def.kind != ParamKind::Float)
        newValue = std::round (newValue);
    auto* parameter = processor.params.getParameter (def.id);
    // When nothing would change, no gesture is sent, so an arrow key held at either end of the
    // range sends nothing to the host.
    if (parameter == nullptr || newValue == value (processor, index))
        return;
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    parameter->endChangeGesture();
}

bool arrowKey (VelmorProcessor& processor, int index, const juce::KeyPress& key)
{
    int direction = 0;
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::rightKey))
        direction = 1;
    else if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::leftKey))
        direction = -1;
    if (direction == 0)
        return false;
    const auto mods = key.getModifiers();
    // Any one of the three modifiers selects the fine step.
    const bool fine = mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
    // The key is reported as handled even when the parameter is already at its limit, so it does
    // not pass on to other components.
    set (processor, index, value (processor, index) + (float) direction * stepSize (index, fine));
    return true;
}
} // namespace ui::paramEdit
