// MIDI learn, undo and redo in the editor: Shift + right click on a control learns a controller for it (a plain
// right click still resets), the learn layer finds every control and leaves their captions readable, Escape
// ends it, the editor's keys undo and redo a control's gesture, and the edit menu opens at the display.
#include "PanelTestSupport.h"
#include "UiTestSupport.h"

#include "LearnOverlay.h"
#include "PanelLayout.h"
#include "ChoiceBox.h"
#include "LedButton.h"
#include "ParamSlider.h"

namespace
{
using LearnAndUndo = EditorTest;

// Wraps one controller message on MIDI channel 1 at sample offset 0 in a 64-sample stereo block.
// It runs the block through processBlock, so MIDI learn sees the controller as it would during
// playback.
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
    // Setting cutoff to its maximum first makes any reset visible. The Shift + right click must
    // leave it at the maximum, and the later plain right click must bring it down to the default.
    setValue (*processor, cutoff, kParams[cutoff].max);

    const juce::ModifierKeys shiftRight (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    slider.mouseDown (mouseAt (slider, 5, 5, shiftRight));
    EXPECT_EQ (valueOf (*processor, cutoff), kParams[cutoff].max); // not reset
    EXPECT_TRUE (editor->isLearning());
    EXPECT_EQ (processor->midiLearn.learningParameter(), cutoff);

    // While cutoff is armed, controller 74 at value 0 binds 74 to cutoff and also drives it. The
    // bottom controller value lands on the parameter's minimum.
    moveController (*processor, 74, 0);
    EXPECT_EQ (processor->midiLearn.controllerFor (cutoff), 74);
    EXPECT_EQ (valueOf (*processor, cutoff), kParams[cutoff].min);
    // Learning is switched off before the plain right click, so the click below is handled as a
    // reset rather than as another learn.
    editor->setLearnMode (false);
    EXPECT_FALSE (editor->isLearning());

    slider.mouseDown (mouseAt (slider, 5, 5, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    EXPECT_EQ (valueOf (*processor, cutoff), kParams[cutoff].def);
}

TEST_F (LearnAndUndo, TheLearnLayerFindsEveryControlByItsPlace)
{
    // The centre of each control's place must map back to that control's parameter. The streamed
    // id names the row that fails.
    for (const auto& row : ui::layout::controls())
        EXPECT_EQ (ui::LearnOverlay::parameterAt (row.place.getCentre()), row.parameter) << kParams[row.parameter].id;
    // The chorus buttons share one place that maps to the single chorus parameter. The display is
    // no control, so it gives -1.
    EXPECT_EQ (ui::LearnOverlay::parameterAt (ui::layout::chorusButtons.getCentre()), (int) P::chorus);
    EXPECT_EQ (ui::LearnOverlay::parameterAt (ui::layout::display.getCentre()), -1);
}

TEST_F (LearnAndUndo, KeysUndoAndRedoAGestureAndTheMenuSwitchesAB)
{
    // Clearing the history means the undo below can only revert the right-click reset.
    processor->editHistory.clear();
    const int resonance = P::vcf_res;
    // A direct setValue records no undo step. The one undo below therefore returns to this
    // maximum, the value before the reset.
    setValue (*processor, resonance, kParams[resonance].max); // as automation does: no step
    const float start = valueOf (*processor, resonance);
    // If the maximum equalled the default, the reset would change nothing and the undo and redo
    // checks would prove nothing.
    ASSERT_NE (start, kParams[resonance].def);
    auto& slider = control<ui::ParamSlider> (resonance);
    slider.mouseDown (mouseAt (slider, 5, 5, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    ASSERT_FLOAT_EQ (valueOf (*processor, resonance), kParams[resonance].def);
    const auto command = juce::ModifierKeys::commandModifier;
    // keyPressed returns true when the editor handles the key. Command+Z undoes the reset,
    // restoring the maximum; Command+Shift+Z redoes it.
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', command, 0)));
    EXPECT_FLOAT_EQ (valueOf (*processor, resonance), start);
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', command | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FLOAT_EQ (valueOf (*processor, resonance), kParams[resonance].def);
    // After undoing once more, Command+Y must redo just as Command+Shift+Z did.
    editor->keyPressed (juce::KeyPress ('z', command, 0));
    ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('y', command, 0)));
    EXPECT_FLOAT_EQ (valueOf (*processor, resonance), kParams[resonance].def);
    // A bare 'z' with no modifier is not consumed, so it is left for whatever receives keys after
    // the editor.
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z', 0, 0)));

    // compareCommand toggles between the A and B states. The first call switches to B and shows
    // "COMPARE: B" on the display, and the second switches back.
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
        // Only LED buttons and choice boxes are checked here. These are the controls where a click
        // could switch a value or open a list.
        if (row.kind != ui::layout::ControlKind::led && row.kind != ui::layout::ControlKind::choice)
            continue;
        SCOPED_TRACE (kParams[row.parameter].id);
        const float before = valueOf (*processor, row.parameter);
        juce::Component* target = editor->controlFor (row.parameter);
        // A ChoiceBox receives clicks on its inner combo, so the mouse events go there instead of
        // to the wrapper.
        if (auto* box = dynamic_cast<ui::ChoiceBox*> (target))
            target = &box->combo;
        ASSERT_NE (target, nullptr);
        // Both mouseDown and mouseUp are sent. This shows that neither half of the click toggles a
        // button or pops up a combo's list once Shift is held.
        target->mouseDown (mouseAt (*target, 4, 4, shiftRight));
        target->mouseUp (mouseAt (*target, 4, 4, shiftRight));
        EXPECT_EQ (processor->midiLearn.learningParameter(), row.parameter);
        EXPECT_EQ (valueOf (*processor, row.parameter), before);
        if (auto* box = dynamic_cast<ui::ChoiceBox*> (editor->controlFor (row.parameter)))
            EXPECT_FALSE (box->combo.isPopupActive());
        // Learning is ended after each row, so the next row starts from a state where nothing is
        // armed.
        editor->setLearnMode (false);
    }
}

TEST_F (LearnAndUndo, BadgesLeaveEveryCaptionReadableAndTheBannerTakesNoControlsPlace)
{
    // The controls' captions: a strip along the top of faders, choice boxes and LED buttons (14 px), along the
    // bottom of knobs (13 px), as they paint them.
    using Kind = ui::layout::ControlKind;
    // Knobs carry their caption in the bottom 13 px; every other kind carries it in the top 14 px.
    // For example, a knob placed at y 100 with height 60 has its caption at y 147 to 160.
    const auto caption = [] (Kind kind, juce::Rectangle<int> place)
    { return kind == Kind::knob ? place.withTop (place.getBottom() - 13) : place.withHeight (14); };
    for (const auto& row : ui::layout::controls())
    {
        // The badge is a float rectangle. It must keep clear of the caption, stay within the
        // control's place and be at least 13 px tall.
        const auto badge = ui::LearnOverlay::badgeArea (row.kind, row.place);
        SCOPED_TRACE (kParams[row.parameter].id);
        EXPECT_FALSE (badge.intersects (caption (row.kind, row.place).toFloat()));
        EXPECT_TRUE (row.place.toFloat().contains (badge));
        EXPECT_GE (badge.getHeight(), 13.0f); // room for its text
    }
    // The chorus buttons' shared place is checked as an LED area, so their badge too must miss the
    // caption strip along its top.
    const auto chorusBadge = ui::LearnOverlay::badgeArea (Kind::led, ui::layout::chorusButtons);
    EXPECT_FALSE (chorusBadge.intersects (caption (Kind::led, ui::layout::chorusButtons).toFloat()));

    // The learn banner must overlap no section and no control, so it never hides what is being
    // learnt.
    const auto banner = ui::LearnOverlay::bannerArea();
    for (const auto& section : ui::layout::sections())
        EXPECT_FALSE (banner.intersects (section.bounds.toFloat())) << section.title;
    for (const auto& row : ui::layout::controls())
        EXPECT_FALSE (banner.intersects (row.place.toFloat())) << kParams[row.parameter].id;
}

TEST_F (LearnAndUndo, EscapeEndsLearningAndOtherKeysTravelOn)
{
    // startLearning arms cutoff directly, without going through a mouse gesture.
    editor->startLearning (P::vcf_freq);
    ASSERT_TRUE (editor->isLearning());
    auto& layer = *editor->learnOverlay;
    // A key other than Escape is not consumed by the layer, and learning carries on.
    EXPECT_FALSE (layer.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (editor->isLearning());
    // Escape is consumed and clears the armed parameter to -1 at once. The editor still reports
    // learning until the message loop has run.
    EXPECT_TRUE (layer.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (processor->midiLearn.learningParameter(), -1);
    runMessageLoop (30); // the layer goes once its key handler is over
    EXPECT_FALSE (editor->isLearning());
}

TEST_F (LearnAndUndo, TheEditMenuOpensAtTheDisplay)
{
    // At 125 % the display's layout rectangle is scaled by 1.25 and rounded to whole pixels. It is
    // then mapped to screen coordinates, and the 1 px tolerance absorbs the rounding.
    editor->setScale (125);
    const auto area = editor->editMenuArea();
    // The display's glass at 125 %, to the pixel its rounding allows.
    const auto display = ui::layout::display.toFloat() * 1.25f;
    const auto expected = editor->localAreaToGlobal (display.toNearestInt());
    EXPECT_NEAR (area.getX(), expected.getX(), 1);
    EXPECT_NEAR (area.getY(), expected.getY(), 1);
    EXPECT_NEAR (area.getRight(), expected.getRight(), 1);
    EXPECT_NEAR (area.getBottom(), expected.getBottom(), 1);

    // The menu's window lies against the display, beside or below it, not at the editor's corner (a window of
    // its own: on a bare X server its creation fails a property request harmlessly).
    ignoreXErrors();
    // The desktop's component count is taken before opening. The menu window then shows up as an
    // extra top-level component, taken here as the last one.
    const int before = juce::Desktop::getInstance().getNumComponents();
    editor->showEditMenu();
    runMessageLoop (50);
    ASSERT_GT (juce::Desktop::getInstance().getNumComponents(), before);
    const auto menu = juce::Desktop::getInstance()
                          .getComponent (juce::Desktop::getInstance().getNumComponents() - 1)
                          ->getScreenBounds();
    // Expanding the menu by 2 px allows a small gap between it and the display. The second check
    // keeps the menu from starting more than 2 px left of the display.
    EXPECT_TRUE (menu.expanded (2).intersects (area)) << menu.toString() << " vs " << area.toString();
    EXPECT_GE (menu.getX(), area.getX() - 2);
    // The menu is dismissed and the loop pumped, so its window is gone before the fixture tears
    // the editor down.
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoop (50);
}
