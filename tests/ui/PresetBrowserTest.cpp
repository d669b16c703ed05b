// The preset browser: the three lists and their selection, search, favourites, loading by click, keys
// and double click, the fallback for a vanished bank, SysEx import, SAVE AS... and the layout.
#include "PanelTestSupport.h"
#include "SaveDialog.h"

#include <algorithm>

namespace
{
// The colour of one pixel of a row painted over black.
juce::Colour paintedRowPixel (juce::ListBoxModel& model, int row, bool selected, int x, int y, int width = 860)
{
    // A 22 px tall strip, the same height as the browser's rows. It is filled black before the row
    // paints, so a translucent row background ends up as its blend over black, which overBlack
    // computes for the expected colour.
    juce::Image image (juce::Image::ARGB, width, 22, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        // The row gets the full strip width. Callers read x two or three pixels in from the right
        // edge (857 of 860, 224 of 226, 152 of 154), where a row holds only its background and no
        // text.
        model.paintListBoxItem (row, g, width, 22, selected);
    }
    return image.getPixelAt (x, y);
}

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // Only red, green and blue are compared, because the black fill makes the strip opaque. The
    // tolerance of 2 per channel absorbs rounding in the blend, for example white at 0.02 over
    // black, which lands near 5 on each channel.
    const int d =
        std::max ({ std::abs (actual.getRed() - expected.getRed()), std::abs (actual.getGreen() - expected.getGreen()),
                    std::abs (actual.getBlue() - expected.getBlue()) });
    if (d <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not "
                                         << expected.toDisplayString (false);
}

// A colour laid over black at an alpha.
juce::Colour overBlack (juce::Colour c, float alpha)
{
    // Builds the expected colour the same way paintedRowPixel paints: black first, then the colour
    // at the given alpha. For example, white at 0.02 gives about 255 × 0.02 ≈ 5 per channel.
    return juce::Colours::black.overlaidWith (c.withAlpha (alpha));
}

// Sets the mouse buttons the framework reports as held, for the length of a scope.
struct HeldMouseButton
{
    // Writes the framework's shared current modifiers, so the browser sees a left button as down
    // while the object lives. The destructor sets them back to no buttons, so later code and tests
    // never see a button held.
    HeldMouseButton()
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    }
    ~HeldMouseButton() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys(); }
};
} // namespace

//==============================================================================
TEST_F (BrowserTest, AFreshStartShowsTheFactoryBankWithDanceBassCurrent)
{
    // The fresh state is the factory bank with category row 0 ("All") among 12 categories. Bank
    // and category are read through the selected row, so a wrong selection shows as a wrong name.
    EXPECT_EQ (browser->bankItems[browser->bankList.getSelectedRow()], "Velmor Factory");
    EXPECT_EQ (browser->categoryList.getSelectedRow(), 0);
    EXPECT_EQ (browser->categoryItems[0], "All");
    EXPECT_EQ (browser->categoryItems.size(), 12);

    // The factory bank fills 168 rows. presetRowText numbers rows from one, pads to three digits
    // and adds three spaces: row 0 gives "001   Dance Bass", row 6 gives "007   BRASS 1".
    ASSERT_EQ (browser->presetRows.size(), 168u);
    for (int r = 0; r < 168; ++r)
        EXPECT_EQ (rowEntry (r).bank, "Velmor Factory");
    EXPECT_EQ (ui::PresetBrowser::presetRowText (0, rowEntry (0).name), "001   Dance Bass");
    EXPECT_TRUE (ui::PresetBrowser::presetRowText (167, rowEntry (167).name).startsWith ("168   "));
    EXPECT_EQ (ui::PresetBrowser::presetRowText (6, "BRASS 1"), "007   BRASS 1");

    EXPECT_EQ (processor->presetName, "Dance Bass");
    // currentRow finds the current preset by library index, not by name, so the selected row and
    // the processor's current preset must agree exactly.
    EXPECT_EQ (browser->presetList.getSelectedRow(), currentRow());
    EXPECT_EQ (rowEntry (currentRow()).name, "Dance Bass");
    EXPECT_EQ (statusText(), "168 presets");
    EXPECT_EQ (browser->searchBox.getText(), "");
}

TEST_F (BrowserTest, BankColumnListsFavouritesFactoryAndUserBanks)
{
    // The banks are created in mixed case. The expected list puts Favourites, the factory bank and
    // the two tone banks first, then "alpha" before "Zeta", an order that ignores case. refresh
    // reads the library again so the new banks appear.
    processor->library.createBank ("Zeta");
    processor->library.createBank ("alpha");
    browser->refresh();

    EXPECT_EQ (browser->bankItems,
               juce::StringArray ({ "Favourites", "Velmor Factory", "JX Tones", "Juno Tones", "alpha", "Zeta" }));
    EXPECT_EQ (browser->bankModel.getNumRows(), 6);
    EXPECT_EQ (browser->categoryModel.getNumRows(), 12);
    EXPECT_EQ (browser->presetModel.getNumRows(), 168);
}

TEST_F (BrowserTest, RowsPaintCurrentSelectedAndStripedBackgrounds)
{
    // Row backgrounds depend on state. The current and selected row is red at 0.55; a selected row
    // that is not current is the edge colour at 0.55. Odd unselected rows get a faint white stripe
    // at 0.02, while even ones leave the black untouched.
    const int current = currentRow();
    ASSERT_EQ (current, 0);
    // The right edge of a row holds no text: only the background.
    EXPECT_TRUE (
        near (paintedRowPixel (browser->presetModel, current, true, 857, 2), overBlack (ui::palette::red, 0.55f)));
    EXPECT_TRUE (near (paintedRowPixel (browser->presetModel, 2, true, 857, 2), overBlack (ui::palette::edge, 0.55f)));
    EXPECT_TRUE (
        near (paintedRowPixel (browser->presetModel, 1, false, 857, 2), overBlack (juce::Colours::white, 0.02f)));
    EXPECT_TRUE (near (paintedRowPixel (browser->presetModel, 2, false, 857, 2), juce::Colours::black));

    // The bank and category lists are painted at their own layout widths, 226 and 154. Their
    // selected rows use red and steel respectively.
    EXPECT_TRUE (
        near (paintedRowPixel (browser->bankModel, 1, true, 224, 2, 226), overBlack (ui::palette::red, 0.55f)));
    EXPECT_TRUE (
        near (paintedRowPixel (browser->categoryModel, 3, true, 152, 2, 154), overBlack (ui::palette::steel, 0.6f)));

    // A favourite's star is filled gold in the star box.
    processor->library.toggleFavourite (rowEntry (2));
    // toggleFavourite only changes the library, and the next paint reads the star from it with no
    // refresh. (13, 11) lies inside the star box, which the click tests below show reaching at
    // least x 27.
    EXPECT_TRUE (near (paintedRowPixel (browser->presetModel, 2, false, 13, 11), juce::Colour (0xffffd166)));
    EXPECT_TRUE (near (paintedRowPixel (browser->presetModel, 4, false, 13, 11), juce::Colours::black));
}

TEST_F (BrowserTest, SearchNarrowsTheRowsIgnoringCaseAndClearingRestoresThem)
{
    // Both spellings must give the same rows. setText with true announces the change, and the
    // message loop is run so a change handled through the message queue is included before
    // checking.
    for (const char* text : { "bell", "BELL" })
    {
        browser->searchBox.setText (text, true);
        runMessageLoop (30);
        // The search text is kept on the editor, which is where a newly opened browser takes it
        // from, as the next test shows.
        EXPECT_EQ (editor->browserSearch, text);

        ASSERT_FALSE (browser->presetRows.empty());
        EXPECT_LT (browser->presetRows.size(), 168u);
        for (size_t r = 0; r < browser->presetRows.size(); ++r)
        {
            const auto& e = rowEntry ((int) r);
            EXPECT_TRUE (e.name.containsIgnoreCase ("bell") || e.category.containsIgnoreCase ("bell")) << e.name;
            EXPECT_EQ (e.bank, "Velmor Factory");
        }
        // The status line reports the count of the filtered rows, not of the bank.
        EXPECT_EQ (statusText(), juce::String ((int) browser->presetRows.size()) + " presets");
    }

    browser->searchBox.setText ({}, true);
    runMessageLoop (30);
    EXPECT_EQ (browser->presetRows.size(), 168u);
}

TEST_F (BrowserTest, ANewBrowserStartsWithTheEditorsSelection)
{
    // The bank, category and search selection live on the editor, not the browser. openBrowser
    // builds a new browser, which reads all three back.
    editor->browserBank = "JX Tones";
    editor->browserCategory = "Pad";
    editor->browserSearch = "a";
    openBrowser();

    EXPECT_EQ (browser->bankItems[browser->bankList.getSelectedRow()], "JX Tones");
    EXPECT_EQ (browser->categoryItems[browser->categoryList.getSelectedRow()], "Pad");
    EXPECT_EQ (browser->searchBox.getText(), "a");
    // filter takes bank, category and search text and returns library indices in row order.
    // presetRows must equal it element for element.
    EXPECT_EQ (browser->presetRows, processor->library.filter ("JX Tones", "Pad", "a"));
    // The current preset (Dance Bass) is not listed: no row is selected.
    EXPECT_EQ (browser->presetList.getSelectedRow(), -1);
}

TEST_F (BrowserTest, BankAndCategorySelectionsFilterAndKeepEachOther)
{
    // A selection made in the list reaches the editor's stored category at once, with no message
    // loop run.
    browser->categoryList.selectRow (browser->categoryItems.indexOf ("Bass"));
    EXPECT_EQ (editor->browserCategory, "Bass");
    EXPECT_EQ (browser->presetRows, processor->library.filter ("Velmor Factory", "Bass", {}));

    // Changing the bank keeps the category name. The category row is selected again by that name
    // in the new bank's list.
    browser->bankList.selectRow (browser->bankItems.indexOf ("Juno Tones"));
    EXPECT_EQ (editor->browserBank, "Juno Tones");
    EXPECT_EQ (editor->browserCategory, "Bass");
    EXPECT_EQ (browser->presetRows, processor->library.filter ("Juno Tones", "Bass", {}));
    EXPECT_EQ (browser->categoryItems[browser->categoryList.getSelectedRow()], "Bass");

    // An unknown category shows row 0 selected, and filters by that name.
    editor->browserCategory = "Nothing";
    browser->refresh();
    EXPECT_EQ (browser->categoryList.getSelectedRow(), 0);
    EXPECT_TRUE (browser->presetRows.empty());
    EXPECT_EQ (statusText(), "0 presets");
}

TEST_F (BrowserTest, AClickOnTheStarTogglesTheFavouriteWithoutLoading)
{
    // presetSerial counts loads, so an unchanged serial proves a click only toggled the star. x 12
    // falls inside the star box of row 5.
    const int serial = processor->presetSerial.load();
    const auto entry = rowEntry (5);

    clickRow (5, 12.0f);
    EXPECT_TRUE (processor->library.isFavourite (entry));
    EXPECT_EQ (processor->currentPreset, rowIndex (0));
    EXPECT_EQ (processor->presetSerial.load(), serial);

    // Under "Favourites" the row goes at once when its star is clicked off.
    browser->bankList.selectRow (0);
    EXPECT_EQ (editor->browserBank, "Favourites");
    ASSERT_EQ (browser->presetRows.size(), 1u);
    EXPECT_EQ (rowEntry (0).name, entry.name);

    // x 27 is still inside the star. Un-starring under Favourites drops the row at once, and still
    // nothing loads.
    clickRow (0, 27.0f);
    EXPECT_FALSE (processor->library.isFavourite (entry));
    EXPECT_TRUE (browser->presetRows.empty());
    EXPECT_EQ (statusText(), "0 presets");
    EXPECT_EQ (processor->presetSerial.load(), serial);
}

TEST_F (BrowserTest, AStarClickOnTheCurrentPresetLightsTheEditorsStar)
{
    EXPECT_FALSE (editor->favButton.lit);
    // Row 0 is the current preset. Starring it lights the editor's favourite button straight away,
    // without a timer tick.
    clickRow (0, 10.0f);
    EXPECT_TRUE (editor->favButton.lit);
}

TEST_F (BrowserTest, AClickBesideTheStarLoadsThePreset)
{
    const int serial = processor->presetSerial.load();
    // x 28 is just past the star box, so this click loads row 9. The serial rises by one and the
    // editor's lastSerial already matches it. A single click does not close the browser.
    clickRow (9, 28.0f);
    EXPECT_EQ (processor->currentPreset, rowIndex (9));
    EXPECT_EQ (processor->presetName, rowEntry (9).name);
    EXPECT_EQ (processor->presetSerial.load(), serial + 1);
    EXPECT_FALSE (processor->library.isFavourite (rowEntry (9)));
    // The editor has seen the load.
    EXPECT_EQ (editor->lastSerial, serial + 1);
    EXPECT_EQ (closes, 0);
}

TEST_F (BrowserTest, ArrowKeysLoadEachPresetAsTheSelectionMoves)
{
    // Starting from row 0, which is current, each Down selects and loads the next row up to row 3.
    // Up then loads row 2.
    for (int r = 1; r <= 3; ++r)
    {
        EXPECT_TRUE (browser->presetList.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_EQ (processor->currentPreset, rowIndex (r));
        EXPECT_EQ (browser->presetList.getSelectedRow(), r);
    }
    EXPECT_TRUE (browser->presetList.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (processor->currentPreset, rowIndex (2));
    EXPECT_EQ (closes, 0);
}

TEST_F (BrowserTest, ASelectionMadeWithAMouseButtonDownLeavesLoadingToTheClick)
{
    // With a button reported held, selectRow only moves the highlight. The current preset stays at
    // row 0 and the serial is unchanged, because loading is left to the click that follows.
    const int serial = processor->presetSerial.load();
    {
        HeldMouseButton held;
        browser->presetList.selectRow (4);
    }
    EXPECT_EQ (browser->presetList.getSelectedRow(), 4);
    EXPECT_EQ (processor->currentPreset, rowIndex (0));
    EXPECT_EQ (processor->presetSerial.load(), serial);
}

TEST_F (BrowserTest, ReturnLoadsTheSelectedPresetAndCloses)
{
    {
        // The held button lets row 6 be selected without loading it. Return then loads the
        // selected row and asks to close exactly once.
        HeldMouseButton held;
        browser->presetList.selectRow (6);
    }
    EXPECT_TRUE (browser->presetList.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (processor->currentPreset, rowIndex (6));
    EXPECT_EQ (closes, 1);
}

TEST_F (BrowserTest, ADoubleClickLoadsAndCloses)
{
    // x 100 is well past the star, so a double click loads row 11 and asks to close.
    browser->presetModel.listBoxItemDoubleClicked (11, mouseAt (browser->presetList, 100.0f, 11.0f));
    EXPECT_EQ (processor->currentPreset, rowIndex (11));
    EXPECT_EQ (closes, 1);
}

TEST_F (BrowserTest, EscapeInTheSearchFieldClosesTheBrowser)
{
    // The search box does not handle Escape. It returns false, so the key travels up to the
    // browser, whose Escape calls onClose.
    EXPECT_FALSE (browser->searchBox.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
}

TEST_F (BrowserTest, AVanishedUserBankFallsBackToTheFactoryBank)
{
    // A user bank is selected and stored on the editor, then its folder is deleted while no
    // browser exists. The next browser finds the bank gone and resets both its selection and the
    // editor's browserBank to the factory bank.
    processor->library.createBank ("Gone Soon");
    browser->refresh();
    browser->bankList.selectRow (browser->bankItems.indexOf ("Gone Soon"));
    EXPECT_EQ (editor->browserBank, "Gone Soon");
    EXPECT_TRUE (browser->presetRows.empty());
    browser.reset();

    ASSERT_TRUE (banksFolder().getChildFile ("Gone Soon").deleteRecursively());
    openBrowser();
    EXPECT_EQ (editor->browserBank, "Velmor Factory");
    EXPECT_EQ (browser->bankItems[browser->bankList.getSelectedRow()], "Velmor Factory");
    EXPECT_EQ (browser->presetRows.size(), 168u);
}

TEST_F (BrowserTest, OpenFolderCreatesAndOpensTheBanksFolder)
{
    // The private library starts without a banks folder. The button creates it, then hands it to
    // the recorded desktop.openFolder, which is called once with exactly that folder.
    ASSERT_FALSE (banksFolder().exists());
    browser->openFolderButton.onClick();
    EXPECT_TRUE (banksFolder().isDirectory());
    ASSERT_EQ (openedFolders.size(), 1);
    EXPECT_EQ (openedFolders[0], banksFolder());
}

TEST_F (BrowserTest, CloseButtonAsksToClose)
{
    browser->closeButton.onClick();
    EXPECT_EQ (closes, 1);
}

//==============================================================================
TEST_F (BrowserTest, ImportingASingleToneSelectsSyxImportsAndLoadsIt)
{
    // Import switches to the "SYX Imports" bank and puts the category back to "All", although
    // "Bass" was set. It also loads the imported tone and selects its row 0.
    editor->browserCategory = "Bass";
    browser->refresh();
    const auto file = writeDump (dumps, "One.syx", fullToneMessage (toneBytes ("SOFT PAD")));

    browser->importFiles ({ file });
    EXPECT_EQ (editor->browserBank, "SYX Imports");
    EXPECT_EQ (editor->browserCategory, "All");
    EXPECT_EQ (processor->presetBank, "SYX Imports");
    EXPECT_EQ (processor->presetName, "SOFT PAD");
    ASSERT_EQ (browser->presetRows.size(), 1u);
    EXPECT_EQ (browser->presetList.getSelectedRow(), 0);
    EXPECT_EQ (rowIndex (0), processor->currentPreset);
    EXPECT_EQ (statusText(), "Imported 1 tone(s) into \"SYX Imports\"");
}

TEST_F (BrowserTest, ImportKeepsTheSearchTextWhichMayHideTheNewPresets)
{
    // The search text survives an import. "zzz" hides the new preset, so no rows are listed, but
    // the processor has still loaded it.
    browser->searchBox.setText ("zzz", true);
    runMessageLoop (30);
    const auto file = writeDump (dumps, "One.syx", fullToneMessage (toneBytes ("BRASS 1")));

    browser->importFiles ({ file });
    EXPECT_EQ (editor->browserBank, "SYX Imports");
    EXPECT_EQ (editor->browserSearch, "zzz");
    EXPECT_TRUE (browser->presetRows.empty());
    EXPECT_EQ (processor->presetName, "BRASS 1");
    EXPECT_EQ (statusText(), "Imported 1 tone(s) into \"SYX Imports\"");
}

TEST_F (BrowserTest, ImportOfSeveralFilesLoadsTheFirstToneAndReportsTheLastBank)
{
    // The second file's bank sorts before "SYX Imports", which moves the first file's preset.
    const auto single = writeDump (dumps, "Single.syx", fullToneMessage (toneBytes ("FIRST")));
    // Three files with 1, 2 and 0 tones give the reported total of 3. The first tone is loaded,
    // and the browser ends on the last bank that received tones. The current preset is checked by
    // name, because adding "AAA Pair" moves the library indices.
    const auto pair = writeDump (dumps, "AAA Pair.syx",
                                 concat ({ fullToneMessage (toneBytes ("ONE")), fullToneMessage (toneBytes ("TWO")) }));
    const auto empty = writeDump (dumps, "Empty.syx", Bytes { 0xF0, 0x41, 0xF7 });

    browser->importFiles ({ single, pair, empty });
    EXPECT_EQ (processor->presetBank, "SYX Imports");
    EXPECT_EQ (processor->presetName, "FIRST");
    EXPECT_EQ (processor->library[processor->currentPreset].name, "FIRST");
    EXPECT_EQ (editor->browserBank, "AAA Pair");
    EXPECT_EQ (statusText(), "Imported 3 tone(s) into \"AAA Pair\"");
}

TEST_F (BrowserTest, AFileWithoutTonesOrACancelledDialogChangesNothing)
{
    const int current = processor->currentPreset;
    // An empty list, as a cancelled dialog gives, leaves the count status in place. Bytes without
    // tone data produce the error text; nothing loads and no banks folder is made.
    browser->importFiles ({});
    EXPECT_EQ (statusText(), "168 presets");

    const auto file = writeDump (dumps, "Nothing.syx", Bytes { 0x01, 0x02, 0x03 });
    browser->importFiles ({ file });
    EXPECT_EQ (statusText(), "No JX-8P / Super JX tone data found in the file.");
    EXPECT_EQ (editor->browserBank, "Velmor Factory");
    EXPECT_EQ (processor->currentPreset, current);
    EXPECT_FALSE (banksFolder().exists());
}

//==============================================================================
TEST_F (BrowserTest, SaveAsShowsTheDialogOverTheBrowserAndSelectsTheSavedPreset)
{
    browser->showSaveDialog();
    // The save dialog is added as the browser's last child and covers its whole bounds.
    auto* dialog = dynamic_cast<ui::SaveDialog*> (browser->getChildComponent (browser->getNumChildComponents() - 1));
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getBounds(), browser->getLocalBounds());
    EXPECT_TRUE (dialog->isVisible());

    dialog->nameEditor.setText ("My Bass", false);
    // After the save and a loop run, no SaveDialog child is left. The browser shows the "User"
    // bank under "All", with the saved preset as its only row, selected.
    dialog->save();
    runMessageLoop (30);

    for (int i = 0; i < browser->getNumChildComponents(); ++i)
        EXPECT_EQ (dynamic_cast<ui::SaveDialog*> (browser->getChildComponent (i)), nullptr);
    EXPECT_EQ (editor->browserBank, "User");
    EXPECT_EQ (editor->browserCategory, "All");
    ASSERT_EQ (browser->presetRows.size(), 1u);
    EXPECT_EQ (rowEntry (0).name, "My Bass");
    EXPECT_EQ (browser->presetList.getSelectedRow(), 0);
}

TEST_F (BrowserTest, CancelledSaveAsOnlyRemovesTheDialog)
{
    browser->showSaveDialog();
    auto* dialog = dynamic_cast<ui::SaveDialog*> (browser->getChildComponent (browser->getNumChildComponents() - 1));
    ASSERT_NE (dialog, nullptr);
    // Cancel removes the dialog and writes nothing, so the banks folder is still missing.
    dialog->cancelButton.onClick();
    runMessageLoop (30);

    for (int i = 0; i < browser->getNumChildComponents(); ++i)
        EXPECT_EQ (dynamic_cast<ui::SaveDialog*> (browser->getChildComponent (i)), nullptr);
    EXPECT_EQ (editor->browserBank, "Velmor Factory");
    EXPECT_FALSE (banksFolder().exists());
}

TEST_F (BrowserTest, ASaveCompletingAfterTheBrowserClosedTouchesNothing)
{
    browser->showSaveDialog();
    auto* dialog = dynamic_cast<ui::SaveDialog*> (browser->getChildComponent (browser->getNumChildComponents() - 1));
    ASSERT_NE (dialog, nullptr);
    // The save is started, then the browser is destroyed before the loop runs. The preset still
    // lands in "User", but the editor's stored bank stays on the factory bank.
    dialog->save();
    browser.reset(); // the dialog goes with the browser
    runMessageLoop (30);
    EXPECT_EQ (editor->browserBank, "Velmor Factory");
    EXPECT_EQ (processor->presetBank, "User");
}

//==============================================================================
TEST_F (BrowserTest, LayoutAtTheOverlaySize)
{
    // Bounds at 1324 × 577, the editor's overlay size. The lists run from y 74 to 517 with 10 px
    // gaps (32–258, 268–422, 432–1292). The buttons sit 8 px apart at y 521, and the status line
    // has 14 px on each side before the close button ends at 1292.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &browser->bankList, { 32, 74, 226, 443 } },          { &browser->categoryList, { 268, 74, 154, 443 } },
        { &browser->searchBox, { 432, 74, 860, 28 } },         { &browser->presetList, { 432, 108, 860, 409 } },
        { &browser->importButton, { 32, 521, 130, 28 } },      { &browser->saveAsButton, { 170, 521, 110, 28 } },
        { &browser->newBankButton, { 288, 521, 110, 28 } },    { &browser->deleteButton, { 406, 521, 110, 28 } },
        { &browser->openFolderButton, { 524, 521, 110, 28 } }, { &browser->status, { 648, 521, 520, 28 } },
        { &browser->closeButton, { 1182, 521, 110, 28 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName() << " " << component->getBounds().toString();
}

TEST_F (BrowserTest, LayoutNeverGoesNegativeWhenSmall)
{
    // The sizes include zero and a height below the fixed rows of the layout. Every child must
    // still get a width and height of at least zero.
    for (const auto& size : { juce::Point<int> (200, 100), juce::Point<int> (0, 0), juce::Point<int> (500, 140) })
    {
        browser->setBounds (0, 0, size.x, size.y);
        for (auto* c : browser->getChildren())
        {
            EXPECT_GE (c->getWidth(), 0) << c->getName();
            EXPECT_GE (c->getHeight(), 0) << c->getName();
        }
    }
}

TEST_F (BrowserTest, CaptionsAndWidgetsCarryTheirTexts)
{
    EXPECT_EQ (browser->bankList.getName(), "banks");
    EXPECT_EQ (browser->categoryList.getName(), "cats");
    EXPECT_EQ (browser->presetList.getName(), "presets");
    // Row height 22, the same height paintedRowPixel paints a row at.
    EXPECT_EQ (browser->bankList.getRowHeight(), 22);
    EXPECT_EQ (browser->importButton.getButtonText(), "IMPORT SYX...");
    EXPECT_EQ (browser->importButton.getTooltip(), "Import JX-8P / Super JX tone dumps (.syx) into a new user bank");
    EXPECT_EQ (browser->searchBox.getTextToShowWhenEmpty(), "Search presets...");
}

//==============================================================================
// The browser as the editor shows it.
namespace
{
// Opens the browser the way a user does, through BROWSE, and reaches it as the editor's overlay.
// The editor owns it, so the fixture holds a raw pointer and never deletes it.
class EditorBrowserTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        dumps = uniqueTempFolder ("velmor-dumps-");
        editor->browseButton.onClick();
        browser = dynamic_cast<ui::PresetBrowser*> (editor->overlay.get());
        ASSERT_NE (browser, nullptr);
    }

    void TearDown() override
    {
        dumps.deleteRecursively();
        EditorTest::TearDown();
    }

    ui::PresetBrowser* browser = nullptr;
    juce::File dumps;
};
} // namespace

TEST_F (EditorBrowserTest, ThePresetBarsStepsMoveTheBrowsersCurrentRow)
{
    ASSERT_EQ (browser->presetList.getSelectedRow(), 0);
    // The preset bar's step moves the browser's selection at once. A load made on the processor
    // directly reaches the browser only with the editor's timerCallback.
    editor->nextButton.onClick();
    EXPECT_EQ (browser->presetList.getSelectedRow(), 1);
    EXPECT_EQ (browser->presetRows[1], processor->currentPreset);

    // A load from elsewhere (the host restoring a preset) reaches the browser with the editor's tick.
    processor->loadPreset (browser->presetRows[5]);
    editor->timerCallback();
    EXPECT_EQ (browser->presetList.getSelectedRow(), 5);
}

TEST_F (EditorBrowserTest, TheImportMessageOutlivesTheEditorsNextTick)
{
    const auto file = writeDump (dumps, "One.syx", fullToneMessage (toneBytes ("SOFT PAD")));
    // The editor's next tick must not replace the import message with a count, and row 0 stays
    // selected.
    browser->importFiles ({ file });
    editor->timerCallback();
    EXPECT_EQ (browser->status.getText(), "Imported 1 tone(s) into \"SYX Imports\"");
    EXPECT_EQ (browser->presetList.getSelectedRow(), 0);
}

TEST_F (EditorBrowserTest, ReturnClosesTheBrowserThroughTheEditor)
{
    {
        HeldMouseButton held;
        browser->presetList.selectRow (3);
    }
    // Return asks to close through onClose, which the editor handles. After the loop runs, the
    // overlay is gone. The loaded name is compared with row 3 of the unfiltered factory list,
    // obtained through filter.
    browser->presetList.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    runMessageLoop (30);
    EXPECT_EQ (editor->overlay, nullptr);
    EXPECT_EQ (processor->presetName, processor->library[processor->library.filter ("Velmor Factory", {}, {})[3]].name);
}

TEST_F (EditorBrowserTest, SaveFromThePresetBarClosesTheDialogAndShowsTheNewPreset)
{
    // SAVE on the preset bar shows the dialog as the editor's overlay at (18, 63), sized 1324 ×
    // 577. After saving and a loop run, the overlay is gone and the editor's lastSerial has caught
    // up with the processor's serial.
    editor->saveButton.onClick();
    auto* dialog = dynamic_cast<ui::SaveDialog*> (editor->overlay.get());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (18, 63, 1324, 577));
    dialog->nameEditor.setText ("Bar Save", false);
    dialog->saveButton.onClick();
    runMessageLoop (30);

    EXPECT_EQ (editor->overlay, nullptr);
    EXPECT_EQ (processor->presetName, "Bar Save");
    EXPECT_EQ (editor->lastSerial, processor->presetSerial.load());
}
