#pragma once
// A caption over a drop-down list of a choice parameter's entries.

#include "ParamHoverListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

class VelmorProcessor;

namespace ui
{
class ChoiceBox : public juce::Component
{
public:
    ChoiceBox (VelmorProcessor& processor, int index, ParamHoverListener* hover);
    ~ChoiceBox() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const int index;
    juce::ComboBox combo;
    const juce::String caption;
    VelmorProcessor& processor;
    ParamHoverListener* hover;
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceBox)
};
} // namespace ui
