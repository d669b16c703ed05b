// The editor's state keeping: control dimming, host changes within a timer tick, preset stepping,
// the display's texts, the favourite star, overlays and the debounced scale save.
#include "AudioOutputReport.h"
#include "UiTestSupport.h"
#include "AboutPanel.h"
#include "OptionsPanel.h"
#include "PanelTestSupport.h"
#include "PresetBrowser.h"
#include "SaveDialog.h"
#include "UserSettings.h"

namespace
{
//==============================================================================
struct DimCase
{
    // Case label, printed with the parameter id when an expectation fails.
    const char* name;
    // Pairs of parameter index and value; each case starts from setDefaults, so only these values
    // differ from the defaults and no case leaks into the next.
    std::vector<std::pair<int, float>> set;      // applied over the defaults
    // Expected isEnabled per control; a control expected unavailable must also be drawn at alpha
    // 0.38, and one expected available at alpha 1.
    std::vector<std::pair<int, bool>> available; // expected availability
};

// The values follow the case names; the pulse rows pin the threshold between 0.0005 (not heard)
// and 0.01 (heard), and show that a silent DCO-1 pulse still counts when the cross-mod selector is
// at 1 ("sync 1").
const DimCase kDimCases[] = {
    { "LFO free", { { P::lfo_sync, 0 } }, { { P::lfo_rate, true }, { P::lfo_div, false } } },
    { "LFO synced", { { P::lfo_sync, 1 } }, { { P::lfo_rate, false }, { P::lfo_div, true } } },
    { "cross mod off", { { P::xmod, 0 } }, { { P::xmod_depth, false } } },
    { "sync 1", { { P::xmod, 1 } }, { { P::xmod_depth, false } } },
    { "sync 2", { { P::xmod, 2 } }, { { P::xmod_depth, false } } },
    { "x-mod", { { P::xmod, 3 } }, { { P::xmod_depth, true } } },
    { "ring", { { P::xmod, 4 } }, { { P::xmod_depth, true } } },

    // The pulse-wave rule.
    { "saw only",
      { { P::mix_d1, 1 }, { P::d1_wave, 0 } },
      { { P::pw, false }, { P::pwm, false }, { P::pwm_src, false } } },
    { "DCO-1 pulse",
      { { P::mix_d1, 1 }, { P::d1_wave, 1 } },
      { { P::pw, true }, { P::pwm, true }, { P::pwm_src, true } } },
    { "DCO-1 saw+pulse", { { P::mix_d1, 0.5f }, { P::d1_wave, 3 } }, { { P::pw, true } } },
    { "DCO-1 square is fixed", { { P::mix_d1, 1 }, { P::d1_wave, 2 } }, { { P::pw, false } } },
    { "silent DCO-1 pulse", { { P::mix_d1, 0 }, { P::d1_wave, 1 } }, { { P::pw, false }, { P::pwm_src, false } } },
    { "silent DCO-1 pulse synced",
      { { P::mix_d1, 0 }, { P::d1_wave, 1 }, { P::xmod, 1 } },
      { { P::pw, true }, { P::pwm, true }, { P::pwm_src, true } } },
    { "silent DCO-1 saw synced", { { P::mix_d1, 0 }, { P::d1_wave, 0 }, { P::xmod, 1 } }, { { P::pw, false } } },
    { "DCO-2 saw heard",
      { { P::mix_d1, 0 }, { P::mix_d2, 1 }, { P::d2_wave, 0 } },
      { { P::pw, false }, { P::pwm, false }, { P::pwm_src, false } } },
    { "DCO-2 pulse heard", { { P::mix_d1, 0 }, { P::mix_d2, 1 }, { P::d2_wave, 1 } }, { { P::pw, true } } },
    { "DCO-2 saw+pulse heard", { { P::mix_d1, 0 }, { P::mix_d2, 0.01f }, { P::d2_wave, 3 } }, { { P::pw, true } } },
    { "DCO-2 pulse below threshold",
      { { P::mix_d1, 0 }, { P::mix_d2, 0.0005f }, { P::d2_wave, 1 } },
      { { P::pw, false } } },
    { "DCO-1 pulse below threshold", { { P::mix_d1, 0.0005f }, { P::d1_wave, 1 } }, { { P::pw, false } } },
    { "pulse sub",
      { { P::mix_d1, 0 }, { P::sub_type, 2 }, { P::mix_sub, 0.5f } },
      { { P::pw, true }, { P::pwm_src, true } } },
    { "pulse sub silent", { { P::mix_d1, 0 }, { P::sub_type, 2 }, { P::mix_sub, 0 } }, { { P::pw, false } } },
    { "square sub", { { P::mix_d1, 0 }, { P::sub_type, 0 }, { P::mix_sub, 0.5f } }, { { P::pw, false } } },

    { "no pitch envelope", { { P::d1_env, 0 }, { P::d2_env, 0 } }, { { P::dco_env_src, false } } },
    { "DCO-1 negative pitch envelope", { { P::d1_env, -0.5f } }, { { P::dco_env_src, true } } },
    { "DCO-2 pitch envelope", { { P::d2_env, 0.01f } }, { { P::dco_env_src, true } } },
    { "sub silent", { { P::mix_sub, 0 } }, { { P::sub_type, false } } },
    { "sub heard", { { P::mix_sub, 0.2f } }, { { P::sub_type, true } } },
    { "no mixer envelope", { { P::mix_env, 0 } }, { { P::mix_env_src, false } } },
    { "negative mixer envelope", { { P::mix_env, -0.2f } }, { { P::mix_env_src, true } } },
    { "no filter envelope", { { P::vcf_env, 0 } }, { { P::vcf_env_src, false } } },
    { "inverted filter envelope", { { P::vcf_env, -1 } }, { { P::vcf_env_src, true } } },
    { "single voice", { { P::unison, 1 } }, { { P::uni_detune, false }, { P::uni_spread, false } } },
    { "unison of two", { { P::unison, 2 } }, { { P::uni_detune, true }, { P::uni_spread, true } } },
    { "poly", { { P::keymode, 0 } }, { { P::poly, true } } },
    { "mono", { { P::keymode, 1 } }, { { P::poly, false } } },
    { "legato", { { P::keymode, 2 } }, { { P::poly, false } } },
    { "arpeggio off",
      { { P::arp_on, 0 } },
      { { P::arp_mode, false },
        { P::arp_rate, false },
        { P::arp_range, false },
        { P::arp_gate, false },
        { P::arp_hold, false },
        { P::arp_on, true } } },
    { "arpeggio on",
      { { P::arp_on, 1 } },
      { { P::arp_mode, true },
        { P::arp_rate, true },
        { P::arp_range, true },
        { P::arp_gate, true },
        { P::arp_hold, true } } },
    { "delay off",
      { { P::dly_on, 0 } },
      { { P::dly_time, false },
        { P::dly_fb, false },
        { P::dly_mix, false },
        { P::dly_tone, false },
        { P::dly_ping, false },
        { P::dly_on, true } } },
    { "delay on",
      { { P::dly_on, 1 } },
      { { P::dly_time, true },
        { P::dly_fb, true },
        { P::dly_mix, true },
        { P::dly_tone, true },
        { P::dly_ping, true } } },
    { "reverb off",
      { { P::rev_on, 0 } },
      { { P::rev_size, false }, { P::rev_damp, false }, { P::rev_mix, false }, { P::rev_on, true } } },
    { "reverb on", { { P::rev_on, 1 } }, { { P::rev_size, true }, { P::rev_damp, true }, { P::rev_mix, true } } },
    { "chorus off", { { P::chorus, 0 } }, { { P::chorus_depth, false } } },
    { "chorus JX II", { { P::chorus, 5 } }, { { P::chorus_depth, true } } },
    { "always available",
      { { P::arp_on, 0 }, { P::dly_on, 0 } },
      { { P::vcf_freq, true }, { P::master, true }, { P::keymode, true } } },
};

// Runs the whole table in one test, calling updateControlStates directly instead of waiting for a
// timer tick.
TEST_F (EditorTest, ControlsWithoutEffectAreDimmed)
{
    for (const auto& c : kDimCases)
    {
        // Resets every parameter so a case's expectations depend only on its own set list.
        setDefaults();
        for (const auto& [index, value] : c.set)
            setValue (*processor, index, value);
        editor->updateControlStates();

        for (const auto& [index, available] : c.available)
        {
            auto* control = editor->controlFor (index);
            // A table entry naming a parameter with no control stops the test here instead of
            // dereferencing null below.
            ASSERT_NE (control, nullptr) << kParams[index].id;
            EXPECT_EQ (control->isEnabled(), available) << c.name << ": " << kParams[index].id;
            // The tolerance is one 8-bit alpha step: 0.38 × 255 = 96.9, so an alpha stored as the
            // byte 97 reads back as 0.3804 and still passes.
            EXPECT_NEAR (control->getAlpha(), available ? 1.0f : 0.38f, 1.0f / 255.0f)
                << c.name << ": " << kParams[index].id;
        }
    }
}

// Automation reaches the editor only through its timer, so one tick after the change must be
// enough to dim and undim controls.
TEST_F (EditorTest, HostChangeShowsWithinOneTimerTick)
{
    setDefaults();
    // First tick records the defaults in lastValues, so the later change is seen as a change.
    editor->timerCallback();
    ASSERT_TRUE (editor->controlFor (P::lfo_rate)->isEnabled());

    // Written to the processor, not through the editor, so nothing on the editor side has seen it
    // before the tick.
    setValue (*processor, P::lfo_sync, 1.0f); // as a host's automation would
    editor->timerCallback();
    EXPECT_FALSE (editor->controlFor (P::lfo_rate)->isEnabled());
    EXPECT_NEAR (editor->controlFor (P::lfo_rate)->getAlpha(), 0.38f, 1.0f / 255.0f);
    EXPECT_TRUE (editor->controlFor (P::lfo_div)->isEnabled());
    // lastValues holds the value the editor last applied for each parameter index.
    EXPECT_FLOAT_EQ (editor->lastValues[P::lfo_sync], 1.0f);
}

TEST_F (EditorTest, NewPresetSerialRefreshesThePresetState)
{
    // find returns -1 for an unknown bank and name pair, hence the ASSERT_GE guard.
    const int other = processor->library.find ("Velmor Factory", "Dance Bass");
    ASSERT_GE (other, 0);
    // A hover is set first so the test can show that a preset change clears it.
    editor->paramHovered (P::drift);
    processor->loadPreset (other); // by a host's state restore, say
    // loadPreset advances presetSerial while the editor's lastSerial keeps the old value until its
    // next tick.
    ASSERT_NE (editor->lastSerial, processor->presetSerial.load());
    editor->timerCallback();
    EXPECT_EQ (editor->lastSerial, processor->presetSerial.load());
    // The refresh drops the hover read-out, giving -1.
    EXPECT_EQ (editor->hoverIndex, -1);
}

//==============================================================================
// Four user presets in a bank of their own.
class SteppingTest : public EditorTest
{
protected:
    // Captures the current values and saves them four times as A1 to A4 in "Test Bank", category
    // "Pad", so all four presets sound the same and differ only by name.
    void SetUp() override
    {
        EditorTest::SetUp();
        float values[kNumParams];
        processor->captureValues (values);
        for (const char* name : { "A1", "A2", "A3", "A4" })
            processor->library.savePreset ("Test Bank", name, "Pad", values);
        for (const char* name : { "A1", "A2", "A3", "A4" })
            presets.push_back (processor->library.find ("Test Bank", name));
        // Every name must be found; an index of -1 would make the stepping expectations
        // meaningless.
        ASSERT_EQ (std::count (presets.begin(), presets.end(), -1), 0);
        // Points the browser at the new bank, which stepPreset and browserList then walk.
        editor->browserBank = "Test Bank";
    }

    // Library indices of A1 to A4 in that order; the tests expect the browser list to come out in
    // the same order.
    std::vector<int> presets;
};

TEST_F (SteppingTest, WrapsAtBothEnds)
{
    processor->loadPreset (presets[0]);
    // Stepping back from the first entry wraps to the last; stepPreset also updates lastSerial at
    // once, so the next tick sees no foreign preset change.
    editor->stepPreset (-1);
    EXPECT_EQ (processor->currentPreset, presets[3]);
    EXPECT_EQ (processor->presetName, "A4");
    EXPECT_EQ (editor->lastSerial, processor->presetSerial.load());
    editor->stepPreset (1);
    EXPECT_EQ (processor->currentPreset, presets[0]);
    editor->stepPreset (1);
    EXPECT_EQ (processor->currentPreset, presets[1]);
    // Counter is the 1-based position, zero-padded to three digits, a slash and the list size: the
    // second of four gives "002/4".
    EXPECT_EQ (editor->displayCounter(), "002/4");
}

TEST_F (SteppingTest, PresetBarButtonsStep)
{
    processor->loadPreset (presets[3]);
    editor->nextButton.onClick();
    EXPECT_EQ (processor->currentPreset, presets[0]);
    editor->prevButton.onClick();
    EXPECT_EQ (processor->currentPreset, presets[3]);
}

TEST_F (SteppingTest, CurrentPresetNotListedStepsToTheFirst)
{
    processor->loadPreset (presets[1]);
    // The search narrows the list to A3 alone, so the current A2 is not listed and the counter is
    // empty.
    editor->browserSearch = "A3";
    EXPECT_EQ (editor->displayCounter(), "");
    // With the current preset unlisted, stepping goes to the first listed entry; in a list of one,
    // stepping back from A3 stays on A3, shown as "001/1".
    editor->stepPreset (1);
    EXPECT_EQ (processor->currentPreset, presets[2]);
    editor->stepPreset (-1);
    EXPECT_EQ (processor->currentPreset, presets[2]);
    EXPECT_EQ (editor->displayCounter(), "001/1");
}

TEST_F (SteppingTest, EmptyListFallsBackToTheCurrentPresetsBank)
{
    processor->loadPreset (presets[3]);
    // An unknown bank yields an empty list, so stepping uses the bank of the current preset, set
    // by loadPreset to "Test Bank"; A4 plus one wraps to A1.
    editor->browserBank = "Gone Bank";
    editor->stepPreset (1);
    EXPECT_EQ (processor->currentPreset, presets[0]);
    EXPECT_EQ (editor->displayCounter(), "001/4");
}

TEST_F (SteppingTest, NothingToStepThroughChangesNothing)
{
    processor->loadPreset (presets[2]);
    editor->browserBank = "Gone Bank";
    // With both banks unknown there is nothing to step through; the unchanged serial proves no
    // preset was loaded.
    processor->presetBank = "Also Gone";
    const int serial = processor->presetSerial.load();
    editor->stepPreset (1);
    editor->stepPreset (-1);
    EXPECT_EQ (processor->currentPreset, presets[2]);
    EXPECT_EQ (processor->presetSerial.load(), serial);
}

TEST_F (SteppingTest, CategoryAllMeansNoFilter)
{
    processor->loadPreset (presets[0]);
    // "All" and "Pad" both list the four presets, so "All" acts as no category filter here.
    editor->browserCategory = "All";
    EXPECT_EQ (editor->browserList(), presets);
    editor->browserCategory = "Pad";
    EXPECT_EQ (editor->browserList(), presets);
    editor->browserCategory = "Bass"; // nothing: the current preset's bank instead
    // The fallback list is the current bank with empty search and category, as filter returns it.
    EXPECT_EQ (editor->browserList(), processor->library.filter ("Test Bank", "", ""));
}

//==============================================================================
TEST_F (EditorTest, HoverReadOutHoldsUntilTheMouseLeavesAndMessagesAreTimed)
{
    // The read-out is the parameter's upper-case label, two spaces, and formatParamValue of the
    // current value.
    setValue (*processor, P::drift, 0.5f);
    editor->paramHovered (P::drift);
    EXPECT_EQ (editor->displayStatus(), "ANALOG DRIFT  " + juce::String (formatParamValue (P::drift, 0.5f)));

    // No time limit: it goes when the timer finds the mouse away from the control (here it never was on it).
    editor->timerCallback();
    // The pointer was never over the drift control, so the first tick clears the read-out and sets
    // hoverIndex to -1.
    EXPECT_EQ (editor->displayStatus(), "");
    EXPECT_EQ (editor->hoverIndex, -1);

    // A result message takes precedence for 3.5 s, then the hover read-out shows again.
    editor->paramHovered (P::drift);
    editor->message = "NO JX-8P / SUPER JX TONES FOUND";
    // messageTime uses the same millisecond counter that displayStatus compares against.
    editor->messageTime = juce::Time::getMillisecondCounter();
    EXPECT_EQ (editor->displayStatus(), "NO JX-8P / SUPER JX TONES FOUND");
    // Moving the stamp 3600 ms into the past puts it beyond the 3.5 s window, so the hover
    // read-out shows again.
    editor->messageTime -= 3600;
    EXPECT_TRUE (editor->displayStatus().startsWith ("ANALOG DRIFT  "));

    // A new hover report clears the message.
    editor->messageTime = juce::Time::getMillisecondCounter();
    // The message is still inside its window, yet a new hover report empties it.
    editor->paramHovered (P::vcf_freq);
    EXPECT_TRUE (editor->message.isEmpty());
    EXPECT_TRUE (editor->displayStatus().startsWith ("VCF CUTOFF  "));
}

TEST_F (EditorTest, HoverReadOutStaysWhileTheMouseRestsAndGoesWhenLeftOrCovered)
{
    // On a real window, with the pointer moved as a player's hand moves it.
    ignoreXErrors();
    // A real desktop window is needed so isMouseOver follows the moved pointer.
    editor->addToDesktop (0);
    editor->setTopLeftPosition ({ 0, 0 });
    runMessageLoop (50);
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    auto& reverbSize = control<ui::ParamSlider> (P::rev_size);
    // Moves the pointer to the control's centre and pumps the message loop up to 20 times 20 ms
    // until the control reports the mouse over it.
    const auto restOn = [&] (juce::Component& c)
    {
        mouse.setScreenPosition (c.getScreenBounds().getCentre().toFloat());
        for (int i = 0; i < 20 && ! c.isMouseOver (true); ++i)
            runMessageLoop (20);
    };

    // Reverb size is dimmed while reverb is off, as the dimming table shows, so reverb is switched
    // on and applied with one tick first.
    setValue (*processor, P::rev_on, 1.0f);
    editor->timerCallback();
    restOn (reverbSize);
    ASSERT_TRUE (reverbSize.isMouseOver (true));
    EXPECT_EQ (editor->hoverIndex, P::rev_size);
    // 200 ticks with the pointer resting on the slider; the read-out stays because it has no time
    // limit.
    for (int tick = 0; tick < 200; ++tick) // far longer than the old 2.2 s of ticks
        editor->timerCallback();
    EXPECT_TRUE (editor->displayStatus().startsWith ("REVERB SIZE  ")) << editor->displayStatus();

    // An overlay over it takes the read-out away at once, and it does not come back when the overlay closes.
    editor->saveButton.triggerClick();
    runMessageLoop (30);
    // The open overlay covers the slider and the read-out goes at once.
    EXPECT_EQ (editor->displayStatus(), "");
    editor->closeOverlay();
    // The pointer has not moved, yet closing the overlay and ticking does not bring the read-out
    // back.
    editor->timerCallback();
    EXPECT_EQ (editor->displayStatus(), "");

    // Resting on it again shows it; leaving for a place without a control takes it away at the next tick.
    mouse.setScreenPosition (editor->getScreenBounds().getTopLeft().toFloat() + juce::Point<float> (2.0f, 2.0f));
    runMessageLoop (30);
    restOn (reverbSize);
    EXPECT_TRUE (editor->displayStatus().startsWith ("REVERB SIZE  "));
    mouse.setScreenPosition (editor->getScreenBounds().getTopLeft().toFloat() + juce::Point<float> (2.0f, 2.0f));
    // Waits until the slider no longer sees the pointer, then one tick must clear the read-out.
    for (int i = 0; i < 20 && reverbSize.isMouseOver (true); ++i)
        runMessageLoop (20);
    editor->timerCallback();
    EXPECT_EQ (editor->displayStatus(), "");
    // Takes the window off the desktop so the fixture's teardown finds the editor as it was.
    editor->removeFromDesktop();
}

// Each control kind reports its own parameter from mouseEnter, here driven by synthetic events
// without a window.
TEST_F (EditorTest, ControlsReportTheHoveredParameter)
{
    auto& slider = control<ui::ParamSlider> (P::vcf_res);
    slider.mouseEnter (mouseAt (slider, 5, 5, {}));
    EXPECT_EQ (editor->hoverIndex, P::vcf_res);

    auto& box = control<ui::ChoiceBox> (P::lfo_wave);
    box.mouseEnter (mouseAt (box, 5, 5, {}));
    EXPECT_EQ (editor->hoverIndex, P::lfo_wave);

    auto& led = control<ui::LedButton> (P::rev_on);
    led.mouseEnter (mouseAt (led, 5, 5, {}));
    EXPECT_EQ (editor->hoverIndex, P::rev_on);

    // The chorus button group reports as the single chorus parameter.
    editor->chorusButtons->mouseEnter (mouseAt (*editor->chorusButtons, 5, 5, {}));
    EXPECT_EQ (editor->hoverIndex, P::chorus);
}

TEST_F (EditorTest, FavouriteStarFollowsTheCurrentPreset)
{
    // The fixture starts with a current preset that is not a favourite.
    const int current = processor->currentPreset;
    ASSERT_GE (current, 0);
    ASSERT_FALSE (editor->favButton.lit);

    // Each click toggles the favourite flag of the current library entry, and the star's lit state
    // follows.
    editor->favButton.onClick();
    EXPECT_TRUE (processor->library.isFavourite (processor->library[current]));
    EXPECT_TRUE (editor->favButton.lit);
    editor->favButton.onClick();
    EXPECT_FALSE (processor->library.isFavourite (processor->library[current]));
    EXPECT_FALSE (editor->favButton.lit);

    // No current preset: nothing to toggle, the star stays off.
    processor->currentPreset = -1;
    editor->favButton.onClick();
    EXPECT_FALSE (editor->favButton.lit);
    EXPECT_TRUE (processor->library.favouriteKeys().isEmpty());
}

//==============================================================================
juce::String overlayTitle (VelmorEditor& editor)
{
    auto* overlay = editor.overlay.get();
    if (dynamic_cast<ui::PresetBrowser*> (overlay) != nullptr)
        return "PRESET BROWSER";
    if (dynamic_cast<ui::SaveDialog*> (overlay) != nullptr)
        return "SAVE PRESET";
    if (dynamic_cast<ui::OptionsPanel*> (overlay) != nullptr)
        return "OPTIONS";
    if (dynamic_cast<ui::AboutPanel*> (overlay) != nullptr)
        return "ABOUT";
    return "<none>";
}

TEST_F (EditorTest, PresetBarOpensAndTogglesOverlays)
{
    // Opens the browser as a child of content, not of the editor, at fixed bounds in content
    // units.
    editor->browseButton.onClick();
    ASSERT_NE (editor->overlay, nullptr);
    EXPECT_EQ (overlayTitle (*editor), "PRESET BROWSER");
    EXPECT_EQ (editor->overlay->getBounds(), juce::Rectangle<int> (18, 63, 1324, 577));
    EXPECT_EQ (editor->overlay->getParentComponent(), &editor->content);
    // onClose must be set so the overlay can ask the editor to close it.
    EXPECT_TRUE (editor->overlay->onClose != nullptr);

    // Another button replaces the open overlay; pressing the same button again closes it.
    editor->optionsButton.onClick();
    EXPECT_EQ (overlayTitle (*editor), "OPTIONS");
    editor->optionsButton.onClick();
    EXPECT_EQ (editor->overlay, nullptr);

    editor->aboutButton.onClick();
    EXPECT_EQ (overlayTitle (*editor), "ABOUT");
    editor->aboutButton.onClick();
    EXPECT_EQ (editor->overlay, nullptr);

    // SAVE always opens a new save dialog.
    editor->saveButton.onClick();
    EXPECT_EQ (overlayTitle (*editor), "SAVE PRESET");
    editor->saveButton.onClick();
    EXPECT_EQ (overlayTitle (*editor), "SAVE PRESET");
    // 89 controls, 6 widgets, 7 preset bar buttons, the display's keyboard stop, the focus outline, one overlay.
    EXPECT_EQ (editor->content.getNumChildComponents(), 89 + 6 + 7 + 2 + 1);
}

TEST_F (EditorTest, ClicksOnTheLogoAndTheDisplayOpenPanels)
{
    // Points are in panel units: (100, 30) opens About, (600, 30) the browser, and (700, 400)
    // opens nothing.
    editor->panelClicked ({ 100, 30 });
    EXPECT_EQ (overlayTitle (*editor), "ABOUT");
    editor->panelClicked ({ 600, 30 });
    EXPECT_EQ (overlayTitle (*editor), "PRESET BROWSER");
    // The display click opens a new browser rather than toggling.
    editor->panelClicked ({ 600, 30 });
    EXPECT_EQ (overlayTitle (*editor), "PRESET BROWSER");
    editor->closeOverlay();
    editor->panelClicked ({ 700, 400 });
    EXPECT_EQ (editor->overlay, nullptr);

    // Through the panel's own mouse-up, in panel units.
    editor->content.mouseUp (mouseAt (editor->content, 440, 20));
    EXPECT_EQ (overlayTitle (*editor), "PRESET BROWSER");
}

TEST_F (EditorTest, TheStandalonesMissingOutputIsShownWithItsSettingsOneClickAway)
{
    // The report's callbacks capture these by reference, so the test decides whether a device
    // plays and counts settings requests.
    bool playing = false;
    int settingsShown = 0;
    auto& report = ui::audioOutputReport();
    report.isPlaying = [&playing] { return playing; };
    report.showSettings = [&settingsShown] { ++settingsShown; };

    editor->timerCallback();
    // With isPlaying false, a tick puts the no-output notice on the display.
    EXPECT_EQ (editor->displayStatus(), VelmorEditor::kNoOutputText);
    // While the notice shows, a display click calls showSettings instead of opening the browser.
    editor->content.mouseUp (mouseAt (editor->content, 600, 30));
    EXPECT_EQ (settingsShown, 1);
    EXPECT_EQ (editor->overlay, nullptr);
    // A hovered control and a result message still show over it for their time.
    editor->paramHovered (P::drift);
    EXPECT_TRUE (editor->displayStatus().startsWith ("ANALOG DRIFT  "));
    // Cleared by hand so the display falls back from the hover read-out.
    editor->hoverIndex = -1;

    // Once a device plays the notice goes, and the display opens the browser again.
    playing = true;
    // With a device playing, the next tick removes the notice and the display click opens the
    // browser again without another settings request.
    editor->timerCallback();
    EXPECT_EQ (editor->displayStatus(), "");
    editor->content.mouseUp (mouseAt (editor->content, 600, 30));
    EXPECT_EQ (overlayTitle (*editor), "PRESET BROWSER");
    EXPECT_EQ (settingsShown, 1);

    // A plug-in reports no output of its own: nothing shows.
    report = {};
    EXPECT_EQ (editor->displayStatus(), "");
}

TEST_F (EditorTest, OverlayClosesLaterThroughOnClose)
{
    // Opens About directly through toggleOverlay, without a button.
    editor->toggleOverlay (VelmorEditor::OverlayKind::about);
    ASSERT_NE (editor->overlay, nullptr);

    // Escape inside the overlay: closed on the message loop, not inside the key handler.
    EXPECT_TRUE (editor->overlay->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (editor->overlay, nullptr);
    runMessageLoop (30);
    EXPECT_EQ (editor->overlay, nullptr);
}

TEST_F (EditorTest, DeferredCloseAfterTheEditorIsGoneDoesNothing)
{
    // onClose and saveFinished both queue work for the message loop; the editor is destroyed
    // before that work runs.
    editor->toggleOverlay (VelmorEditor::OverlayKind::browser);
    editor->overlay->onClose();
    editor->saveFinished (true);
    editor.reset();
    runMessageLoop (30); // must not touch the deleted editor
    // Passing here means the queued work ran without touching the destroyed editor.
    SUCCEED();
}

TEST_F (EditorTest, SaveCompletionClosesAndRefreshesLater)
{
    editor->saveButton.onClick();
    editor->paramHovered (P::drift);
    // The result is applied later: the overlay still exists right after the call and goes once the
    // loop runs.
    editor->saveFinished (true);
    EXPECT_NE (editor->overlay, nullptr);
    runMessageLoop (30);
    EXPECT_EQ (editor->overlay, nullptr);
    // A successful save also drops the hover read-out.
    EXPECT_EQ (editor->hoverIndex, -1);

    editor->saveButton.onClick();
    editor->paramHovered (P::drift);
    // A failed save still closes the dialog later but leaves the hover read-out in place.
    editor->saveFinished (false);
    runMessageLoop (30);
    EXPECT_EQ (editor->overlay, nullptr);
    EXPECT_EQ (editor->hoverIndex, P::drift);
}

//==============================================================================
TEST_F (EditorTest, CornerDragSavesTheScaleOnceAfterTwentyTicks)
{
    // Settings.xml in the library folder is absent at the start, so its appearance marks the
    // debounced write.
    const auto settingsFile = libraryFolder().getChildFile ("Settings.xml");
    ASSERT_FALSE (settingsFile.exists());

    // A drag of the corner: several sizes, the last one below the minimum.
    auto* constrainer = editor->getConstrainer();
    // Heights keep the 1360:810 ratio, 700 giving 416 by integer division; the constrainer holds
    // the last size at its minimum of 816 × 486, which is 60 % of 1360 × 810.
    for (int width : { 1200, 1000, 900, 700 })
        constrainer->setBoundsForComponent (editor.get(), { 0, 0, width, width * 810 / 1360 }, false, false, true,
                                            true);
    EXPECT_EQ (editor->getWidth(), 816);
    EXPECT_EQ (editor->getHeight(), 486);
    EXPECT_EQ (editor->pendingScale, 60);
    // The stored scale stays at 100 until the countdown ends; only pendingScale holds the new 60.
    EXPECT_EQ (processor->settings.uiScale, 100);

    // Ticks 1 to 19 write nothing; the twentieth tick writes the file and stores the scale in the
    // processor's settings.
    for (int tick = 1; tick < 20; ++tick)
        editor->timerCallback();
    EXPECT_FALSE (settingsFile.exists());
    editor->timerCallback();
    ASSERT_TRUE (settingsFile.exists());
    EXPECT_EQ (loadSettings().uiScale, 60);
    EXPECT_EQ (processor->settings.uiScale, 60);
    // A pending scale of 0 means nothing is left to save.
    EXPECT_EQ (editor->pendingScale, 0);

    // Written once: later ticks leave the file alone.
    settingsFile.deleteFile();
    for (int tick = 0; tick < 40; ++tick)
        editor->timerCallback();
    EXPECT_FALSE (settingsFile.exists());
}

TEST_F (EditorTest, EveryResizeRestartsTheCountdown)
{
    const auto settingsFile = libraryFolder().getChildFile ("Settings.xml");
    // 1360 × 0.9 = 1224 and 810 × 0.9 = 729; 15 ticks leave the countdown short of 20.
    editor->setSize (1224, 729); // 90 %
    for (int tick = 0; tick < 15; ++tick)
        editor->timerCallback();
    // The 80 % resize restarts the count, so 30 ticks in all still write nothing, and 5 more make
    // 20 since this resize.
    editor->setSize (1088, 648); // 80 %
    for (int tick = 0; tick < 15; ++tick)
        editor->timerCallback();
    EXPECT_FALSE (settingsFile.exists());
    for (int tick = 0; tick < 5; ++tick)
        editor->timerCallback();
    EXPECT_EQ (loadSettings().uiScale, 80);
}

TEST_F (EditorTest, SetScaleWritesAtOnceAndCancelsAPendingSave)
{
    editor->setSize (1224, 729);
    ASSERT_EQ (editor->pendingScale, 90);
    // setScale writes at once and clears the pending 90; at 125 % the width is 1360 × 1.25 = 1700
    // and content is scaled by 1.25.
    editor->setScale (125);
    EXPECT_EQ (editor->pendingScale, 0);
    EXPECT_EQ (loadSettings().uiScale, 125);
    EXPECT_EQ (editor->getWidth(), 1700);
    EXPECT_FLOAT_EQ (editor->content.getTransform().mat00, 1.25f);
}
} // namespace
