/*
 * Draws one wheel, pitch or modulation, and turns mouse drags, arrow keys and an accessibility
 * client's settings into MIDI through send. send stores the position in value, queues a
 * pitch-wheel or controller 1 message on channel 1 in the processor's midiCollector, and repaints.
 * A 30 Hz timer copies the processor's uiPitchBend or uiModWheel into value except during a mouse
 * drag, so the wheel follows an external controller. The pitch wheel returns to the centre when
 * the mouse is let go and when the last arrow key comes up.
 */
#include "Wheel.h"
#include "Palette.h"
#include "VelmorProcessor.h"

#include <cmath>

namespace ui
{
Wheel::Wheel (VelmorProcessor& p, bool pitch) : processor (p), isPitch (pitch)
{
    setTooltip (isPitch ? "Pitch bend (springs back)" : "Modulation wheel (vibrato / filter wah, see MW VIB / MW VCF)");
    setTitle (isPitch ? "Pitch bend wheel" : "Modulation wheel");
    setWantsKeyboardFocus (true);
    // The wheel can take keyboard focus, but a click does not give it, so arrow keys reach it only
    // once it has focus by some other route.
    setMouseClickGrabsKeyboardFocus (false);
    startTimerHz (30);
}

namespace
{
// The wheel's position for an accessibility client, set as the player moves it.
class WheelValue : public juce::AccessibilityValueInterface
{
public:
    explicit WheelValue (Wheel& w) : wheel (w) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return wheel.value; }
    juce::String getCurrentValueAsString() const override { return wheel.valueText(); }
    void setValue (double v) override { wheel.send ((float) juce::jlimit (wheel.isPitch ? -1.0 : 0.0, 1.0, v)); }
    void setValueAsString (const juce::String& text) override
    {
        // Text is read as a percent, keeping only signs, digits and the point: "+50 %" gives 0.5,
        // which setValue then clamps to the wheel's range.
        setValue (text.retainCharacters ("-+0123456789.").getDoubleValue() / 100.0);
    }
    AccessibleValueRange getRange() const override { return { { wheel.isPitch ? -1.0 : 0.0, 1.0 }, 0.125 }; }

private:
    Wheel& wheel;
};
} // namespace

juce::String Wheel::valueText() const
{
    // A pitch value of 0.504 reads "+50 %", and -0.25 reads "-25 %" through the number's own sign;
    // anything under 0.005 either way reads "centre".
    const int percent = (int) std::lround (value * 100.0f);
    if (isPitch && percent == 0)
        return "centre";
    return (isPitch && percent > 0 ? "+" : "") + juce::String (percent) + " %";
}

std::unique_ptr<juce::AccessibilityHandler> Wheel::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<WheelValue> (*this) });
}

bool Wheel::keyPressed (const juce::KeyPress& key)
{
    const bool up = key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::rightKey);
    const bool down = key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::leftKey);
    if (! up && ! down)
        return false;
    const auto mods = key.getModifiers();
    const float step = (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()) ? 1.0f / 64.0f : 1.0f / 8.0f;
    send (juce::jlimit (isPitch ? -1.0f : 0.0f, 1.0f, value + (up ? step : -step)));
    return true;
}

bool Wheel::keyStateChanged (bool isKeyDown)
{
    using K = juce::KeyPress;
    const bool arrowHeld = K::isKeyCurrentlyDown (K::upKey) || K::isKeyCurrentlyDown (K::downKey)
        || K::isKeyCurrentlyDown (K::leftKey) || K::isKeyCurrentlyDown (K::rightKey);
    // The pitch wheel recentres only on a key-up with no arrow still held, and a wheel already at
    // 0 posts no further message.
    if (isPitch && ! isKeyDown && ! arrowHeld && value != 0.0f)
    {
        send (0.0f);
        return true;
    }
    return false;
}

Wheel::~Wheel()
{
    stopTimer();
}

void Wheel::mouseDown (const juce::MouseEvent&)
{
    // A drag is measured from the value at the press, so a click alone moves nothing.
    dragStartValue = value;
    dragging = true;
}

void Wheel::mouseDrag (const juce::MouseEvent& e)
{
    // d is the drag as a fraction of the height: on a 100-pixel wheel, 25 pixels up gives 0.25,
    // which moves the pitch wheel by 0.55 and the modulation wheel by 0.3 before clamping.
    const float d = -(float) e.getDistanceFromDragStartY() / (float) juce::jmax (1, getHeight()); // upward is positive
    if (isPitch)
        send (juce::jlimit (-1.0f, 1.0f, dragStartValue + 2.2f * d));
    else
        send (juce::jlimit (0.0f, 1.0f, dragStartValue + 1.2f * d));
}

void Wheel::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    if (isPitch)
        send (0.0f); // springs back to the centre
}

void Wheel::send (float v)
{
    value = v;
    // Pitch maps -1, 0 and +1 to 0, 8192 (8191.5 rounded away from zero) and 16383; modulation
    // maps 0 to 1 onto 0 to 127; jlimit keeps out-of-range input within MIDI's ranges.
    juce::MidiMessage message = isPitch
        ? juce::MidiMessage::pitchWheel (1, juce::jlimit (0, 16383, (int) std::round (((double) v + 1.0) * 8191.5)))
        : juce::MidiMessage::controllerEvent (1, 1, juce::jlimit (0, 127, (int) std::round ((double) v * 127.0)));
    message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
    processor.midiCollector.addMessageToQueue (message);
    repaint();
}

void Wheel::timerCallback()
{
    // During a mouse drag the wheel keeps its own value rather than the processor's.
    if (dragging)
        return;
    const float incoming = isPitch ? processor.uiPitchBend.load() : processor.uiModWheel.load();
    // Differences of 0.002 or less are ignored, so a repaint happens only when the value actually
    // moves.
    if (std::abs (incoming - value) > 0.002f)
    {
        value = incoming;
        repaint();
    }
}

void Wheel::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    g.setColour (palette::black);
    g.fillRoundedRectangle (x + 1.0f, y + 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), 4.0f);

    const float wx = x + 5.0f, wy = y + 7.0f;
    const float ww = juce::jmax (0.0f, w - 10.0f), wh = juce::jmax (0.0f, h - 14.0f);
    juce::ColourGradient cylinder (palette::wheelEdge, 0.0f, wy, palette::wheelEdge, 0.0f, wy + wh, false);
    cylinder.addColour (0.5, palette::wheelMiddle);
    g.setGradientFill (cylinder);
    g.fillRoundedRectangle (wx, wy, ww, wh, 3.0f);

    const float p = isPitch ? (value + 1.0f) / 2.0f : value;
    // p is the position from 0 to 1, and t is its offset from the centre, up to 0.4 of the height
    // either way: with wh 100, a full bend up gives a t of 40 and puts the marker 40 pixels above
    // the centre.
    const float t = (p - 0.5f) * wh * 0.8f;
    const float cy = wy + wh / 2.0f;

    // The ridges roll at 0.6 of the marker's speed.
    g.setColour (palette::black.withAlpha (0.45f));
    for (int k = -6; k <= 6; ++k)
    {
        // Ridges sit 7 pixels apart and shift by 0.6 t, and only those more than 2 pixels inside
        // the wheel are drawn.
        const float yk = cy - 0.6f * t + 7.0f * (float) k;
        if (wy + 2.0f < yk && yk < wy + wh - 2.0f)
            g.drawLine (wx + 2.0f, yk, wx + ww - 2.0f, yk, 1.0f);
    }

    // The marker stays 3 pixels inside the wheel; the inner jmax keeps the upper bound at or above
    // the lower one when the wheel is under 6 pixels tall.
    const float m = juce::jlimit (wy + 3.0f, juce::jmax (wy + 3.0f, wy + wh - 3.0f), cy - t);
    g.setColour (isPitch ? palette::amber : palette::orange);
    g.fillRoundedRectangle (wx + 1.0f, m - 2.0f, ww - 2.0f, 4.0f, 1.5f);
}
} // namespace ui
