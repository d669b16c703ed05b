#pragma once
// The five-octave on-screen keyboard (C2 to C7), playing through the processor's keyboard state.

#include <juce_audio_utils/juce_audio_utils.h>

namespace ui
{
class Keyboard : public juce::MidiKeyboardComponent
{
public:
    explicit Keyboard (juce::MidiKeyboardState& keyState);

    // The label a white key carries: "C2" ... "C7" on the C keys, empty on the others.
    static juce::String labelFor (int midiNoteNumber);

    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;
};
} // namespace ui
