/*
 * Restyles JUCE's MIDI keyboard over notes 36 to 96 and draws the white and black keys itself,
 * with gradients, lips, and press and hover tints. Black keys are drawn 3 px taller than their key
 * area, starting above the component's top edge. That top strip falls outside the component, so
 * the parent paints it through paintKeyTops, which uses the same body rectangle from blackKeyBody.
 */
#include "Keyboard.h"
#include "Fonts.h"
#include "Palette.h"

namespace ui
{
Keyboard::Keyboard (juce::MidiKeyboardState& keyState) : juce::MidiKeyboardComponent (keyState, horizontalKeyboard)
{
    // Notes 36 to 96 are five octaves from C to C, matching the labels C2 to C7.
    setAvailableRange (36, 96);
    setOctaveForMiddleC (4);
    setScrollButtonsVisible (false);
    setWantsKeyboardFocus (false); // the computer keyboard does not play it
    setTitle ("Keyboard, C2 to C7");
    // With the second argument true, JUCE scales this 0.85 by where on the key the click lands.
    setVelocity (0.85f, true);
    setMidiChannel (1);
}

juce::String Keyboard::labelFor (int note)
{
    // Octave numbering puts octave -1 at note 0: note 36 gives 36 / 12 - 1 = C2 and note 60 gives
    // C4, matching setOctaveForMiddleC (4).
    return note % 12 == 0 ? "C" + juce::String (note / 12 - 1) : juce::String();
}

void Keyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                              juce::Colour, juce::Colour)
{
    const float x = area.getX(), y = area.getY();
    // The key is inset 0.7 px on each side, and the dark seam drawn at kx + kw fills that 1.4 px
    // gap.
    const float kx = x + 0.7f;
    const float kw = juce::jmax (0.0f, area.getWidth() - 1.4f);
    const float kh = juce::jmax (0.0f, area.getHeight());
    const float b = y + kh;

    g.setGradientFill (
        isDown ? juce::ColourGradient (palette::whiteKeyDownTop, kx, y, palette::whiteKeyDownBottom, kx, b, false)
               : juce::ColourGradient (palette::whiteKeyTop, kx, y, palette::whiteKeyBottom, kx, b, false));
    g.fillRect (kx, y, kw, kh);

    // The bottom lip shrinks from 7 to 4 px when the key is pressed, so a down key looks sunk.
    if (isDown)
    {
        g.setColour (palette::whiteKeyDownLip);
        g.fillRect (kx, b - 4.0f, kw, 4.0f);
    }
    else
    {
        g.setColour (palette::whiteKeyLip);
        g.fillRect (kx, b - 7.0f, kw, 7.0f);
    }

    g.setColour (palette::white.withAlpha (0.7f));
    g.fillRect (kx, y, 1.0f, kh - 7.0f);

    if (isDown)
    {
        const float top = y + 0.6f * kh;
        g.setColour (palette::red.withAlpha (0.18f));
        g.fillRect (kx, top, kw, juce::jmax (0.0f, b - top));
    }
    else if (isOver)
    {
        g.setColour (palette::amber.withAlpha (0.1f));
        g.fillRect (kx, y, kw, kh);
    }

    g.setColour (palette::black.withAlpha (0.55f));
    g.fillRect (kx + kw, y, 1.4f, kh);

    if (const auto label = labelFor (note); label.isNotEmpty())
    {
        g.setColour (palette::black.withAlpha (0.4f));
        g.setFont (makeFont (8.5f, true));
        g.drawText (label, juce::Rectangle<float> (kx, y + kh - 22.0f, kw, 12.0f), juce::Justification::centred, false);
    }
}

void Keyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                              juce::Colour)
{
    const float x = area.getX(), y = area.getY();
    const float bx = x + 0.6f;
    const float bw = juce::jmax (0.0f, area.getWidth() - 1.2f);
    const float bh = juce::jmax (0.0f, area.getHeight());

    g.setColour (palette::black.withAlpha (0.35f));
    g.fillRect (bx + 2.0f, y + 2.0f, bw, bh);

    // The key starts above the keyboard's top edge (see paintKeyTops).
    g.setColour (palette::ink);
    g.fillRoundedRectangle (blackKeyBody (area), 1.5f);

    // A pressed key shows less of its dark front.
    const float f = bh > 0.0f ? (isDown ? 0.95f : 0.89f) * bh : 0.0f;
    const auto face = isDown ? palette::blackKeyDownFace : palette::blackKeyFace;
    const juce::Rectangle<float> faceRect (bx + 1.8f, y, juce::jmax (0.0f, bw - 3.6f), f);
    g.setGradientFill (juce::ColourGradient (face, 0.0f, y, palette::blackKeyFaceBottom, 0.0f, y + f, false));
    g.fillRoundedRectangle (faceRect, 1.5f);

    g.setColour (palette::white.withAlpha (0.1f));
    g.drawLine (bx + 2.8f, y + 2.0f, bx + 2.8f, y + f - 2.0f, 1.0f);

    if (isOver && ! isDown)
    {
        g.setColour (palette::amber.withAlpha (0.15f));
        g.fillRoundedRectangle (faceRect, 1.5f);
    }
}

juce::Rectangle<float> Keyboard::blackKeyBody (juce::Rectangle<float> area)
{
    const float bw = juce::jmax (0.0f, area.getWidth() - 1.2f);
    const float bh = juce::jmax (0.0f, area.getHeight());
    // The body starts 3 px above the key area and grows by the same 3 px, so its bottom stays on
    // the area's bottom.
    return { area.getX() + 0.6f, area.getY() - 3.0f, bw, bh + 3.0f };
}

void Keyboard::paintKeyTops (juce::Graphics& g) const
{
    // Key rectangles are in the keyboard's own coordinates; offsetting them by its position moves
    // them into the parent's, the coordinates of the graphics passed in.
    const auto origin = getPosition().toFloat();
    juce::Graphics::ScopedSaveState saved (g);
    // Only the strip above the keyboard: the keyboard paints everything below its top edge itself.
    g.reduceClipRegion (
        juce::Rectangle<float> (origin.x, origin.y - 3.0f, (float) getWidth(), 3.0f).getSmallestIntegerContainer());
    g.setColour (palette::ink);
    for (int note = getRangeStart(); note <= getRangeEnd(); ++note)
        if (juce::MidiMessage::isMidiNoteBlack (note))
            g.fillRoundedRectangle (blackKeyBody (getRectangleForKey (note)).translated (origin.x, origin.y), 1.5f);
}
} // namespace ui
