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

    // The black keys rise 3 px above the keyboard's top edge, outside its own bounds: the parent paints
    // that part with this, in the parent's coordinates, behind the keyboard.
    void paintKeyTops (juce::Graphics& g) const;

private:
    // The dark body of the black key in this key area, from 3 px above it down to its bottom.
    static juce::Rectangle<float> blackKeyBody (juce::Rectangle<float> area);
};
} // namespace ui
