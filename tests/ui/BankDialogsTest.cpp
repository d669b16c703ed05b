// The browser's NEW BANK and DELETE alert windows: the factory refusal, the question, deleting the
// current preset, and bank names with characters a folder name cannot hold.
#include "PanelTestSupport.h"

namespace
{
// Fixture for the browser's alert tests. It adds a helper that makes a user preset current and a
// teardown that dismisses any alert still open.
class BankDialogsTest : public BrowserTest
{
protected:
    // A user preset with the current sound, saved in a bank, listed and made current.
    void makeCurrentUserPreset (const juce::String& bank, const juce::String& name)
    {
        // The array is zeroed, then filled from the processor, so the saved preset holds exactly
        // the sound that is playing now.
        float values[kNumParams] = {};
        processor->captureValues (values);
        processor->library.savePreset (bank, name, "Pad", values);
        // find gives the library index of the preset just saved, and loadPreset makes it the
        // current preset.
        processor->loadPreset (processor->library.find (bank, name));
        // The bank is set before refresh so the list shows the new bank. With one preset in it,
        // that preset is row 0, which later lines rely on.
        editor->browserBank = bank;
        browser->refresh();
    }

    // The alert is cancelled before the base teardown, while the editor and browser still exist.
    void TearDown() override
    {
        // Never leave a question open for the next test.
        if (auto* alert = openAlert())
            answerAlert (*alert, "CANCEL");
        BrowserTest::TearDown();
    }
};
} // namespace

TEST_F (BankDialogsTest, DeletingAFactoryPresetIsRefusedWithoutAQuestion)
{
    // Row 0 of the starting list is a factory preset. Deleting it must only set a status line: no
    // alert opens and the library still finds the preset (find returns 0 or more).
    ASSERT_EQ (browser->presetList.getSelectedRow(), 0);
    browser->deleteSelected();
    EXPECT_EQ (statusText(), "Factory presets cannot be deleted.");
    EXPECT_EQ (openAlert(), nullptr);
    EXPECT_GE (processor->library.find ("Velmor Factory", "Dance Bass"), 0);
}

TEST_F (BankDialogsTest, DeleteWithoutASelectedRowDoesNothing)
{
    browser->presetList.deselectAllRows();
    browser->deleteSelected();
    // The status still shows the list's count, so nothing was deleted or asked.
    EXPECT_EQ (statusText(), "168 presets");
    EXPECT_EQ (openAlert(), nullptr);
}

TEST_F (BankDialogsTest, DeletingTheCurrentPresetKeepsTheSoundAndForgetsTheIndex)
{
    makeCurrentUserPreset ("Mine", "Pad A");
    const auto file = banksFolder().getChildFile ("Mine/Pad A.velmor");
    ASSERT_TRUE (file.existsAsFile());
    ASSERT_EQ (browser->presetList.getSelectedRow(), 0);
    // The current preset is starred first so that deleting it can be seen to drop its favourite
    // key and unlight the star.
    processor->library.toggleFavourite (processor->library[processor->currentPreset]);
    editor->refreshPresetState();
    ASSERT_TRUE (editor->favButton.lit);

    float before[kNumParams] = {};
    processor->captureValues (before);
    // A preset load would change the serial. Keeping it equal after the delete shows the sound was
    // not reloaded.
    const int serial = processor->presetSerial.load();

    // The button's handler goes the same way as deleteSelected and opens the question.
    browser->deleteButton.onClick();
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Delete preset");
    EXPECT_EQ (alert->getNumButtons(), 2);
    // deleteQuestion is static and builds the text from the library entry's name and bank.
    EXPECT_EQ (ui::PresetBrowser::deleteQuestion (processor->library[processor->currentPreset]),
               "Delete \"Pad A\" from bank \"Mine\"?");
    answerAlert (*alert, "DELETE");

    EXPECT_FALSE (file.exists());
    // Only the index is forgotten. The name and every parameter value stay as they were, so the
    // sound keeps playing.
    EXPECT_EQ (processor->currentPreset, -1);
    EXPECT_EQ (processor->presetName, "Pad A");
    EXPECT_EQ (processor->presetSerial.load(), serial);
    float after[kNumParams] = {};
    processor->captureValues (after);
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (after[i], before[i]) << kParams[i].id;
    EXPECT_TRUE (browser->presetRows.empty());
    EXPECT_TRUE (processor->library.favouriteKeys().isEmpty());
    EXPECT_FALSE (editor->favButton.lit);
}

TEST_F (BankDialogsTest, DeletingAnotherPresetFindsTheCurrentOneAgain)
{
    makeCurrentUserPreset ("Mine", "B Second");
    float values[kNumParams] = {};
    processor->captureValues (values);
    processor->library.savePreset ("Mine", "A First", "Pad", values);
    browser->refresh();
    ASSERT_EQ (browser->presetRows.size(), 2u);
    {
        // The static modifier state claims a held left button while the row is selected, so the
        // list treats it as a click. It is cleared at once so later code does not see a button
        // held down.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        browser->presetList.selectRow (0);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }
    // "A First" sorts before "B Second", so it is row 0 and not the current preset.
    ASSERT_EQ (rowEntry (0).name, "A First");

    browser->deleteSelected();
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    answerAlert (*alert, "DELETE");

    EXPECT_FALSE (banksFolder().getChildFile ("Mine/A First.velmor").exists());
    // The deletion rescans the library, which can move the current preset's index. It must be
    // found again by bank and name.
    EXPECT_EQ (processor->currentPreset, processor->library.find ("Mine", "B Second"));
    ASSERT_EQ (browser->presetRows.size(), 1u);
    // The one remaining row, the current preset, is selected again.
    EXPECT_EQ (browser->presetList.getSelectedRow(), 0);
}

TEST_F (BankDialogsTest, CancellingTheQuestionDeletesNothing)
{
    makeCurrentUserPreset ("Mine", "Keep Me");
    const int current = processor->currentPreset;
    browser->deleteSelected();
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    answerAlert (*alert, "CANCEL");

    EXPECT_TRUE (banksFolder().getChildFile ("Mine/Keep Me.velmor").existsAsFile());
    EXPECT_EQ (processor->currentPreset, current);
}

TEST_F (BankDialogsTest, NewBankAsksForANameStartingWithMyBank)
{
    // Both the button and newBank open the same name question.
    browser->newBankButton.onClick();
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "New bank");
    ASSERT_NE (alert->getTextEditor ("name"), nullptr);
    // The name field starts filled with "My Bank", so CREATE alone makes that bank.
    EXPECT_EQ (alert->getTextEditorContents ("name"), "My Bank");
    answerAlert (*alert, "CREATE");

    EXPECT_TRUE (banksFolder().getChildFile ("My Bank").isDirectory());
    EXPECT_EQ (editor->browserBank, "My Bank");
    // The bank list's selection moves to the new bank, which holds no presets yet.
    EXPECT_EQ (browser->bankItems[browser->bankList.getSelectedRow()], "My Bank");
    EXPECT_TRUE (browser->presetRows.empty());
}

TEST_F (BankDialogsTest, ANewBankNameLosesTheCharactersAFolderCannotHold)
{
    // A category other than All is set so the test can show that a new bank resets the filter to
    // All.
    editor->browserCategory = "Lead";
    browser->newBank();
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    // Trace: trimming gives "Live: Set?", dropping ':' and '?' gives "Live Set", which becomes the
    // folder name and the bank name.
    alert->getTextEditor ("name")->setText ("  Live: Set?  ");
    answerAlert (*alert, "CREATE");

    EXPECT_TRUE (banksFolder().getChildFile ("Live Set").isDirectory());
    EXPECT_EQ (editor->browserBank, "Live Set");
    EXPECT_EQ (editor->browserCategory, "All");
    EXPECT_TRUE (browser->bankItems.contains ("Live Set"));
}

TEST_F (BankDialogsTest, CancellingTheNewBankCreatesNothing)
{
    browser->newBank();
    auto* alert = openAlert();
    ASSERT_NE (alert, nullptr);
    answerAlert (*alert, "CANCEL");
    // Cancelling does not even create the banks folder, and the browser stays on the factory bank.
    EXPECT_FALSE (banksFolder().exists());
    EXPECT_EQ (editor->browserBank, "Velmor Factory");
}
