#pragma once
// One help text per parameter, shown in the controls' tooltips.

#include <juce_core/juce_core.h>

namespace ui
{
// The help text of a parameter index; empty for indices outside the table.
juce::String helpText (int index);
} // namespace ui
