// The options panel: each button's effect on the processor's settings, the engine and the settings
// file, the toggles, the folder and rescan buttons, the tuning row, and the row layout.
#include "OptionsPanel.h"
#include "TuningFiles.h"
#include "UiTestSupport.h"
#include "UserSettings.h"

namespace
{
// The fixture keeps a processor, editor and options panel over the base fixture's temporary
// library folder. It records every folder the panel asks the desktop to open.
class OptionsTest : public TempLibraryTest
{
protected:
    // Stores settings in the file, then opens a processor, an editor and the panel on them.
    void open (const UserSettings& stored = {})
    {
        // The settings are saved before the processor is created, so the new processor and panel
        // start from the stored values.
        ASSERT_TRUE (saveSettings (stored));
        processor = std::make_unique<VelmorProcessor>();
        editor = std::make_unique<VelmorEditor> (*processor);
        // The editor's timer is stopped so it does no work during the message loops the tests run.
        editor->stopTimer();
        panel = std::make_unique<ui::OptionsPanel> (*processor, *editor);
        // Opening a folder is replaced by recording it, so the test can check the request without
        // opening a file browser.
        panel->desktop.openFolder = [this] (const juce::File& f) { openedFolders.add (f); };
        // 1324 × 577 is the panel size the row layout test expects.
        panel->setBounds (0, 0, 1324, 577);
    }

    // The panel holds references to the editor and processor, so it is destroyed first, then the
    // editor, then the processor. The base fixture tears down last.
    void TearDown() override
    {
        panel.reset();
        editor.reset();
        processor.reset();
        TempLibraryTest::TearDown();
    }

    static juce::File settingsFile() { return libraryFolder().getChildFile ("Settings.xml"); }

    // A click as the framework delivers it (a toggle flips its state first).
    static void click (juce::Button& button)
    {
        // triggerClick posts its click as a message in JUCE, so the loop must run before the
        // click's effects appear.
        button.triggerClick();
        runMessageLoop (20);
    }

    // The captions of the lit buttons of a row.
    static juce::StringArray lit (const juce::OwnedArray<juce::TextButton>& buttons)
    {
        juce::StringArray captions;
        for (auto* b : buttons)
            if (b->getToggleState())
                captions.add (b->getButtonText());
        return captions;
    }

    // A note sounding in a prepared engine.
    void startNote()
    {
        // The engine is prepared at 48 kHz with 256-sample blocks. One block then carries a
        // note-on for key 60 at velocity 100, so a voice is active.
        processor->prepareToPlay (48000.0, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor->processBlock (buffer, midi);
        ASSERT_GT (processor->engine.countActiveVoices(), 0);
    }

    std::unique_ptr<VelmorProcessor> processor;
    std::unique_ptr<VelmorEditor> editor;
    std::unique_ptr<ui::OptionsPanel> panel;
    juce::Array<juce::File> openedFolders;
};
} // namespace

TEST_F (OptionsTest, ButtonsShowTheStoredSettings)
{
    UserSettings stored;
    stored.uiScale = 125;
    stored.oversampling = 2;
    stored.velocityCurve = 2;
    stored.chorusNoise = true;
    stored.tooltips = false;
    open (stored);

    // Scale 125, oversampling 2 and curve 2 must light "125%", "ECO (2x)" and "HARD" and nothing
    // else in each row.
    EXPECT_EQ (lit (panel->sizeButtons), juce::StringArray ("125%"));
    EXPECT_EQ (lit (panel->qualityButtons), juce::StringArray ("ECO (2x)"));
    EXPECT_EQ (lit (panel->curveButtons), juce::StringArray ("HARD"));
    EXPECT_TRUE (panel->chorusNoiseToggle.getToggleState());
    EXPECT_FALSE (panel->tooltipsToggle.getToggleState());
    // Size buttons do not toggle themselves when clicked. The panel sets which one is lit.
    for (auto* b : panel->sizeButtons)
        EXPECT_FALSE (b->getClickingTogglesState());
}

TEST_F (OptionsTest, ASizeButtonResizesTheWindowAndStoresTheScale)
{
    UserSettings stored;
    stored.uiScale = 125;
    open (stored);
    // 125 % makes the editor 1700 wide, so its unscaled width is 1360. At 90 % that gives 1224 ×
    // 729, i.e. 1360 × 0.9 by 810 × 0.9.
    EXPECT_EQ (editor->getWidth(), 1700);

    click (*panel->sizeButtons[1]);
    EXPECT_EQ (panel->sizeButtons[1]->getButtonText(), "90%");
    EXPECT_EQ (editor->getWidth(), 1224);
    EXPECT_EQ (editor->getHeight(), 729);
    EXPECT_EQ (lit (panel->sizeButtons), juce::StringArray ("90%"));
    EXPECT_EQ (processor->settings.uiScale, 90);
    EXPECT_EQ (loadSettings().uiScale, 90);
}

TEST_F (OptionsTest, QualityChangeStopsTheNotesAndIsStored)
{
    open();
    startNote();

    // The first quality button is ECO (2x). Changing the oversampling silences every sounding
    // voice and writes the new factor to the settings file.
    click (*panel->qualityButtons[0]);
    EXPECT_EQ (processor->settings.oversampling, 2);
    EXPECT_EQ (processor->engine.getOversampling(), 2);
    EXPECT_EQ (processor->engine.countActiveVoices(), 0);
    EXPECT_EQ (loadSettings().oversampling, 2);
    EXPECT_EQ (lit (panel->qualityButtons), juce::StringArray ("ECO (2x)"));

    // The same value again changes nothing in the engine but writes the file again.
    startNote();
    ASSERT_TRUE (settingsFile().deleteFile());
    click (*panel->qualityButtons[0]);
    EXPECT_GT (processor->engine.countActiveVoices(), 0);
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (loadSettings().oversampling, 2);
}

TEST_F (OptionsTest, HighTwiceKeepsFourTimesAndWritesTheFileEachTime)
{
    UserSettings stored;
    stored.oversampling = 2;
    open (stored);

    // With 2 stored, the first pass switches to 4 and the second repeats 4. The file must be
    // rewritten both times.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE (settingsFile().deleteFile());
        click (*panel->qualityButtons[1]);
        EXPECT_EQ (panel->qualityButtons[1]->getButtonText(), "HIGH (4x)");
        EXPECT_EQ (processor->settings.oversampling, 4);
        EXPECT_EQ (processor->engine.getOversampling(), 4);
        EXPECT_TRUE (settingsFile().existsAsFile());
        EXPECT_EQ (loadSettings().oversampling, 4);
        EXPECT_EQ (lit (panel->qualityButtons), juce::StringArray ("HIGH (4x)"));
    }
}

TEST_F (OptionsTest, CurveButtonsSetTheVelocityCurve)
{
    open();
    const char* captions[] = { "SOFT", "LINEAR", "HARD" };
    // Visiting 2, 0, 1 makes every click change the curve. Each button's index equals the curve
    // value it sets.
    for (int i : { 2, 0, 1 })
    {
        click (*panel->curveButtons[i]);
        EXPECT_EQ (processor->settings.velocityCurve, i);
        EXPECT_EQ (processor->velocityCurve, i);
        EXPECT_EQ (loadSettings().velocityCurve, i);
        EXPECT_EQ (lit (panel->curveButtons), juce::StringArray (captions[i]));
    }
}

TEST_F (OptionsTest, ChorusHissToggleReachesTheEngineAndTheFile)
{
    open();
    EXPECT_EQ (panel->chorusNoiseToggle.getButtonText(), "Juno chorus BBD hiss");
    click (panel->chorusNoiseToggle);
    EXPECT_TRUE (processor->settings.chorusNoise);
    EXPECT_TRUE (processor->engine.getChorusNoise());
    EXPECT_TRUE (loadSettings().chorusNoise);

    click (panel->chorusNoiseToggle);
    EXPECT_FALSE (processor->engine.getChorusNoise());
    EXPECT_FALSE (loadSettings().chorusNoise);
}

TEST_F (OptionsTest, TooltipsToggleTakesEffectAtTheNextOpening)
{
    open();
    ASSERT_NE (editor->tooltipWindow, nullptr);
    click (panel->tooltipsToggle);
    EXPECT_FALSE (processor->settings.tooltips);
    EXPECT_FALSE (loadSettings().tooltips);
    // The running editor keeps its tooltip window. Only an editor built afterwards reads the
    // stored setting and has none.
    EXPECT_NE (editor->tooltipWindow, nullptr);

    panel.reset();
    editor.reset();
    editor = std::make_unique<VelmorEditor> (*processor);
    editor->stopTimer();
    EXPECT_EQ (editor->tooltipWindow, nullptr);
}

TEST_F (OptionsTest, OpenUserFolderCreatesAndOpensTheLibraryFolder)
{
    open();
    // The library folder is removed first, to show the button creates it before asking to open it.
    ASSERT_TRUE (libraryFolder().deleteRecursively());
    click (panel->openFolderButton);
    EXPECT_TRUE (libraryFolder().isDirectory());
    ASSERT_EQ (openedFolders.size(), 1);
    EXPECT_EQ (openedFolders[0], libraryFolder());
}

TEST_F (OptionsTest, RescanFindsPresetsWrittenMeanwhile)
{
    open();
    const int before = processor->library.size();
    // A separate PresetLibrary writes into the same folder. The processor's own library does not
    // list the new preset until a rescan.
    PresetLibrary other;
    float values[kNumParams] = {};
    processor->captureValues (values);
    other.savePreset ("Elsewhere", "From Outside", "Pad", values);
    EXPECT_EQ (processor->library.find ("Elsewhere", "From Outside"), -1);

    click (panel->rescanButton);
    EXPECT_EQ (processor->library.size(), before + 1);
    EXPECT_GE (processor->library.find ("Elsewhere", "From Outside"), 0);
}

TEST_F (OptionsTest, CloseAndEscapeAskToClose)
{
    open();
    int closes = 0;
    panel->onClose = [&closes] { ++closes; };
    // The close button and Escape each call onClose once, so two requests in all.
    click (panel->closeButton);
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 2);
}

TEST_F (OptionsTest, RowsAtTheOverlaySize)
{
    open();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->sizeButtons[i]->getBounds(), juce::Rectangle<int> (268 + 88 * i, 72, 80, 30));
    EXPECT_EQ (panel->qualityButtons[0]->getBounds(), juce::Rectangle<int> (268, 128, 120, 30));
    EXPECT_EQ (panel->qualityButtons[1]->getBounds(), juce::Rectangle<int> (396, 128, 120, 30));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (panel->curveButtons[i]->getBounds(), juce::Rectangle<int> (268 + 108 * i, 184, 100, 30));
    EXPECT_EQ (panel->chorusNoiseToggle.getBounds(), juce::Rectangle<int> (268, 240, 300, 30));
    EXPECT_EQ (panel->tooltipsToggle.getBounds(), juce::Rectangle<int> (268, 296, 300, 30));
    // The foot buttons are laid out from the right, 10 px apart. Close ends at 1286, 38 px in from
    // the panel's right edge.
    EXPECT_EQ (panel->closeButton.getBounds(), juce::Rectangle<int> (1176, 515, 110, 30));
    EXPECT_EQ (panel->rescanButton.getBounds(), juce::Rectangle<int> (1016, 515, 150, 30));
    EXPECT_EQ (panel->openFolderButton.getBounds(), juce::Rectangle<int> (836, 515, 170, 30));
}

TEST_F (OptionsTest, ANarrowPanelShortensTheRowsFromTheRight)
{
    open();
    // Row width 600 - 96 - 220 = 284: three whole size buttons, a 20 wide fourth, then nothing.
    panel->setBounds (0, 0, 600, 577);
    const int widths[] = { 80, 80, 80, 20, 0, 0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->sizeButtons[i]->getWidth(), widths[i]) << i;
    // The fourth button follows three 80 + 8 px steps: 268 + 264 = 532.
    EXPECT_EQ (panel->sizeButtons[3]->getX(), 532);
    EXPECT_EQ (panel->qualityButtons[1]->getWidth(), 120);
    // The quality row needs 248 px and fits in 284. The third curve button gets 284 - 216 = 68.
    EXPECT_EQ (panel->curveButtons[2]->getWidth(), 68);

    // Narrower than the captions' column: no row has room, and nothing gets a negative size.
    panel->setBounds (0, 0, 200, 100);
    for (auto* c : panel->getChildren())
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
    // At 200 px the captions' column leaves no width for the first size button, so it gets 0.
    EXPECT_EQ (panel->sizeButtons[0]->getWidth(), 0);
}

TEST_F (OptionsTest, ExpressionRowTurnsMpeOnAndSetsTheAmounts)
{
    open();
    auto& row = panel->expression;
    EXPECT_FALSE (row.mpeToggle.getToggleState());
    // Pressure to cutoff starts at 24 semitones and is shown as "+24 st". Key pressure starts at
    // 0.
    EXPECT_EQ (row.pressureToCutoff.value(), 24);
    EXPECT_EQ (row.pressureToCutoff.box.getText(), "+24 st");
    EXPECT_EQ (row.keyPressure.value(), 0);

    click (row.mpeToggle);
    EXPECT_TRUE (processor->settings.mpe);
    EXPECT_TRUE (processor->supportsMPE());
    EXPECT_TRUE (loadSettings().mpe);

    // A value picked from a list; one the settings file holds beyond the steps is shown as it is.
    row.timbreToCutoff.box.setText ("-12 st", juce::sendNotificationSync);
    row.keyPressure.box.setText ("75 %", juce::sendNotificationSync);
    EXPECT_EQ (processor->settings.timbreToCutoff, -12);
    EXPECT_EQ (loadSettings().polyPressureDepth, 75);
    // 33 is not one of the list's steps. After applySettings, refreshButtons must still show it as
    // "33 %" and report 33.
    auto odd = processor->settings;
    odd.pressureToLoudness = 33;
    processor->applySettings (odd);
    panel->refreshButtons();
    EXPECT_EQ (row.pressureToLoudness.box.getText(), "33 %");
    EXPECT_EQ (row.pressureToLoudness.value(), 33);

    // The row sits in the panel beside its caption, within the panel and clear of the foot's buttons.
    const auto bounds = row.getBounds();
    // The row starts at y 464 and ends at or above the foot buttons' top at 515.
    EXPECT_EQ (bounds.getY(), 464);
    EXPECT_LE (bounds.getBottom(), panel->openFolderButton.getY());
    for (auto* c : row.getChildren())
        EXPECT_TRUE (row.getLocalBounds().contains (c->getBounds())) << c->getName();
}

TEST_F (OptionsTest, ARefusedTuningFileShowsWhyAndWhatStillPlaysAndTheChooserStartsBesideTheLastFile)
{
    open();
    EXPECT_EQ (ui::tuningChooserFolder (*processor), juce::File()); // none loaded yet: the chooser's own start

    const auto scales = folder.getChildFile ("scales"), other = folder.getChildFile ("other scales");
    ASSERT_TRUE (scales.createDirectory() && other.createDirectory());
    const auto just = scales.getChildFile ("just.scl");
    const auto broken = other.getChildFile ("broken.scl");
    // just.scl is a valid seven-note scale. broken.scl declares three notes but has "abc" on its
    // fourth line, which the loader must refuse.
    ASSERT_TRUE (just.replaceWithText ("Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n"));
    ASSERT_TRUE (broken.replaceWithText ("broken\n3\n100.0\nabc\n"));

    // A successful load names the tuning after the scale's description. It also stores the file's
    // folder as the place the chooser starts from.
    panel->loadTuningFile (just);
    EXPECT_EQ (panel->tuningText(), "Just major");
    EXPECT_EQ (ui::tuningChooserFolder (*processor), scales);
    EXPECT_EQ (loadSettings().tuningFolder, scales.getFullPathName());

    // Refused: the reason and the tuning still in force; the chooser goes to the refused file's folder next.
    panel->loadTuningFile (broken);
    EXPECT_TRUE (panel->tuningText().startsWith ("broken.scl: line 4:")) << panel->tuningText();
    EXPECT_TRUE (panel->tuningText().endsWith ("  -  still playing: Just major")) << panel->tuningText();
    EXPECT_EQ (processor->tuning.description(), "Just major");
    EXPECT_EQ (ui::tuningChooserFolder (*processor), other);

    // Dropped on the panel: the display says the same.
    editor->filesDropped ({ broken.getFullPathName() }, 0, 0);
    EXPECT_TRUE (editor->displayStatus().startsWith ("BROKEN.SCL: LINE 4:")) << editor->displayStatus();
    EXPECT_TRUE (editor->displayStatus().endsWith ("STILL PLAYING: JUST MAJOR")) << editor->displayStatus();

    // A folder since removed: the chooser's own start again.
    other.deleteRecursively();
    // When the remembered folder no longer exists, the chooser falls back to an empty File, i.e.
    // its own start.
    EXPECT_EQ (ui::tuningChooserFolder (*processor), juce::File());
}
