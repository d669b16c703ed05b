#pragma once
// The status line that reports a SysEx import: how many tones were written into which bank, and
// how many of those found could not be written.

#include <juce_core/juce_core.h>

juce::String syxImportStatus (int written, int failed, const juce::String& bank);
