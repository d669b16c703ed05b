// The keyboard, the wheels and the envelope graphs.
#include "UiTestSupport.h"

#include <cmath>

namespace
{
//==============================================================================
TEST_F (EditorTest, KeyboardCoversFiveOctavesOnChannelOne)
{
    auto& keys = *editor->keyboard;
    EXPECT_EQ (keys.getRangeStart(), 36);
    EXPECT_EQ (keys.getRangeEnd(), 96);
    EXPECT_EQ (keys.getOctaveForMiddleC(), 4);
    EXPECT_FALSE (keys.getWantsKeyboardFocus());
    EXPECT_EQ (keys.getMidiChannel(), 1);
    EXPECT_FLOAT_EQ (keys.getKeyWidth(), 1000.0f / 36.0f);
    // The last white key ends at the keyboard's right edge.
    EXPECT_NEAR (keys.getRectangleForKey (96).getRight(), 1000.0f, 0.01f);

    std::vector<juce::String> labels;
    for (int note = 36; note <= 96; ++note)
        if (ui::Keyboard::labelFor (note).isNotEmpty())
            labels.push_back (ui::Keyboard::labelFor (note));
    EXPECT_EQ (labels, (std::vector<juce::String> { "C2", "C3", "C4", "C5", "C6", "C7" }));
}

TEST_F (EditorTest, BlackKeysRiseAboveTheKeyboard)
{
    // The 3 px above the keyboard's top edge show each black key's dark body, and the grey panel beside it.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto& keys = *editor->keyboard;
    int blackKeys = 0;
    for (int note = 36; note <= 96; ++note)
    {
        if (! juce::MidiMessage::isMidiNoteBlack (note))
            continue;
        ++blackKeys;
        const auto key = keys.getRectangleForKey (note).translated ((float) keys.getX(), (float) keys.getY());
        for (int y = keys.getY() - 3; y < keys.getY(); ++y)
        {
            EXPECT_EQ (image.getPixelAt (juce::roundToInt (key.getCentreX()), y).getARGB(), 0xff050505u)
                << "black key " << note << " at y " << y;
            EXPECT_GT (image.getPixelAt ((int) key.getX() - 3, y).getBrightness(), 0.1f)
                << "beside black key " << note << " at y " << y;
        }
    }
    EXPECT_EQ (blackKeys, 25);
}

//==============================================================================
// The wheels' messages, taken from the processor's MIDI collector.
class WheelTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        processor->prepareToPlay (48000.0, 512);
    }

    std::vector<juce::MidiMessage> sent()
    {
        juce::MidiBuffer buffer;
        processor->midiCollector.removeNextBlockOfMessages (buffer, 48000);
        std::vector<juce::MidiMessage> messages;
        for (const auto m : buffer)
            messages.push_back (m.getMessage());
        return messages;
    }

    // A drag on the wheel from its middle, by dy pixels (negative is up), and the release.
    static void drag (ui::Wheel& wheel, float dy)
    {
        const juce::Point<float> down (20.0f, 56.0f);
        wheel.mouseDown (mouseEvent (wheel, down, down, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
        wheel.mouseDrag (dragTo (wheel, down, 20.0f, 56.0f + dy));
        wheel.mouseUp (dragTo (wheel, down, 20.0f, 56.0f + dy));
    }
};

TEST_F (WheelTest, PitchWheelBendsAndSpringsBack)
{
    auto& wheel = *editor->pitchWheel;
    ASSERT_EQ (wheel.getHeight(), 112);
    drag (wheel, -56.0f); // half the wheel's height up: 2.2 x 0.5 clamps to +1

    const auto messages = sent();
    ASSERT_EQ (messages.size(), 2u);
    EXPECT_TRUE (messages[0].isPitchWheel());
    EXPECT_EQ (messages[0].getChannel(), 1);
    EXPECT_EQ (messages[0].getPitchWheelValue(), 16383);
    EXPECT_EQ (messages[1].getPitchWheelValue(), 8192);
    EXPECT_FLOAT_EQ (wheel.value, 0.0f);
    EXPECT_FALSE (wheel.dragging);
}

TEST_F (WheelTest, PitchValuesRoundHalfAwayFromZero)
{
    auto& wheel = *editor->pitchWheel;
    const std::pair<float, int> cases[] = {
        { -1.0f, 0 }, { 0.0f, 8192 }, { 1.0f, 16383 }, { -0.5f, 4096 }, { 0.25f, 10239 }
    };
    for (const auto& [value, expected] : cases)
    {
        wheel.send (value);
        const auto messages = sent();
        ASSERT_EQ (messages.size(), 1u);
        EXPECT_EQ (messages[0].getPitchWheelValue(), expected) << value;
    }
}

TEST_F (WheelTest, ModWheelKeepsItsValue)
{
    auto& wheel = *editor->modWheel;
    drag (wheel, -112.0f); // the full height up: 1.2 clamps to 1
    auto messages = sent();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_TRUE (messages[0].isControllerOfType (1));
    EXPECT_EQ (messages[0].getChannel(), 1);
    EXPECT_EQ (messages[0].getControllerValue(), 127);
    EXPECT_FLOAT_EQ (wheel.value, 1.0f);

    drag (wheel, 56.0f); // from there down by half the height: 1 - 0.6
    messages = sent();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].getControllerValue(), 51);
    EXPECT_NEAR (wheel.value, 0.4f, 1e-6f);
}

TEST_F (WheelTest, WheelsFollowTheControllerExceptWhileDragged)
{
    auto& wheel = *editor->modWheel;
    processor->uiModWheel = 64.0f / 127.0f;
    wheel.timerCallback();
    EXPECT_NEAR (wheel.value, 0.504f, 0.001f);

    // Changes within 0.002 are not taken.
    processor->uiModWheel = 64.0f / 127.0f + 0.0015f;
    wheel.timerCallback();
    EXPECT_NEAR (wheel.value, 64.0f / 127.0f, 1e-6f);

    const juce::Point<float> down (20.0f, 56.0f);
    wheel.mouseDown (mouseEvent (wheel, down, down, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    processor->uiModWheel = 1.0f;
    wheel.timerCallback();
    EXPECT_NEAR (wheel.value, 64.0f / 127.0f, 1e-6f);
    wheel.mouseUp (dragTo (wheel, down, 20.0f, 56.0f));
    wheel.timerCallback();
    EXPECT_FLOAT_EQ (wheel.value, 1.0f);

    processor->uiPitchBend = -0.5f;
    editor->pitchWheel->timerCallback();
    EXPECT_FLOAT_EQ (editor->pitchWheel->value, -0.5f);
}

TEST_F (WheelTest, TooltipsNameTheWheels)
{
    EXPECT_EQ (editor->pitchWheel->getTooltip(), "Pitch bend (springs back)");
    EXPECT_EQ (editor->modWheel->getTooltip(), "Modulation wheel (vibrato / filter wah, see MW VIB / MW VCF)");
}

//==============================================================================
// The points of an envelope curve.
std::vector<juce::Point<float>> points (const juce::Path& path)
{
    std::vector<juce::Point<float>> result;
    juce::Path::Iterator it (path);
    while (it.next())
        result.emplace_back (it.x1, it.y1);
    return result;
}

TEST (EnvGraph, CurveShape)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 88.0f, 110.0f);
    const float left = 7.0f, top = 9.0f, bottom = 101.0f, right = 81.0f;

    // All zero: near-vertical attack and decay to a zero sustain, then flat on the base line.
    const auto zero = points (ui::EnvGraph::curve (area, { 0.0f, 0.0f, 0.0f, 0.0f }));
    ASSERT_EQ (zero.size(), 1u + 12u + 16u + 1u + 16u);
    EXPECT_EQ (zero.front(), juce::Point<float> (left, bottom));
    EXPECT_NEAR (zero[12].y, top, 1e-3f); // the attack ends exactly at the top
    EXPECT_LT (zero[12].x - left, 10.0f);
    EXPECT_NEAR (zero[29].y, bottom, 1e-3f); // sustain level 0
    EXPECT_NEAR (zero.back().y, bottom, 1e-3f);
    EXPECT_NEAR (zero.back().x, right, 0.5f); // the curve spans the plot width
    EXPECT_LT (zero.back().x, right);

    // A long attack takes most of the width.
    const auto slow = points (ui::EnvGraph::curve (area, { 1.0f, 0.0f, 0.5f, 0.0f }));
    EXPECT_GT (slow[12].x - left, 0.5f * (right - left));
    EXPECT_NEAR (slow[29].y, bottom - 0.5f * (bottom - top), 1e-3f);

    // The release ends slightly above the base line, at e^-3.5 of the sustain level.
    const auto held = points (ui::EnvGraph::curve (area, { 0.2f, 0.4f, 1.0f, 0.6f }));
    EXPECT_NEAR (held.back().y, bottom - (bottom - top) * std::exp (-3.5f), 1e-3f);
}

TEST_F (EditorTest, EnvelopeGraphFollowsItsParameters)
{
    auto& graph = *editor->env2Graph;
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (graph.shown[(size_t) i], valueOf (*processor, P::e2_a + i));

    setValue (*processor, P::e2_s, 0.123f);
    setValue (*processor, P::e1_a, 0.9f);
    graph.timerCallback();
    EXPECT_FLOAT_EQ (graph.shown[2], 0.123f);
    EXPECT_FLOAT_EQ (graph.shown[0], valueOf (*processor, P::e2_a));
    editor->env1Graph->timerCallback();
    EXPECT_FLOAT_EQ (editor->env1Graph->shown[0], 0.9f);
}
} // namespace
