// Undo, redo and A/B of the player's edits: a control's gesture is one step, preset loads and A/B switches are
// steps, host automation is none, and the history holds at least a hundred steps.
#include "ProcessorTestUtil.h"

#include <gtest/gtest.h>

namespace
{
float valueOf (VelmorProcessor& p, const char* id)
{
    return p.params.getRawParameterValue (id)->load();
}

// A drag in the editor: one gesture with several values on the way.
void drag (VelmorProcessor& p, const char* id, std::initializer_list<float> normalised)
{
    auto* parameter = p.params.getParameter (id);
    parameter->beginChangeGesture();
    for (float v : normalised)
        parameter->setValueNotifyingHost (v);
    parameter->endChangeGesture();
}
} // namespace

TEST (EditHistory, AGestureIsOneStepAndHostAutomationIsNone)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    p.editHistory.clear();
    const float start = valueOf (p, "vcf_freq");
    drag (p, "vcf_freq", { 0.2f, 0.3f, 0.4f });
    const float dragged = valueOf (p, "vcf_freq");
    ASSERT_NE (dragged, start);

    // Automation: no gesture, no step.
    p.params.getParameter ("vcf_res")->setValueNotifyingHost (0.9f);

    ASSERT_TRUE (p.editHistory.canUndo());
    p.editHistory.undo();
    EXPECT_FLOAT_EQ (valueOf (p, "vcf_freq"), start);
    EXPECT_FALSE (p.editHistory.canUndo());
    p.editHistory.redo();
    EXPECT_FLOAT_EQ (valueOf (p, "vcf_freq"), dragged);
    EXPECT_FALSE (p.editHistory.canRedo());

    // A new edit after an undo drops the steps undone.
    p.editHistory.undo();
    drag (p, "vcf_env", { 0.8f });
    EXPECT_FALSE (p.editHistory.canRedo());
}

TEST (EditHistory, PresetLoadsAreStepsWithTheirIdentity)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    p.loadPreset (p.library.find ("Velmor Factory", "Dance Bass"));
    p.editHistory.clear();
    drag (p, "vcf_freq", { 0.1f });
    ASSERT_TRUE (p.modified.load());
    const auto edited = p.captureSound();

    const int other = p.library.find ("JX Tones", "BRASS ONE") >= 0 ? p.library.find ("JX Tones", "BRASS ONE") : 1;
    p.loadPreset (other);
    EXPECT_FALSE (p.modified.load());
    p.editHistory.undo();
    EXPECT_EQ (p.presetName, "Dance Bass");
    EXPECT_TRUE (p.modified.load());
    EXPECT_FLOAT_EQ (valueOf (p, "vcf_freq"), edited.values[(size_t) findParam ("vcf_freq")]);
    p.editHistory.redo();
    EXPECT_EQ (p.presetName, p.library[other].name);
}

TEST (EditHistory, AtLeastAHundredStepsAreKept)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    p.editHistory.clear();
    const float start = valueOf (p, "master");
    for (int i = 1; i <= 120; ++i)
        drag (p, "master", { (float) (i % 2) * 0.5f + 0.1f + (float) i * 0.001f });
    int undone = 0;
    while (p.editHistory.canUndo())
    {
        p.editHistory.undo();
        ++undone;
    }
    EXPECT_GE (undone, 100);
    EXPECT_EQ (undone, std::min (120, EditHistory::kMaxSteps));
    EXPECT_FLOAT_EQ (valueOf (p, "master"), start);
}

TEST (EditHistory, CompareSwitchesTheWholeSoundInOneUndoableStep)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    p.loadPreset (p.library.find ("Velmor Factory", "Dance Bass"));
    p.editHistory.clear();
    const auto a = p.captureSound();

    p.editHistory.copyToB();
    p.editHistory.compareAB(); // to B, a copy of A
    EXPECT_TRUE (p.editHistory.isShowingB());
    drag (p, "vcf_freq", { 0.05f });
    drag (p, "vcf_res", { 0.7f });
    const auto b = p.captureSound();

    p.editHistory.compareAB(); // back to A
    EXPECT_FALSE (p.editHistory.isShowingB());
    EXPECT_EQ (p.captureSound(), a);
    p.editHistory.compareAB(); // B again, with its edits
    EXPECT_EQ (p.captureSound(), b);

    // Undoing the switch goes back to A, and the slots follow.
    p.editHistory.undo();
    EXPECT_FALSE (p.editHistory.isShowingB());
    EXPECT_EQ (p.captureSound(), a);
    p.editHistory.compareAB();
    EXPECT_EQ (p.captureSound(), b);
}

TEST (EditHistory, OneMovementOfALearnedControllerIsOneStep)
{
    VelmorProcessor p;
    prepareAtDefaults (p);
    p.editHistory.clear();
    p.editHistory.pollLearnedControllers();
    const float start = valueOf (p, "vcf_freq");
    p.midiLearn.assign (74, findParam ("vcf_freq"));
    juce::AudioBuffer<float> buffer (2, 64);
    for (int v : { 10, 20, 30, 127 })
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, v), 0);
        p.processBlock (buffer, midi);
        p.editHistory.pollLearnedControllers();
    }
    EXPECT_FALSE (p.editHistory.canUndo()); // still moving
    for (int i = 0; i < 3; ++i)
        p.editHistory.pollLearnedControllers();
    ASSERT_TRUE (p.editHistory.canUndo());
    p.editHistory.undo();
    EXPECT_FLOAT_EQ (valueOf (p, "vcf_freq"), start);
    EXPECT_FALSE (p.editHistory.canUndo());
}
