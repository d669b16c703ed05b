#pragma once
// The about overlay: the logo, the product line, a description, the credit and five support entries.
// A click on an entry's value opens its link in the web browser, or copies the value to the clipboard
// and shows "copied" next to it for 2.5 s.

#include "DesktopActions.h"
#include "Overlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ui
{
class AboutPanel : public Overlay
{
public:
    struct Entry
    {
        juce::String labelText;
        juce::String valueText;
        juce::String link;            // empty: the entry copies its value instead
        juce::Rectangle<int> hitArea; // set while painting
    };

    // How long the "copied" hint shows after a copy, in milliseconds.
    static constexpr juce::uint32 kCopiedHintTime = 2500;

    AboutPanel();
    ~AboutPanel() override;

    // The line under the logo, naming the build's version as major.minor.
    static juce::String productLine();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The hint next to an entry at the millisecond counter `now`: "copied", "click to open" or
    // "click to copy"; empty for the credit.
    juce::String hintFor (const Entry& entry, juce::uint32 now) const;

    juce::TextButton closeButton { "CLOSE" };
    std::vector<Entry> entries;
    juce::String copiedText;
    juce::uint32 copiedTime = 0;

    DesktopActions desktop = DesktopActions::system();

private:
    static bool isCredit (const Entry& entry) { return entry.labelText == "Development by"; }
    // The entry (not the credit) whose value was hit at this position, or none.
    const Entry* entryAt (juce::Point<int> position) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
} // namespace ui
