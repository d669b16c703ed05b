// The preset browser's lists, search, import, banks and buttons, and their painting and places.
#include "PresetBrowser.h"
#include "Fonts.h"
#include "LibraryFolder.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "SaveDialog.h"
#include "StarButton.h"
#include "SyxImportStatus.h"
#include "VelmorEditor.h"
#include "VelmorProcessor.h"

namespace ui
{
namespace
{
// These three names count as factory banks; the bank list uses this to pick the text colour and to
// leave out the "USER: " prefix. "Favourites" is checked separately before this is asked.
bool isFactoryBank (const juce::String& bank)
{
    return bank == "Velmor Factory" || bank == "JX Tones" || bank == "Juno Tones";
}
} // namespace

//==============================================================================
PresetBrowser::PresetBrowser (VelmorProcessor& p, VelmorEditor& e) : processor (p), editor (e)
{
    // All three lists get the same row height, colours and one-pixel outline.
    for (auto* list : { &bankList, &categoryList, &presetList })
    {
        list->setRowHeight (layout::browser::rowHeight);
        list->setColour (juce::ListBox::backgroundColourId, palette::list);
        list->setColour (juce::ListBox::outlineColourId, palette::edge);
        list->setOutlineThickness (1);
        addAndMakeVisible (list);
    }

    searchBox.setTextToShowWhenEmpty ("Search presets...", palette::textDim);
    searchBox.setTitle ("Search presets");
    bankList.setTitle ("Banks");
    categoryList.setTitle ("Categories");
    presetList.setTitle ("Presets");
    // Passing false sends no change notification, so restoring the editor's stored search text
    // does not trigger a refresh before the one at the end of the constructor.
    searchBox.setText (editor.browserSearch, false);
    searchBox.setFont (makeFont (13.0f, false));
    // Escape travels on to the browser, which closes.
    searchBox.setEscapeAndReturnKeysConsumed (false);
    // Every keystroke stores the text in the editor and rebuilds the lists, so filtering follows
    // the typing live.
    searchBox.onTextChange = [this]
    {
        editor.browserSearch = searchBox.getText();
        refresh();
    };
    addAndMakeVisible (searchBox);

    importButton.setTooltip ("Import JX-8P / Super JX tone dumps (.syx) into a new user bank");
    for (auto* b : { &importButton, &saveAsButton, &deleteButton, &newBankButton, &openFolderButton, &closeButton })
        addAndMakeVisible (b);

    status.setFont (makeFont (11.5f, false));
    status.setColour (juce::Label::textColourId, palette::textDim);
    addAndMakeVisible (status);

    importButton.onClick = [this] { importSyx(); };
    saveAsButton.onClick = [this] { showSaveDialog(); };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    openFolderButton.onClick = [this]
    {
        // The folder is created before it is opened, so the button works even before any bank
        // exists; createDirectory is harmless when the folder is already there.
        const auto folder = banksFolder();
        folder.createDirectory();
        desktop.openFolder (folder);
    };
    newBankButton.onClick = [this] { newBank(); };
    deleteButton.onClick = [this] { deleteSelected(); };

    // refresh selects the current row without scrolling; showCurrentRow then scrolls it into view.
    refresh();
    showCurrentRow();
}

PresetBrowser::~PresetBrowser()
{
    // Save dialogs are created with new and owned only as child components, so any that are still
    // open are deleted here.
    deleteSaveDialogs();
}

//==============================================================================
void PresetBrowser::refresh()
{
    // The selectRow calls below notify the list models synchronously; while this flag is set,
    // their selectedRowsChanged handlers ignore those notifications and do not write back to the
    // editor, recurse into refresh or load a preset.
    updating = true;

    auto& library = processor.library;
    bankItems = library.bankNames();
    categoryItems = juce::StringArray ("All");
    categoryItems.addArray (presetCategories());

    // A stored bank that is no longer in the library's bank list falls back to the factory bank.
    if (! bankItems.contains (editor.browserBank))
        editor.browserBank = "Velmor Factory";

    // The "All" row is passed to filter as an empty category, the same form the category list uses
    // when it counts presets.
    const auto category = editor.browserCategory == "All" ? juce::String() : editor.browserCategory;
    presetRows = library.filter (editor.browserBank, category, editor.browserSearch);

    // Contents are updated before rows are selected, so the row counts match the new arrays.
    bankList.updateContent();
    categoryList.updateContent();
    presetList.updateContent();

    bankList.selectRow (bankItems.indexOf (editor.browserBank), true, true);
    // An unknown stored category gives indexOf -1, which jmax turns into row 0, "All". The
    // editor's stored value is left as it is.
    categoryList.selectRow (juce::jmax (0, categoryItems.indexOf (editor.browserCategory)), true, true);
    const int row = currentRow();
    // When the current preset is filtered out, the selection is cleared, so no stale row stays
    // highlighted.
    if (row >= 0)
        presetList.selectRow (row, true, true);
    else
        presetList.deselectAllRows();

    bankList.repaint();
    categoryList.repaint();
    presetList.repaint();

    // This shows the filtered count. importFiles overwrites the text afterwards with its own
    // result.
    status.setText (juce::String ((int) presetRows.size()) + " presets", juce::dontSendNotification);

    updating = false;
}

// presetRows holds library indices. This is a linear scan for the processor's current index that
// returns the first matching row, or -1 when that preset is not among the filtered rows.
int PresetBrowser::currentRow() const
{
    for (size_t r = 0; r < presetRows.size(); ++r)
        if (presetRows[r] == processor.currentPreset)
            return (int) r;
    return -1;
}

void PresetBrowser::showCurrentRow()
{
    const int row = currentRow();
    if (row >= 0)
    {
        // The selection is made without the updating flag, so PresetModel::selectedRowsChanged
        // runs. It returns at once because the row's index is already the current preset.
        presetList.selectRow (row, false, true);
        presetList.scrollToEnsureRowIsOnscreen (row);
    }
}

void PresetBrowser::load (int index)
{
    // The processor loads the entry and the editor then updates its own preset display; this
    // function does not rebuild the browser's lists.
    processor.loadPreset (index);
    editor.refreshPresetState();
}

juce::String PresetBrowser::presetRowText (int row, const juce::String& name)
{
    // Example: row 0 with "Brass" gives "001   Brass", and row 41 gives "042   ...". paddedLeft
    // only pads and never cuts, so row 999 gives "1000".
    return juce::String (row + 1).paddedLeft ('0', 3) + "   " + name;
}

//==============================================================================
void PresetBrowser::paint (juce::Graphics& g)
{
    drawPanel (g, "PRESET BROWSER");

    g.setColour (palette::textDim);
    g.setFont (makeFont (11.0f, true));
    g.drawText ("BANKS", layout::browser::banksHeading, juce::Justification::centredLeft, false);
    g.drawText ("CATEGORIES", layout::browser::categoriesHeading, juce::Justification::centredLeft, false);
    g.drawText ("PRESETS  -  click to load, star = favourite, double-click = load & close",
                layout::browser::presetsHeading, juce::Justification::centredLeft, false);
}

void PresetBrowser::resized()
{
    namespace B = layout::browser;
    // Each subtraction is clamped at zero, so a tiny browser gets zero-sized lists instead of
    // negative sizes. W is the content width, H the height below the headings, b the footer
    // (capped at H) and L the lists' height.
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    const int W = juce::jmax (0, juce::jmax (0, w - B::panelMarginX) - B::listMarginX);
    const int H =
        juce::jmax (0, juce::jmax (0, juce::jmax (0, h - B::panelMarginY) - B::listMarginY) - B::headingsHeight);
    // Example: with H = 300 and a 40-pixel footer, b = 40 and L = 260. With H = 30, b = 30 and L =
    // 0.
    const int b = juce::jmin (H, B::footHeight);
    const int L = H - b;
    const int top = y + B::listsTop;

    bankList.setBounds (x + B::banksX, top, B::banksWidth, L);
    categoryList.setBounds (x + B::categoriesX, top, B::categoriesWidth, L);

    // The presets' column has what the banks and categories leave of the content's width.
    const int P = juce::jmax (0, W - (B::presetsX - B::banksX));
    // The search box takes at most searchHeight of L and the gap takes at most what remains, so
    // the preset list's height L - s - gap is never negative.
    const int s = juce::jmin (L, B::searchHeight);
    searchBox.setBounds (x + B::presetsX, top, P, s);
    const int gap = juce::jmin (L - s, B::searchGap);
    presetList.setBounds (x + B::presetsX, top + s + gap, P, L - s - gap);

    // top + H - b is the top of the footer, which is the lists' bottom edge; the buttons sit
    // footButtonY below it.
    const int by = top + H - b + B::footButtonY;
    int bx = x + B::banksX;
    importButton.setBounds (bx, by, B::importWidth, B::buttonHeight);
    bx += B::importWidth + B::buttonGap;
    // Left to right: the wider import button, then four equal buttons, then the status label; the
    // close button is aligned to the right edge of the content width.
    for (auto* button : { &saveAsButton, &newBankButton, &deleteButton, &openFolderButton })
    {
        button->setBounds (bx, by, B::buttonWidth, B::buttonHeight);
        bx += B::buttonWidth + B::buttonGap;
    }
    status.setBounds (bx + B::statusGap, by, juce::jmax (0, W - B::statusReserve), B::buttonHeight);
    closeButton.setBounds (x + B::banksX + W - B::buttonWidth, by, B::buttonWidth, B::buttonHeight);

    // A new size changes how many rows are visible, so the current row is scrolled back into view.
    showCurrentRow();
}

//==============================================================================
void PresetBrowser::importSyx()
{
    // The chooser is kept as a member because launchAsync needs it alive until the callback runs.
    // The pattern lists both letter cases for case-sensitive file systems.
    chooser = std::make_unique<juce::FileChooser> ("Import JX-8P / Super JX tones", juce::File(), "*.syx;*.SYX", true);
    const int modes = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
        | juce::FileBrowserComponent::canSelectMultipleItems;
    chooser->launchAsync (modes,
                          [safe = juce::Component::SafePointer<PresetBrowser> (this)] (const juce::FileChooser& fc)
                          {
                              // The browser may have been deleted before the dialog returns; the
                              // SafePointer is then null and nothing is imported. A cancelled
                              // dialog passes an empty list.
                              if (safe != nullptr)
                                  safe->importFiles (fc.getResults());
                          });
}

void PresetBrowser::importFiles (const juce::Array<juce::File>& files)
{
    // A cancelled dialog changes nothing, not even the status text.
    if (files.isEmpty())
        return;

    auto& library = processor.library;
    int total = 0, failed = 0;
    juce::String bank;
    // Each import rescans the library, so an index returned by an earlier file can move when a later
    // file adds a bank that sorts before it: the preset to load is remembered by bank and name.
    juce::String firstBank, firstName;
    bool foundFirst = false;

    for (const auto& file : files)
    {
        juce::String fileBank;
        int first = -1, fileFailed = 0;
        // Returns the number of presets imported from this file and fills in the bank used, the
        // library index of the first new preset (or -1) and the number of tones that failed.
        const int count = library.importSyxFile (file, &fileBank, &first, &fileFailed);
        total += count;
        failed += fileFailed;
        // bank ends up as the last file that imported or failed anything; a file that produced
        // neither leaves it unchanged.
        if (count > 0 || fileFailed > 0)
            bank = fileBank;
        // Only the first file with a new preset decides what gets loaded.
        if (! foundFirst && first >= 0)
        {
            foundFirst = true;
            firstBank = library[first].bank;
            firstName = library[first].name;
        }
    }

    // When nothing was imported, the selection and the lists stay as they were, but the status
    // line below still reports any failures.
    if (total > 0)
    {
        editor.browserBank = bank;
        editor.browserCategory = "All";
        if (foundFirst)
            load (library.find (firstBank, firstName));
        // The refresh comes after the load, so the imported bank's list is built with the new
        // current preset highlighted; showCurrentRow then scrolls to it.
        refresh();
        showCurrentRow();
    }
    // After the refresh, which shows the preset count there.
    status.setText (syxImportStatus (total, failed, bank), juce::dontSendNotification);
}

//==============================================================================
void PresetBrowser::showSaveDialog()
{
    // The dialog is created with new and lives only as a child of the browser; deleteSaveDialogs
    // deletes it, whether it was cancelled or saved.
    auto* dialog = new SaveDialog (processor,
                                   [safe = juce::Component::SafePointer<PresetBrowser> (this)] (bool saved)
                                   {
                                       // Never inside the dialog's own click handler: the dialog is deleted here.
                                       juce::MessageManager::callAsync (
                                           [safe, saved]
                                           {
                                               // The browser may have closed before the queued call
                                               // runs.
                                               if (safe == nullptr)
                                                   return;
                                               // This removes every SaveDialog child, including the
                                               // one that made this call.
                                               safe->deleteSaveDialogs();
                                               if (saved)
                                               {
                                                   // SaveDialog::save has set presetBank to the saved
                                                   // bank's folder name and currentPreset to the new
                                                   // entry. Switching to that bank with "All"
                                                   // categories puts the new preset in the list, and
                                                   // showCurrentRow scrolls to it.
                                                   safe->editor.browserBank = safe->processor.presetBank;
                                                   safe->editor.browserCategory = "All";
                                                   safe->refresh();
                                                   safe->showCurrentRow();
                                               }
                                           });
                                   });
    addAndMakeVisible (dialog);
    dialog->setBounds (getLocalBounds());
    // The dialog covers the whole browser, and focus goes to the name field so typing starts at
    // once.
    dialog->nameEditor.grabKeyboardFocus();
}

void PresetBrowser::deleteSaveDialogs()
{
    // The loop runs backwards because removing a child shifts the indices of later children;
    // dynamic_cast skips every child that is not a save dialog.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* dialog = dynamic_cast<SaveDialog*> (getChildComponent (i)))
        {
            removeChildComponent (dialog);
            delete dialog;
        }
}

//==============================================================================
int PresetBrowser::BankModel::getNumRows()
{
    return browser->bankItems.size();
}

juce::String PresetBrowser::BankModel::getNameForRow (int row)
{
    // StringArray's operator[] returns an empty string for an out-of-range row.
    return browser->bankItems[row];
}

juce::String PresetBrowser::CatModel::getNameForRow (int row)
{
    return browser->categoryItems[row];
}

juce::String PresetBrowser::PresetModel::getNameForRow (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) browser->presetRows.size()))
        return {};
    const auto& preset = browser->processor.library[browser->presetRows[(size_t) row]];
    // A screen reader hears ", favourite" after a favourite preset's name.
    return preset.name + (browser->processor.library.isFavourite (preset) ? ", favourite" : "");
}

void PresetBrowser::BankModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, browser->bankItems.size()))
        return;

    if (selected)
        g.fillAll (palette::red.withAlpha (0.55f));

    const auto& n = browser->bankItems[row];
    // The Favourites row is gold with a filled star and its name moved aside; factory banks use
    // the normal text colour; user banks use the LCD colour and the "USER: " prefix.
    const bool favourites = n == "Favourites";
    const auto colour = favourites ? palette::gold : isFactoryBank (n) ? palette::text : palette::lcdText;

    if (favourites)
        drawStar (g, layout::browser::bankStar.translated (0.0f, (float) height / 2.0f), true, palette::gold);

    const bool user = ! favourites && ! isFactoryBank (n);
    g.setColour (colour);
    g.setFont (makeFont (13.0f, selected));
    namespace B = layout::browser;
    g.drawText (user ? "USER: " + n : n, favourites ? B::favouritesNameX : B::bankNameX, 0, width - B::bankNameTrim,
                height, juce::Justification::centredLeft, true);

    g.setColour (palette::textDim);
    g.setFont (makeFont (11.0f, false));
    // Each painted row calls filter for its bank with no category and no search, so the count
    // ignores the search box and the chosen category.
    g.drawText (juce::String ((int) browser->processor.library.filter (n, {}, {}).size()), width - B::bankCountRight, 0,
                B::bankCountWidth, height, juce::Justification::centredRight, true);
}

void PresetBrowser::BankModel::selectedRowsChanged (int row)
{
    // Selections made by refresh itself are ignored. A user's choice stores the bank and rebuilds
    // the lists, and the chosen category and search are kept.
    if (browser->updating || ! juce::isPositiveAndBelow (row, browser->bankItems.size()))
        return;
    browser->editor.browserBank = browser->bankItems[row];
    browser->refresh();
}

//==============================================================================
int PresetBrowser::CatModel::getNumRows()
{
    return browser->categoryItems.size();
}

void PresetBrowser::CatModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, browser->categoryItems.size()))
        return;

    if (selected)
        g.fillAll (palette::steel.withAlpha (0.6f));

    g.setColour (palette::text);
    g.setFont (makeFont (13.0f, selected));
    namespace B = layout::browser;
    g.drawText (browser->categoryItems[row], B::categoryNameX, 0, width - B::categoryNameTrim, height,
                juce::Justification::centredLeft, true);

    // Row 0 is "All" and is counted with an empty category. The count uses the current bank but
    // not the search text.
    const auto category = row == 0 ? juce::String() : browser->categoryItems[row];
    g.setColour (palette::textDim);
    g.setFont (makeFont (11.0f, false));
    g.drawText (
        juce::String ((int) browser->processor.library.filter (browser->editor.browserBank, category, {}).size()),
        width - B::categoryCountRight, 0, B::categoryCountWidth, height, juce::Justification::centredRight, true);
}

void PresetBrowser::CatModel::selectedRowsChanged (int row)
{
    if (browser->updating || ! juce::isPositiveAndBelow (row, browser->categoryItems.size()))
        return;
    browser->editor.browserCategory = browser->categoryItems[row];
    browser->refresh();
}

//==============================================================================
int PresetBrowser::PresetModel::getNumRows()
{
    return (int) browser->presetRows.size();
}

void PresetBrowser::PresetModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, (int) browser->presetRows.size()))
        return;

    const auto& library = browser->processor.library;
    const int index = browser->presetRows[(size_t) row];
    // A stale row whose library index is out of range paints nothing.
    if (! juce::isPositiveAndBelow (index, library.size()))
        return;

    const auto& entry = library[index];
    const bool current = index == browser->processor.currentPreset;

    // The current preset is filled red even when it is not selected; any other selected row gets
    // the edge colour; odd rows get a faint stripe.
    if (current || selected)
        g.fillAll ((current ? palette::red : palette::edge).withAlpha (0.55f));
    else if (row % 2 == 1)
        g.fillAll (palette::white.withAlpha (0.02f));

    namespace B = layout::browser;
    // The star's layout rectangle is moved down by half the row height to place it on the row's
    // vertical middle.
    const auto starBox = B::presetStar.translated (0.0f, (float) height / 2.0f);
    if (library.isFavourite (entry))
        drawStar (g, starBox, true, palette::gold);
    else
        drawStar (g, starBox, false, palette::textDim.withAlpha (0.45f));

    g.setColour (palette::text);
    // Only the current preset's name is bold.
    g.setFont (makeFont (13.0f, current));
    g.drawText (presetRowText (row, entry.name), B::presetNameX, 0, width - B::presetNameTrim, height,
                juce::Justification::centredLeft, true);

    g.setColour (palette::textDim);
    g.setFont (makeFont (11.5f, false));
    g.drawText (entry.category, width - B::presetCategoryRight, 0, B::presetCategoryWidth, height,
                juce::Justification::centredLeft, true);
    g.drawText (entry.bank, width - B::presetBankRight, 0, B::presetBankWidth, height,
                juce::Justification::centredRight, true);
}

void PresetBrowser::PresetModel::selectedRowsChanged (int row)
{
    if (browser->updating || ! juce::isPositiveAndBelow (row, (int) browser->presetRows.size()))
        return;

    // Clicks are handled by the click action; this is the keyboard moving the selection.
    const int index = browser->presetRows[(size_t) row];
    // An index that is already current (for example showCurrentRow's own selection) is not
    // reloaded. While a mouse button is down, the click handler decides instead, so a star click
    // does not load the preset.
    if (index == browser->processor.currentPreset || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;
    browser->load (index);
}

void PresetBrowser::PresetModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! juce::isPositiveAndBelow (row, (int) browser->presetRows.size()))
        return;

    const int index = browser->presetRows[(size_t) row];
    auto& library = browser->processor.library;

    // Clicks left of starClickWidth count as the star column.
    if (e.x < layout::browser::starClickWidth)
    {
        // The star area: a favourite toggle, without loading.
        if (juce::isPositiveAndBelow (index, library.size()))
            library.toggleFavourite (library[index]);
        // In the Favourites bank, a toggled preset joins or leaves the list, so the lists are
        // rebuilt. Otherwise a repaint is enough to show the star. refreshPresetState lets the
        // editor's own display follow.
        if (browser->editor.browserBank == "Favourites")
            browser->refresh();
        browser->presetList.repaint();
        browser->editor.refreshPresetState();
        return;
    }
    browser->load (index);
}

void PresetBrowser::PresetModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    // A double click acts like Return: it loads the preset and closes the browser.
    returnKeyPressed (row);
}

void PresetBrowser::PresetModel::returnKeyPressed (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) browser->presetRows.size()))
        return;

    browser->load (browser->presetRows[(size_t) row]);
    // onClose is optional; without it, the preset is loaded and the browser stays open.
    if (browser->onClose)
        browser->onClose();
}
} // namespace ui
