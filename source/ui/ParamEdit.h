#pragma once
// Parameter changes from the keyboard or an accessibility client: each change one gesture for the host and
// the undo history, by steps of the parameter's range.

#include <juce_gui_basics/juce_gui_basics.h>

class VelmorProcessor;

namespace ui::paramEdit
{
// The step an arrow key moves a parameter by, in its own units: a hundredth of a continuous range (a thousandth
// when fine), one for a whole-number, choice or switch parameter.
float stepSize (int index, bool fine);

// The parameter's value now, in its units.
float value (const VelmorProcessor& processor, int index);

// Sets the parameter to a value in its units (limited to its range, whole numbers rounded) as one gesture;
// nothing when it holds that value already.
void set (VelmorProcessor& processor, int index, float newValue);

// An arrow key on a parameter's control: up and right raise it by a step, down and left lower it, with Shift,
// Ctrl or Alt by a fine step. Returns whether the key was one of them.
bool arrowKey (VelmorProcessor& processor, int index, const juce::KeyPress& key);
} // namespace ui::paramEdit
