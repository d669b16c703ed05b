#pragma once
// A vertical fader or a knob bound to one parameter, with fine drag, right-click reset, a typed
// value editor and hover reporting.

#include "ParamHoverListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VelmorProcessor;

namespace ui
{
class ParamSlider : public juce::Slider
{
public:
    ParamSlider (VelmorProcessor& processor, int index, bool rotary, ParamHoverListener* hover);
    ~ParamSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;
    // Arrow keys step the value (Shift, Ctrl or Alt: fine steps), Return types one.
    bool keyPressed (const juce::KeyPress& key) override;
    // Reached by the keyboard: the display shows it as when the mouse rests on it.
    void focusGained (FocusChangeType cause) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Opens the typed value editor, as a double click does.
    void openValueEditor();

    const int index;
    const bool rotary;
    const juce::String caption;
    VelmorProcessor& processor;
    ParamHoverListener* hover;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    std::unique_ptr<juce::TextEditor> valueEditor;

private:
    juce::RangedAudioParameter* parameter() const;
    void closeValueEditor (bool commit);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSlider)
};
} // namespace ui
