#pragma once
// The base of the editor's overlay panels (preset browser, save dialog, options, about): a close
// request the editor wires up, closing by Escape, the keyboard's focus kept within it while it is open (Tab
// and Shift+Tab walk its own controls), a dialog to a screen reader, and the common panel drawing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ui
{
class Overlay : public juce::Component
{
public:
    Overlay();
    ~Overlay() override;

    // Escape asks the owner to close the overlay; other keys travel on to the parents.
    bool keyPressed (const juce::KeyPress& key) override;
    // A dialog window named by the overlay's title (Component::setTitle).
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Veil, panel and title bar for the overlay's local bounds; every overlay paints this first.
    void drawPanel (juce::Graphics& g, const juce::String& title);

    // Set by the editor when it shows the overlay. An overlay never deletes itself.
    std::function<void()> onClose;
};
} // namespace ui
