// The keyboard focus outline: where it lies, when it shows.
#include "FocusOutline.h"

#include "Palette.h"
#include "PanelLayout.h"

namespace ui
{
FocusOutline::FocusOutline (juce::Component& p) : panel (p)
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    setVisible (false);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    panel.addKeyListener (this);
    panel.addMouseListener (this, true);
}

FocusOutline::~FocusOutline()
{
    panel.removeMouseListener (this);
    panel.removeKeyListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusOutline::paint (juce::Graphics& g)
{
    g.setColour (palette::amber);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 3.0f, 2.0f);
}

void FocusOutline::mouseDown (const juce::MouseEvent&)
{
    keyboard = false;
    follow (nullptr);
}

bool FocusOutline::keyPressed (const juce::KeyPress&, juce::Component*)
{
    // A key reached the panel (Tab among them, before the focus moves on): from now on the focus shows.
    keyboard = true;
    follow (juce::Component::getCurrentlyFocusedComponent());
    return false;
}

void FocusOutline::globalFocusChanged (juce::Component* focused)
{
    follow (focused);
}

void FocusOutline::follow (juce::Component* focused)
{
    // Text fields show their own caret and outline.
    const bool surround = keyboard && focused != nullptr && focused != &panel && panel.isParentOf (focused)
        && dynamic_cast<juce::TextEditor*> (focused) == nullptr;
    shown = surround ? focused : nullptr;
    if (! surround)
    {
        setVisible (false);
        return;
    }
    setBounds (panel.getLocalArea (focused, focused->getLocalBounds()).expanded (layout::controlParts::focusMargin));
    toFront (false);
    setVisible (true);
}
} // namespace ui
