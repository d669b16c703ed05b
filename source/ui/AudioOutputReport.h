#pragma once
// What the Standalone app tells its panel of the audio output: whether a device plays, and how the player
// opens the audio settings. A plug-in in a host leaves it empty: there the host owns the output.

#include <functional>

namespace ui
{
struct AudioOutputReport
{
    std::function<bool()> isPlaying;
    std::function<void()> showSettings;

    // An app reports its output and none plays.
    bool silent() const { return isPlaying != nullptr && ! isPlaying(); }
};

// The process's one report: set by the Standalone app while its window lives, empty otherwise.
AudioOutputReport& audioOutputReport();
} // namespace ui
