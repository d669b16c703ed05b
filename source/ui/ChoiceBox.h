#pragma once
// A caption over a drop-down list of a choice parameter's entries.

#include "ParamHoverListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class VelmorProcessor;

namespace ui
{
class ChoiceBox : public juce::Component
{
public:
    // The drop-down list; Shift + right click on it asks for MIDI learn instead of opening it.
    class List : public juce::ComboBox
    {
    public:
        std::function<void()> onLearnRequest;
        void mouseDown (const juce::MouseEvent& e) override;
        void mouseUp (const juce::MouseEvent& e) override;
        // Up and down, left and right step the choice as the arrow keys step every control; Return or Space
        // opens the list.
        bool keyPressed (const juce::KeyPress& key) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        void focusGained (FocusChangeType cause) override;

        VelmorProcessor* processor = nullptr;
        int index = -1;
        std::function<void()> onFocus;
    };

    ChoiceBox (VelmorProcessor& processor, int index, ParamHoverListener* hover);
    ~ChoiceBox() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    // The box is no stop of its own for the keyboard or a screen reader: its list is.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const int index;
    List combo;
    const juce::String caption;
    VelmorProcessor& processor;
    ParamHoverListener* hover;
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceBox)
};
} // namespace ui
