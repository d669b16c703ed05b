// The parameter controls: faders and knobs (drag, fine drag, reset, typed values), choice boxes,
// LED buttons, the chorus buttons' state machine, the star, and the help texts.
#include "HelpTexts.h"
#include "StarButton.h"
#include "UiTestSupport.h"

namespace
{
// Mouse-button modifier sets shared by the mouse events below.
const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

//==============================================================================
TEST (HelpTexts, EveryParameterHasOneAndNothingBeyond)
{
    // Every parameter index has a help text. Indices outside the parameter range, negative ones
    // included, give an empty string.
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_TRUE (ui::helpText (i).isNotEmpty()) << kParams[i].id;
    for (int i : { 90, 91, 1000, -1 })
        EXPECT_TRUE (ui::helpText (i).isEmpty()) << i;

    // A few exact texts are pinned so that wording changes show up here.
    const std::pair<int, const char*> samples[] = {
        { P::master, "Master output volume" },
        { P::d2_fine, "Fine tune of DCO-2 in cents - detune against DCO-1 for a fat sound" },
        { P::lfo_wave, "LFO waveform (RANDOM = sample & hold)" },
        { P::vcf_slope, "24 dB: Juno/JX IR3109 response. 12 dB: softer, more open" },
        { P::chorus, "Chorus: I, II or both (I+II) = Juno. JX + I / II = JX chorus (PG-8X modes 1 / 2)" },
        { P::e2_key, "Higher notes get shorter envelope times (JX key follow)" },
        { P::warmth, "Output stage saturation. Best on basses and single lines; keep low for chords" },
    };
    for (const auto& [index, text] : samples)
        EXPECT_EQ (ui::helpText (index), text) << kParams[index].id;
}

//==============================================================================
struct SliderCase
{
    // Parameter index of the control.
    int index;
    // True for a knob (rotary drag), false for a vertical fader.
    bool rotary;
    // Drag distance in pixels that moves the value across its whole range.
    int pixelsForFullRange;
};

// Two faders at 160 px and two knobs at 220 px for the full range.
const SliderCase kSliderCases[] = {
    { P::vcf_freq, false, 160 }, { P::d1_env, false, 160 }, { P::drift, true, 220 }, { P::master, true, 220 }
};

TEST_F (EditorTest, SlidersAreSetUpAsFadersOrKnobs)
{
    for (const auto& c : kSliderCases)
    {
        // control<T> returns the editor's control for the parameter as that type.
        auto& s = control<ui::ParamSlider> (c.index);
        EXPECT_EQ (s.rotary, c.rotary);
        EXPECT_EQ (s.getSliderStyle(), c.rotary ? juce::Slider::RotaryVerticalDrag : juce::Slider::LinearVertical);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_FALSE (s.getSliderSnapsToMousePosition());
        EXPECT_EQ (s.getMouseDragSensitivity(), c.pixelsForFullRange);
        // Velocity drag is off by default but can be swapped in by a key, with sensitivity 0.12,
        // threshold 1 and offset 0.
        EXPECT_DOUBLE_EQ (s.getVelocitySensitivity(), 0.12);
        EXPECT_EQ (s.getVelocityThreshold(), 1);
        EXPECT_DOUBLE_EQ (s.getVelocityOffset(), 0.0);
        EXPECT_TRUE (s.getVelocityModeIsSwappable());
        EXPECT_FALSE (s.getVelocityBasedMode());
        EXPECT_EQ (s.caption, kParams[c.index].label);
        EXPECT_DOUBLE_EQ (s.getMinimum(), kParams[c.index].min);
        EXPECT_DOUBLE_EQ (s.getMaximum(), kParams[c.index].max);
        // The tooltip joins the parameter's name, its help text and a fixed line of usage hints.
        EXPECT_EQ (s.getTooltip(),
                   juce::String (kParams[c.index].name) + "\n" + ui::helpText (c.index)
                       + "\nDrag (Ctrl/Alt = fine), double-click = type a value, right-click = reset");
        if (c.rotary)
        {
            const auto rotary = s.getRotaryParameters();
            // The knob sweeps from 1.25π to 2.75π, which is 1.5π or 270 degrees. stopAtEnd keeps a
            // drag from wrapping past either end.
            EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
            EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
            EXPECT_TRUE (rotary.stopAtEnd);
        }
    }
}

TEST_F (EditorTest, DragMovesByThePixelsForTheFullRange)
{
    for (const auto& c : kSliderCases)
    {
        // Each case starts at its minimum so an upward drag has room to move.
        setValue (*processor, c.index, kParams[c.index].min);
        auto& s = control<ui::ParamSlider> (c.index);
        GestureRecorder host;
        processor->addListener (&host);

        const juce::Point<float> down (20.0f, 100.0f);
        s.mouseDown (mouseEvent (s, down, down, left));
        // Screen y grows downward, so this drags up by a quarter of the full-range distance. A
        // fader moves 160 / 4 = 40 px and a knob 220 / 4 = 55 px. Either way the value should land
        // at min + 0.25 × span, within 1 % of the span.
        s.mouseDrag (dragTo (s, down, 20.0f, 100.0f - (float) c.pixelsForFullRange / 4.0f));
        s.mouseUp (dragTo (s, down, 20.0f, 100.0f - (float) c.pixelsForFullRange / 4.0f));
        processor->removeListener (&host);

        const float span = kParams[c.index].max - kParams[c.index].min;
        EXPECT_NEAR (valueOf (*processor, c.index), kParams[c.index].min + 0.25f * span, 0.01f * span)
            << kParams[c.index].id;
        // One drag is one host gesture: exactly one begin and one end.
        EXPECT_EQ (host.begins, 1) << kParams[c.index].id;
        EXPECT_EQ (host.ends, 1) << kParams[c.index].id;
    }
}

TEST_F (EditorTest, CtrlOrAltDragIsFine)
{
    // Ctrl and Alt each give the fine mode.
    for (auto modifier : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        setValue (*processor, P::vcf_freq, 0.5f);
        auto& s = control<ui::ParamSlider> (P::vcf_freq);
        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | modifier);
        const juce::Point<float> down (20.0f, 100.0f);
        s.mouseDown (mouseEvent (s, down, down, mods));
        // Four moves of 10 px each reach 40 px above the press point.
        for (int step = 1; step <= 4; ++step)
            s.mouseDrag (dragTo (s, down, 20.0f, 100.0f - 10.0f * (float) step, mods));
        s.mouseUp (dragTo (s, down, 20.0f, 60.0f, mods));

        // 40 px would move a quarter of the range in normal mode.
        const float moved = valueOf (*processor, P::vcf_freq) - 0.5f;
        EXPECT_GT (moved, 0.0f) << modifier;
        // The fine move stays under 0.05, well below the 0.25 a normal drag of the same length
        // would give.
        EXPECT_LT (moved, 0.05f) << modifier;
    }
}

TEST_F (EditorTest, RightClickResetsInOneGestureWithoutDragging)
{
    auto& knob = control<ui::ParamSlider> (P::drift);
    setValue (*processor, P::drift, 0.9f);
    GestureRecorder host;
    processor->addListener (&host);

    // A right press resets at once. The 100 px drag that follows must not move the knob off the
    // default.
    knob.mouseDown (mouseAt (knob, 20, 20, right));
    knob.mouseDrag (dragTo (knob, { 20, 20 }, 20, -80, right));
    knob.mouseUp (dragTo (knob, { 20, 20 }, 20, -80, right));
    processor->removeListener (&host);

    EXPECT_FLOAT_EQ (valueOf (*processor, P::drift), kParams[P::drift].def);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    // The parameter is reported changed exactly once, for the reset itself.
    EXPECT_EQ (std::count (host.changedIndices.begin(), host.changedIndices.end(), (int) P::drift), 1);
}

TEST_F (EditorTest, RightClickAfterAnEarlierDragDoesNotDrag)
{
    auto& knob = control<ui::ParamSlider> (P::drift);
    const juce::Point<float> down (20.0f, 20.0f);
    // A normal left drag first, to show that the slider's leftover drag state does not turn the
    // later right press into a drag.
    knob.mouseDown (mouseEvent (knob, down, down, left));
    knob.mouseDrag (dragTo (knob, down, 20.0f, 0.0f));
    knob.mouseUp (dragTo (knob, down, 20.0f, 0.0f));

    GestureRecorder host;
    processor->addListener (&host);
    const juce::Point<float> second (20.0f, 40.0f);
    knob.mouseDown (mouseEvent (knob, second, second, right));
    knob.mouseDrag (dragTo (knob, second, 20.0f, -60.0f, right));
    knob.mouseUp (dragTo (knob, second, 20.0f, -60.0f, right));
    processor->removeListener (&host);

    EXPECT_FLOAT_EQ (valueOf (*processor, P::drift), kParams[P::drift].def);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
}

TEST_F (EditorTest, AutomationAndPresetChangesDoNotReportHover)
{
    // hoverIndex is cleared first. Changes that come from the processor side must leave it alone;
    // only user edits set it.
    editor->hoverIndex = -1;
    setValue (*processor, P::vcf_res, 0.3f);
    setValue (*processor, P::drift, 0.7f);
    EXPECT_EQ (editor->hoverIndex, -1);
}

TEST_F (EditorTest, DoubleClickOpensTheValueEditorAtWindowScale)
{
    // 150 % makes the 40 × 60 knob 60 × 90 on the window.
    editor->setScale (150);
    setValue (*processor, P::drift, 0.25f);
    auto& knob = control<ui::ParamSlider> (P::drift);
    knob.mouseDoubleClick (mouseAt (knob, 20, 20));

    ASSERT_NE (knob.valueEditor, nullptr);
    auto& field = *knob.valueEditor;
    // The field belongs to the editor, not the knob, so it can be wider than the knob (86 against
    // 60).
    EXPECT_EQ (field.getParentComponent(), editor.get());
    // The knob (418, 552, 40, 60) is at (627, 828, 60, 90) on the window.
    EXPECT_EQ (field.getBounds(), juce::Rectangle<int> (627 + (60 - 86) / 2, 828 + (90 - 22) / 2, 86, 22));
    EXPECT_EQ (field.getText(), juce::String (formatParamValue (P::drift, 0.25f)));
    // The whole text is selected, so typing replaces the old value.
    EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, field.getText().length()));
    EXPECT_EQ (field.getJustificationType(), juce::Justification::centred);

    GestureRecorder host;
    processor->addListener (&host);
    const int children = editor->getNumChildComponents();
    // For drift, a typed 60 must give 0.6, inside a single gesture.
    field.setText ("60", false);
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The field is removed after a deferred step, so the message loop has to run before the
    // pointer is null and the editor has one child fewer.
    runMessageLoop (30);
    processor->removeListener (&host);
    EXPECT_NEAR (valueOf (*processor, P::drift), 0.6f, 1e-6f);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_EQ (knob.valueEditor, nullptr);
    EXPECT_EQ (editor->getNumChildComponents(), children - 1);
}

TEST_F (EditorTest, EscapeLeavesTheValueAndFocusLossCommits)
{
    setValue (*processor, P::vcf_res, 0.5f);
    auto& fader = control<ui::ParamSlider> (P::vcf_res);

    fader.mouseDoubleClick (mouseAt (fader, 20, 100));
    ASSERT_NE (fader.valueEditor, nullptr);
    fader.valueEditor->setText ("10", false);
    // Escape throws away the typed "10" and keeps 0.5.
    fader.valueEditor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    runMessageLoop (30);
    EXPECT_EQ (fader.valueEditor, nullptr);
    EXPECT_FLOAT_EQ (valueOf (*processor, P::vcf_res), 0.5f);

    fader.mouseDoubleClick (mouseAt (fader, 20, 100));
    ASSERT_NE (fader.valueEditor, nullptr);
    fader.valueEditor->setText ("20", false);
    // Losing focus commits the typed "20", which gives 0.2 for this parameter.
    fader.valueEditor->onFocusLost(); // clicking elsewhere
    runMessageLoop (30);
    EXPECT_EQ (fader.valueEditor, nullptr);
    EXPECT_NEAR (valueOf (*processor, P::vcf_res), 0.2f, 1e-6f);
}

TEST_F (EditorTest, ValueEditorGoesAwayWithTheEditor)
{
    auto& fader = control<ui::ParamSlider> (P::vcf_res);
    fader.mouseDoubleClick (mouseAt (fader, 20, 100));
    fader.valueEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    editor.reset(); // the deferred removal must not touch the deleted slider
    runMessageLoop (30);
    // The test passes as long as nothing crashed while the deferred removal ran.
    SUCCEED();
}

//==============================================================================
TEST_F (EditorTest, ChoiceBoxListsTheChoicesAndEditsTheParameter)
{
    auto& box = control<ui::ChoiceBox> (P::lfo_wave);
    EXPECT_EQ (box.caption, "WAVE");
    // Six items. Item IDs start at 1 because a JUCE combo box uses ID 0 for "nothing selected".
    ASSERT_EQ (box.combo.getNumItems(), 6);
    EXPECT_EQ (box.combo.getItemText (0), "TRI");
    EXPECT_EQ (box.combo.getItemText (5), "RANDOM");
    EXPECT_EQ (box.combo.getItemId (0), 1);
    // The combo sits 14 units down inside the ChoiceBox, under its caption.
    EXPECT_EQ (box.combo.getBounds(), juce::Rectangle<int> (0, 14, 78, 20));
    EXPECT_EQ (box.combo.getTooltip(),
               juce::String ("LFO Waveform\n") + ui::helpText (P::lfo_wave) + "\nClick to choose, mouse wheel to step");

    GestureRecorder host;
    processor->addListener (&host);
    editor->hoverIndex = -1;
    // A synchronous notification applies the choice before the checks. A user choice opens a
    // gesture and sets hoverIndex to this parameter.
    box.combo.setSelectedItemIndex (3, juce::sendNotificationSync);
    processor->removeListener (&host);
    EXPECT_FLOAT_EQ (valueOf (*processor, P::lfo_wave), 3.0f);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (editor->hoverIndex, P::lfo_wave);

    // A host change shows in the box.
    setValue (*processor, P::lfo_wave, 5.0f);
    // Going the other way, a processor value of 5 selects item index 5.
    EXPECT_EQ (box.combo.getSelectedItemIndex(), 5);
}

TEST_F (EditorTest, MouseWheelStepsTheChoice)
{
    auto& box = control<ui::ChoiceBox> (P::vca_mode);
    setValue (*processor, P::vca_mode, 0.0f);
    // The fields are deltaX, deltaY, reversed, smooth and inertial. A negative deltaY is a notch
    // down, which steps 0 to 1.
    juce::MouseWheelDetails notch { 0.0f, -0.25f, false, false, false };
    box.combo.mouseWheelMove (mouseAt (box.combo, 10, 10, {}), notch);
    // The step is checked only after the message loop runs.
    runMessageLoop (20);
    EXPECT_FLOAT_EQ (valueOf (*processor, P::vca_mode), 1.0f);

    // Up steps back (on a box that has not been wheeled yet).
    auto& slope = control<ui::ChoiceBox> (P::vcf_slope);
    setValue (*processor, P::vcf_slope, 1.0f);
    // A positive deltaY is a notch up, which steps 1 back to 0.
    notch.deltaY = 0.25f;
    slope.combo.mouseWheelMove (mouseAt (slope.combo, 10, 10, {}), notch);
    runMessageLoop (20);
    EXPECT_FLOAT_EQ (valueOf (*processor, P::vcf_slope), 0.0f);
}

//==============================================================================
TEST_F (EditorTest, LedButtonTogglesItsSwitch)
{
    auto& led = control<ui::LedButton> (P::lfo_sync);
    setValue (*processor, P::lfo_sync, 0.0f);
    EXPECT_EQ (led.getName(), "SYNC");
    EXPECT_TRUE (led.getClickingTogglesState());
    EXPECT_EQ (led.getTooltip(), juce::String ("LFO Tempo Sync\n") + ui::helpText (P::lfo_sync));

    // triggerClick posts its click, so the toggle happens only once the message loop runs.
    led.triggerClick();
    runMessageLoop (30);
    EXPECT_FLOAT_EQ (valueOf (*processor, P::lfo_sync), 1.0f);
    setValue (*processor, P::lfo_sync, 0.0f);
    // Setting the value from the processor side turns the LED off again.
    EXPECT_FALSE (led.getToggleState());

    // A dimmed switch ignores clicks.
    setValue (*processor, P::arp_on, 0.0f);
    setValue (*processor, P::arp_hold, 0.0f);
    editor->updateControlStates();
    control<ui::LedButton> (P::arp_hold).triggerClick();
    runMessageLoop (30);
    EXPECT_FLOAT_EQ (valueOf (*processor, P::arp_hold), 0.0f);
}

//==============================================================================
struct ChorusStep
{
    const char* press; // "I", "II" or "JX"
    int expected;      // 0 OFF, 1 I, 2 II, 3 I+II, 4 JX I, 5 JX II
};

// The strip is 90 px wide with three 30 px buttons. x = 5, 35 and 70 fall on I, II and JX.
float buttonX (const char* press)
{
    return juce::String (press) == "I" ? 5.0f : (juce::String (press) == "II" ? 35.0f : 70.0f);
}

TEST_F (EditorTest, ChorusButtonsStepThroughTheModes)
{
    auto& chorus = *editor->chorusButtons;
    ASSERT_EQ (chorus.getWidth(), 90);

    const std::pair<int, std::vector<ChorusStep>> sequences[] = {
        { 0, { { "I", 1 }, { "II", 3 }, { "I", 2 }, { "JX", 5 }, { "II", 0 }, { "JX", 4 } } },
        { 4, { { "I", 0 } } },
        { 4, { { "II", 5 } } },
        { 4, { { "JX", 1 } } },
        { 5, { { "JX", 2 } } },
        { 3, { { "JX", 4 } } },
        { 1, { { "JX", 4 } } },
        { 5, { { "I", 4 } } },
    };
    for (const auto& [start, steps] : sequences)
    {
        setValue (*processor, P::chorus, (float) start);
        for (const auto& step : steps)
        {
            GestureRecorder host;
            processor->addListener (&host);
            editor->hoverIndex = -1;
            // A press alone completes the change: one begin, one end, and the hover index set to
            // the chorus parameter.
            chorus.mouseDown (mouseAt (chorus, buttonX (step.press), 30));
            processor->removeListener (&host);
            EXPECT_EQ ((int) valueOf (*processor, P::chorus), step.expected)
                << "from " << start << " press " << step.press;
            EXPECT_EQ (host.begins, 1);
            EXPECT_EQ (host.ends, 1);
            EXPECT_EQ (editor->hoverIndex, P::chorus);
        }
    }
    EXPECT_EQ (chorus.getTooltip(),
               "Juno chorus: I, II, or both for I+II. JX switches to the JX chorus (PG-8X style), then I or II");
}

TEST_F (EditorTest, ChorusButtonsFollowAutomationOnTheirTimer)
{
    auto& chorus = *editor->chorusButtons;
    // The shown mode follows the processor value only when the timer callback runs. The first call
    // syncs the starting state.
    chorus.timerCallback();
    setValue (*processor, P::chorus, 5.0f);
    chorus.timerCallback();
    EXPECT_EQ (chorus.shownMode, 5);
    setValue (*processor, P::chorus, 0.0f);
    chorus.timerCallback();
    EXPECT_EQ (chorus.shownMode, 0);
}

TEST_F (EditorTest, ChorusButtonFromTheClickPosition)
{
    auto& chorus = *editor->chorusButtons;
    // Thirds of the width; left of the first button counts as I, the rest of the width as JX.
    const std::pair<float, int> cases[] = { { -5.0f, 1 }, { 29.0f, 1 }, { 30.0f, 2 },
                                            { 59.0f, 2 }, { 60.0f, 4 }, { 95.0f, 4 } };
    for (const auto& [x, expected] : cases)
    {
        setValue (*processor, P::chorus, 0.0f);
        chorus.mouseDown (mouseAt (chorus, x, 30));
        EXPECT_EQ ((int) valueOf (*processor, P::chorus), expected) << x;
    }
}

TEST_F (EditorTest, ChorusLedsShowTheJunoPattern)
{
    auto& chorus = *editor->chorusButtons;
    // LED centres of the three buttons (w3 = 30): x = 15, 45, 75 at y = 19.
    const auto lit = [&] (int mode)
    {
        setValue (*processor, P::chorus, (float) mode);
        const auto image = chorus.createComponentSnapshot (chorus.getLocalBounds(), true, 1.0f);
        std::vector<bool> leds;
        for (int x : { 15, 45, 75 })
            leds.push_back (image.getPixelAt (x, 19).getRed() > 200);
        return leds;
    };
    EXPECT_EQ (lit (0), (std::vector<bool> { false, false, false }));
    EXPECT_EQ (lit (3), (std::vector<bool> { true, true, false }));
    EXPECT_EQ (lit (4), (std::vector<bool> { true, false, true }));
    EXPECT_EQ (lit (5), (std::vector<bool> { false, true, true }));
}

//==============================================================================
TEST (StarButton, DrawsFilledOrOutlined)
{
    // Draws a star filling a transparent 40 × 40 software image.
    const auto draw = [] (bool filled)
    {
        juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        ui::drawStar (g, { 0.0f, 0.0f, 40.0f, 40.0f }, filled, juce::Colours::red);
        return image;
    };
    const auto filled = draw (true);
    const auto outlined = draw (false);
    // Centre: filled only. First point straight up: the tip reaches the top edge.
    EXPECT_EQ (filled.getPixelAt (20, 20).getARGB(), 0xffff0000);
    EXPECT_EQ (outlined.getPixelAt (20, 20).getAlpha(), 0);
    EXPECT_GT (filled.getPixelAt (20, 3).getAlpha(), 0);
    // The top-left corner is outside every point of the star.
    EXPECT_EQ (filled.getPixelAt (2, 2).getAlpha(), 0);
    // Inner radius 0.21 of the width: the notch between the two upper points is near the centre.
    EXPECT_EQ (filled.getPixelAt (20, 20 - 6).getARGB(), 0xffff0000);
}

TEST_F (EditorTest, StarLitStateShowsInTheButton)
{
    auto& star = editor->favButton;
    const auto centre = [&]
    { return star.createComponentSnapshot (star.getLocalBounds(), true, 1.0f).getPixelAt (16, 15); };
    star.lit = false;
    const auto off = centre();
    star.lit = true;
    const auto on = centre();
    // Lit, the star is filled in opaque 0xffffd166. Unlit, it is not.
    EXPECT_EQ (on.getARGB(), 0xffffd166);
    EXPECT_NE (off.getARGB(), 0xffffd166);
}
} // namespace
