#pragma once
// The audio device a Standalone opens when the player has saved none: JACK when a JACK server runs, else the
// framework's first choice.

#include <juce_core/juce_core.h>

#include <memory>

namespace standalone
{
// Whether a JACK server answers now (none is started to find out).
bool jackServerRuns();

// The device setup to start with, in the form the framework keeps it ("DEVICESETUP"): JACK's default output
// when a server runs, else none (the framework then picks its own).
std::unique_ptr<juce::XmlElement> defaultAudioSetup();
} // namespace standalone
