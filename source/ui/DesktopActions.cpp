/*
 * Builds the real desktop actions, each forwarding straight to a JUCE call for files, the default
 * browser or the system clipboard.
 */
#include "DesktopActions.h"

namespace ui
{
DesktopActions DesktopActions::system()
{
    DesktopActions actions;
    actions.openFolder = [] (const juce::File& folder) { folder.startAsProcess(); };
    actions.openLink = [] (const juce::String& link) { juce::URL (link).launchInDefaultBrowser(); };
    actions.copyText = [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); };
    return actions;
}
} // namespace ui
