// The display's keys and its accessibility handler.
#include "DisplayAccess.h"

namespace ui
{
namespace
{
// The display's text, read only.
class DisplayText : public juce::AccessibilityTextValueInterface
{
public:
    explicit DisplayText (DisplayAccess& d) : display (d) {}
    bool isReadOnly() const override { return true; }
    // Reads an empty string while no text function is set.
    juce::String getCurrentValueAsString() const override { return display.text ? display.text() : juce::String(); }
    // Writes are ignored, matching isReadOnly.
    void setValueAsString (const juce::String&) override {}

private:
    DisplayAccess& display;
};
} // namespace

DisplayAccess::DisplayAccess()
{
    setTitle ("Display");
    // The component takes no clicks, so the glass underneath still gets them.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

bool DisplayAccess::keyPressed (const juce::KeyPress& key)
{
    // Shift+F10 and Space or Return are used only while their function is set; otherwise false
    // lets the key travel on.
    if (key == juce::KeyPress (juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0) && menu)
    {
        menu();
        return true;
    }
    if ((key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey)) && press)
    {
        press();
        return true;
    }
    return false;
}

std::unique_ptr<juce::AccessibilityHandler> DisplayAccess::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    actions.addAction (juce::AccessibilityActionType::press,
                       [this]
                       {
                           if (press)
                               press();
                       });
    actions.addAction (juce::AccessibilityActionType::showMenu,
                       [this]
                       {
                           if (menu)
                               menu();
                       });
    // The staticText role with a text interface lets a screen reader read whatever the text
    // function returns, while the actions mirror the keys.
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::staticText, std::move (actions),
        juce::AccessibilityHandler::Interfaces { std::make_unique<DisplayText> (*this) });
}
} // namespace ui
