// The save dialog: its fields, the "User" fallback, the save with the identity update, typed and
// sanitised names, overwriting, and the panel layout.
#include "PanelTestSupport.h"
#include "SaveDialog.h"

namespace
{
// Fixture over ProcessorTest whose processor starts on the factory preset "Dance Bass" (category
// Bass, bank "Velmor Factory"), as the tests below rely on.
class SaveDialogTest : public ProcessorTest
{
protected:
    // A dialog at the editor's overlay size that records its completions.
    std::unique_ptr<ui::SaveDialog> makeDialog()
    {
        // The completion callback appends its flag to results, so a test can check both how many
        // completions fired and whether each was a save (true) or a cancel (false).
        auto dialog = std::make_unique<ui::SaveDialog> (*processor, [this] (bool saved) { results.push_back (saved); });
        dialog->setBounds (0, 0, 1324, 577);
        return dialog;
    }

    // Item texts of a combo box in list order, so a whole list can be compared with one
    // StringArray.
    juce::StringArray items (const juce::ComboBox& box) const
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts;
    }

    // One entry per completion, in the order they were reported.
    std::vector<bool> results;
};
} // namespace

TEST_F (SaveDialogTest, FieldsStartFromTheCurrentPreset)
{
    auto dialog = makeDialog();
    EXPECT_EQ (dialog->nameEditor.getText(), "Dance Bass");
    EXPECT_EQ (dialog->categoryBox.getText(), "Bass");
    EXPECT_EQ (items (dialog->categoryBox), presetCategories());
    // Item ids are list index plus one, because a JUCE ComboBox uses id 0 for "nothing selected";
    // id 11 is therefore the eleventh category.
    EXPECT_EQ (dialog->categoryBox.getItemId (0), 1);
    EXPECT_EQ (dialog->categoryBox.getItemId (10), 11);
    // Category is list-only while the bank box accepts a typed name, which is how new banks are
    // made.
    EXPECT_FALSE (dialog->categoryBox.isTextEditable());
    EXPECT_TRUE (dialog->bankBox.isTextEditable());
    // No user bank yet: the single choice "User".
    EXPECT_EQ (items (dialog->bankBox), juce::StringArray ("User"));
    EXPECT_EQ (dialog->bankBox.getText(), "User");
    EXPECT_EQ (dialog->nameLabel.getText(), "NAME");
    EXPECT_EQ (dialog->categoryLabel.getText(), "CATEGORY");
    EXPECT_EQ (dialog->bankLabel.getText(), "USER BANK");
}

// "alpha" is listed before "Beta" although it was created second and 'B' sorts before 'a' in
// ASCII, so the list is ordered without regard to case.
TEST_F (SaveDialogTest, BankBoxOffersTheUserBanksAndShowsTheCurrentUserBank)
{
    processor->library.createBank ("Beta");
    processor->library.createBank ("alpha");

    auto dialog = makeDialog();
    EXPECT_EQ (items (dialog->bankBox), juce::StringArray ({ "alpha", "Beta" }));
    EXPECT_EQ (dialog->bankBox.getItemId (0), 1);
    // With a factory preset current, the box shows the first listed user bank rather than the
    // factory bank.
    EXPECT_EQ (dialog->bankBox.getText(), "alpha"); // a factory preset is current

    processor->presetBank = "Beta";
    EXPECT_EQ (makeDialog()->bankBox.getText(), "Beta");
    // A bank that is neither factory nor listed is still shown as it stands.
    processor->presetBank = "Somewhere Else";
    EXPECT_EQ (makeDialog()->bankBox.getText(), "Somewhere Else");
    // Each factory bank name, and an empty one, falls back to the first user bank, "alpha".
    for (const char* factory : { "Velmor Factory", "JX Tones", "Juno Tones", "" })
    {
        processor->presetBank = factory;
        EXPECT_EQ (makeDialog()->bankBox.getText(), "alpha") << factory;
    }
}

TEST_F (SaveDialogTest, CategoryFallsBackToPolyAndKeepsAnUnknownOne)
{
    // An empty category shows "Poly"; an unknown one is kept and written unchanged by the save
    // below.
    processor->presetCategory = "";
    EXPECT_EQ (makeDialog()->categoryBox.getText(), "Poly");
    processor->presetCategory = "Weird";
    auto dialog = makeDialog();
    EXPECT_EQ (dialog->categoryBox.getText(), "Weird");

    dialog->save();
    EXPECT_EQ (processor->presetCategory, "Weird");
    EXPECT_EQ (processor->library[processor->currentPreset].category, "Weird");
}

TEST_F (SaveDialogTest, SavingAnUnchangedFactoryPresetMakesAUserCopyCurrent)
{
    // Changing one parameter marks the processor modified, so the save must also clear that flag.
    setValue (*processor, P::vcf_freq, 0.31f);
    ASSERT_TRUE (processor->modified.load());
    const int serial = processor->presetSerial.load();
    // The values are captured before saving so the file written can be compared parameter by
    // parameter.
    float values[kNumParams] = {};
    processor->captureValues (values);

    auto dialog = makeDialog();
    // Going through the button's onClick checks the wiring as well as save(): exactly one
    // completion, reporting true.
    dialog->saveButton.onClick();

    ASSERT_EQ (results, std::vector<bool> { true });
    EXPECT_TRUE (banksFolder().getChildFile ("User/Dance Bass.velmor").existsAsFile());
    EXPECT_EQ (processor->presetName, "Dance Bass");
    EXPECT_EQ (processor->presetBank, "User");
    EXPECT_EQ (processor->presetCategory, "Bass");
    ASSERT_EQ (processor->currentPreset, processor->library.find ("User", "Dance Bass"));
    ASSERT_GE (processor->currentPreset, 0);
    EXPECT_FALSE (processor->library[processor->currentPreset].isFactory);
    EXPECT_FALSE (processor->modified.load());
    // A save bumps the preset serial by exactly one.
    EXPECT_EQ (processor->presetSerial.load(), serial + 1);

    float saved[kNumParams] = {};
    // Reloading from the saved library entry proves the file holds the captured values, not only
    // that it exists.
    ASSERT_TRUE (processor->library.loadValues (processor->library[processor->currentPreset], saved));
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_FLOAT_EQ (saved[i], values[i]) << kParams[i].id;
}

// With a user bank present the default bank is that bank, so no "User" folder is created at all.
TEST_F (SaveDialogTest, SavingGoesToTheFirstUserBankWhenOneExists)
{
    processor->library.createBank ("Mine");
    makeDialog()->save();
    EXPECT_EQ (processor->presetBank, "Mine");
    EXPECT_TRUE (banksFolder().getChildFile ("Mine/Dance Bass.velmor").existsAsFile());
    EXPECT_FALSE (banksFolder().getChildFile ("User").exists());
}

TEST_F (SaveDialogTest, ATypedBankIsCreatedOnSave)
{
    auto dialog = makeDialog();
    dialog->bankBox.setText ("Night Set", juce::dontSendNotification);
    dialog->nameEditor.setText ("Low End", false);
    // Ids are index plus one, so this selects "Lead" without sending a change notification.
    dialog->categoryBox.setSelectedId (presetCategories().indexOf ("Lead") + 1, juce::dontSendNotification);
    dialog->save();

    EXPECT_TRUE (banksFolder().getChildFile ("Night Set/Low End.velmor").existsAsFile());
    EXPECT_EQ (processor->presetBank, "Night Set");
    EXPECT_EQ (processor->presetName, "Low End");
    EXPECT_EQ (processor->presetCategory, "Lead");
}

// Traces: "  a/b:c?  " loses its outer spaces and the characters / : ? to give "abc"; "x*y" loses
// * to give "xy"; an empty name, a bank of only disallowed characters and ".." each become
// "Untitled".
TEST_F (SaveDialogTest, NamesAreSanitised)
{
    struct Case
    {
        const char* name;
        const char* bank;
        const char* savedName;
        const char* savedBank;
    };
    const Case cases[] = {
        { "  a/b:c?  ", "x*y", "abc", "xy" },
        { "", "Mine", "Untitled", "Mine" },
        { "Pad", "???", "Pad", "Untitled" },
        { "..", "Mine", "Untitled", "Mine" },
    };
    for (const auto& c : cases)
    {
        auto dialog = makeDialog();
        dialog->nameEditor.setText (c.name, false);
        dialog->bankBox.setText (c.bank, juce::dontSendNotification);
        dialog->save();
        EXPECT_EQ (processor->presetName, c.savedName) << c.name;
        EXPECT_EQ (processor->presetBank, c.savedBank) << c.bank;
        EXPECT_TRUE (banksFolder()
                         .getChildFile (c.savedBank)
                         .getChildFile (juce::String (c.savedName) + ".velmor")
                         .existsAsFile());
        // The current preset must be the library entry under the cleaned names.
        EXPECT_EQ (processor->currentPreset, processor->library.find (c.savedBank, c.savedName));
    }
}

// A second save under the same bank and name replaces the first: the User bank holds one preset,
// and it carries the later resonance of 0.77.
TEST_F (SaveDialogTest, SavingTwiceUnderOneNameOverwrites)
{
    makeDialog()->save();
    setValue (*processor, P::vcf_res, 0.77f);
    makeDialog()->save();

    EXPECT_EQ (processor->library.filter ("User", {}, {}).size(), 1u);
    float saved[kNumParams] = {};
    ASSERT_TRUE (processor->library.loadValues (processor->library[processor->currentPreset], saved));
    EXPECT_NEAR (saved[P::vcf_res], 0.77f, 1e-6f);
}

// Typing a factory bank's name saves a non-factory preset into a user bank of that name, which the
// bank filter then lists.
TEST_F (SaveDialogTest, AFactoryBankNameTypedInMakesAUserBankOfThatName)
{
    auto dialog = makeDialog();
    dialog->bankBox.setText ("JX Tones", juce::dontSendNotification);
    dialog->nameEditor.setText ("My JX", false);
    dialog->save();

    ASSERT_GE (processor->currentPreset, 0);
    const auto& saved = processor->library[processor->currentPreset];
    EXPECT_EQ (saved.bank, "JX Tones");
    EXPECT_FALSE (saved.isFactory);
    const auto listed = processor->library.filter ("JX Tones", {}, {});
    EXPECT_NE (std::find (listed.begin(), listed.end(), processor->currentPreset), listed.end());
    // The saved user copy can be deleted through the library.
    EXPECT_TRUE (processor->library.deletePreset (saved));
}

// Cancelling reports false once, creates no banks folder, leaves the serial alone and keeps the
// factory bank current.
TEST_F (SaveDialogTest, CancelReportsFalseAndSavesNothing)
{
    const int serial = processor->presetSerial.load();
    makeDialog()->cancelButton.onClick();
    EXPECT_EQ (results, std::vector<bool> { false });
    EXPECT_FALSE (banksFolder().exists());
    EXPECT_EQ (processor->presetSerial.load(), serial);
    EXPECT_EQ (processor->presetBank, "Velmor Factory");
}

TEST_F (SaveDialogTest, ReturnInTheNameFieldSaves)
{
    auto dialog = makeDialog();
    dialog->nameEditor.setText ("By Return", false);
    // keyPressed returns false for Return, yet the save still follows; results are checked only
    // after the message loop has run for 30 ms.
    EXPECT_FALSE (dialog->nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    runMessageLoop (30);
    EXPECT_EQ (results, std::vector<bool> { true });
    EXPECT_EQ (processor->presetName, "By Return");
}

TEST_F (SaveDialogTest, PanelIsCentredWithTheFieldsInPlace)
{
    auto dialog = makeDialog();
    // At 1324 by 577 the panel origin is (432, 173); the expected bounds below are relative to it.
    EXPECT_EQ (dialog->panelOrigin(), juce::Point<int> (432, 173));
    // The fields sit at x 16 to 444 and the buttons end at 444, leaving the same 16 px margin on
    // both sides.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &dialog->nameLabel, { 16, 44, 100, 30 } },     { &dialog->nameEditor, { 116, 44, 328, 30 } },
        { &dialog->categoryLabel, { 16, 82, 100, 30 } }, { &dialog->categoryBox, { 116, 82, 328, 30 } },
        { &dialog->bankLabel, { 16, 120, 100, 30 } },    { &dialog->bankBox, { 116, 120, 328, 30 } },
        { &dialog->saveButton, { 214, 184, 110, 30 } },  { &dialog->cancelButton, { 334, 184, 110, 30 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds.translated (432, 173)) << component->getBounds().toString();

    // Smaller than its panel: the origin goes left and up, rounding towards zero.
    dialog->setBounds (0, 0, 455, 225);
    // Halving a negative spare space and truncating towards zero gives -2 on both axes.
    EXPECT_EQ (dialog->panelOrigin(), juce::Point<int> (-2, -2));
}

TEST_F (SaveDialogTest, PaintsTheVeilThePanelAndTheRedTitleBar)
{
    auto dialog = makeDialog();
    juce::Image image (juce::Image::ARGB, 1324, 577, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        dialog->paint (g);
    }
    // The veil is 0xcc-alpha black over the white background, so the corner pixel's red channel
    // must match that blend within 1.
    const auto veil = juce::Colours::white.overlaidWith (juce::Colour (0xcc000000));
    EXPECT_NEAR (image.getPixelAt (5, 5).getRed(), veil.getRed(), 1);
    // Points are given as panel origin plus offset: two in the red title bar and one in the panel
    // body.
    EXPECT_EQ (image.getPixelAt (432 + 300, 173 + 5), ui::palette::red); // title bar, right of the title
    EXPECT_EQ (image.getPixelAt (432 + 10, 173 + 20), ui::palette::red); // square lower corner of the bar
    EXPECT_EQ (image.getPixelAt (432 + 230, 173 + 100), ui::palette::panel);
}
