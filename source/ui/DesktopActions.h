#pragma once
// What the panels ask of the desktop outside the plug-in: showing a folder in the file manager,
// opening a web link and putting text on the clipboard. Each panel holds a copy, so a test can
// watch these requests instead of starting other programs.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
struct DesktopActions
{
    std::function<void (const juce::File&)> openFolder;
    std::function<void (const juce::String&)> openLink;
    std::function<void (const juce::String&)> copyText;

    // The real desktop: the system's file manager, default web browser and clipboard.
    static DesktopActions system();
};
} // namespace ui
