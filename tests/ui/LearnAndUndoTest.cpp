// MIDI learn, undo and redo in the editor: Shift + right click on a control learns a controller for it (a plain
// right click still resets), the learn layer finds every control, and the editor's keys undo and redo a
// control's gesture.
#include "UiTestSupport.h"

#include "LearnOverlay.h"
#include "PanelLayout.h"
#include "ChoiceBox.h"
#include "LedButton.h"
#include "ParamSlider.h"

namespace
{
using LearnAndUndo = EditorTest;

void moveController (VelmorProcessor& p, int controller, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), 0);
    juce::AudioBuffer<float> buffer (2, 64);
    p.processBlock (buffer, midi);
}
} // namespace

TEST_F (LearnAndUndo, ShiftRightClickLearnsAndAPlainRightClickStillResets)
{
    const int cutoff = P::vcf_freq;
    auto& slider = control<ui::ParamSlider> (cutoff);
    setValue (*processor, cutoff, kParams[cutoff].max);

    const juce::ModifierKeys shiftRight (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    slider.mouseDown (mouseAt (slider, 5, 5, shiftRight));
    EXPECT_EQ (valueOf (*processor, cutoff), kParams[cutoff].max); // not reset
    EXPECT_TRUE (editor->isLearning());
    EXPECT_EQ (processor->midiLearn.learningParameter(), cutoff);

    moveController (*processor, 74, 0);
    EXPECT_EQ (processor->midiLearn.controllerFor (cutoff), 74);
    EXPECT_EQ (valueOf (*processor, cutoff), kParams[cutoff].min);
    editor->setLearnMode (false);
    EXPECT_FALSE (editor->isLearning());

    slider.mouseDown (mouseAt (slider, 5, 5, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (valueOf (*processor, cutoff), kParams[cutoff].def);
}

TEST_F (LearnAndUndo, TheLearnLayerFindsEveryControlByItsPlace)
{
    for (const auto& row : ui::layout::controls())
        EXPECT_EQ (ui::LearnOverlay::parameterAt (row.place.getCentre()), row.parameter) << kParams[row.parameter].id;
    EXPECT_EQ (ui::LearnOverlay::parameterAt (ui::layout::chorusButtons.getCentre()), (int) P::chorus);
    EXPECT_EQ (ui::LearnOverlay::parameterAt (ui::layout::display.getCentre()), -1);
}

TEST_F (LearnAndUndo, KeysUndoAndRedoAGestureAndTheMenuSwitchesAB)
{
    processor->editHistory.clear();
    const int resonance = P::vcf_res;
    setValue (*processor, resonance, kParams[resonance].max); // as automation does: no step
    const float start = valueOf (*processor, resonance);
    ASSERT_NE (start, kParams[resonance].def);
    auto& slider = control<ui::ParamSlider> (resonance);
    slider.mouseDown (mouseAt (slider, 5, 5, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    ASSERT_FLOAT_EQ (valueOf (*processor, resonance), kParams[resonance].def);
    const auto command = juce::ModifierKeys::commandModifier;
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', command, 0)));
    EXPECT_FLOAT_EQ (valueOf (*processor, resonance), start);
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', command | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FLOAT_EQ (valueOf (*processor, resonance), kParams[resonance].def);
    editor->keyPressed (juce::KeyPress ('z', command, 0));
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('y', command, 0)));
    EXPECT_FLOAT_EQ (valueOf (*processor, resonance), kParams[resonance].def);
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z', 0, 0)));

    editor->editCommand (VelmorEditor::compareCommand);
    EXPECT_TRUE (processor->editHistory.isShowingB());
    EXPECT_EQ (editor->displayStatus(), "COMPARE: B");
    editor->editCommand (VelmorEditor::compareCommand);
    EXPECT_FALSE (processor->editHistory.isShowingB());
}

TEST_F (LearnAndUndo, ShiftRightClickOnSwitchesAndListsLearnWithoutSwitchingOrOpening)
{
    const juce::ModifierKeys shiftRight (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    for (const auto& row : ui::layout::controls())
    {
        if (row.kind != ui::layout::ControlKind::led && row.kind != ui::layout::ControlKind::choice)
            continue;
        SCOPED_TRACE (kParams[row.parameter].id);
        const float before = valueOf (*processor, row.parameter);
        juce::Component* target = editor->controlFor (row.parameter);
        if (auto* box = dynamic_cast<ui::ChoiceBox*> (target))
            target = &box->combo;
        ASSERT_NE (target, nullptr);
        target->mouseDown (mouseAt (*target, 4, 4, shiftRight));
        target->mouseUp (mouseAt (*target, 4, 4, shiftRight));
        EXPECT_EQ (processor->midiLearn.learningParameter(), row.parameter);
        EXPECT_EQ (valueOf (*processor, row.parameter), before);
        if (auto* box = dynamic_cast<ui::ChoiceBox*> (editor->controlFor (row.parameter)))
            EXPECT_FALSE (box->combo.isPopupActive());
        editor->setLearnMode (false);
    }
}
