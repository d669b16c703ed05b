#pragma once
// The preset browser overlay: banks, categories and the presets of the chosen bank and category,
// narrowed by a search field. A click loads a preset, a click on its star makes it a favourite, a
// double click (or Return) loads it and closes the browser. Below the lists: SysEx import, save as,
// new bank, delete, open the banks folder, and a status line. The selection itself (bank, category,
// search text) lives in the editor, so it survives closing and reopening the browser.

#include "DesktopActions.h"
#include "Overlay.h"
#include "PresetRecord.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class VelmorProcessor;
class VelmorEditor;

namespace ui
{
class PresetBrowser : public Overlay
{
public:
    PresetBrowser (VelmorProcessor& processor, VelmorEditor& editor);
    ~PresetBrowser() override;

    // Rebuilds all three lists from the library and the editor's selection. The editor calls it
    // whenever the current preset changes while the browser is open.
    void refresh();

    // IMPORT SYX...: asks for dump files with the system's file dialog, then imports them.
    void importSyx();
    // The import of the chosen files (an empty list is a cancelled dialog).
    void importFiles (const juce::Array<juce::File>& files);

    // SAVE AS...: a save dialog over the whole browser; a save selects the saved preset.
    void showSaveDialog();

    // NEW BANK: asks for a name, then creates the bank.
    void newBank();
    // The bank creation once a name was given: the bank is created and selected.
    void createBankNamed (const juce::String& text);

    // DELETE: refuses factory presets, otherwise asks before deleting the selected row's preset.
    void deleteSelected();
    // The question DELETE asks about a preset.
    static juce::String deleteQuestion (const PresetRecord& entry);
    // The deletion once confirmed, of a copy of the entry taken when the question was asked.
    void deleteEntry (const PresetRecord& entry);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // A preset row's text: its 1-based number with three digits, three spaces, the name.
    static juce::String presetRowText (int row, const juce::String& name);

    //==============================================================================
    struct BankModel : juce::ListBoxModel
    {
        explicit BankModel (PresetBrowser* owner) : browser (owner) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::String getNameForRow (int row) override; // for a screen reader
        PresetBrowser* browser;
    };

    struct CatModel : juce::ListBoxModel
    {
        explicit CatModel (PresetBrowser* owner) : browser (owner) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
        void selectedRowsChanged (int lastRowSelected) override;
        juce::String getNameForRow (int row) override;
        PresetBrowser* browser;
    };

    struct PresetModel : juce::ListBoxModel
    {
        explicit PresetModel (PresetBrowser* owner) : browser (owner) {}
        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
        void selectedRowsChanged (int lastRowSelected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
        void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
        void returnKeyPressed (int lastRowSelected) override;
        juce::String getNameForRow (int row) override;
        PresetBrowser* browser;
    };

    //==============================================================================
    VelmorProcessor& processor;
    VelmorEditor& editor;

    juce::StringArray bankItems;
    juce::StringArray categoryItems;
    std::vector<int> presetRows;

    BankModel bankModel { this };
    CatModel categoryModel { this };
    PresetModel presetModel { this };

    juce::ListBox bankList { "banks", &bankModel };
    juce::ListBox categoryList { "cats", &categoryModel };
    juce::ListBox presetList { "presets", &presetModel };

    juce::TextEditor searchBox;

    juce::TextButton importButton { "IMPORT SYX..." }, saveAsButton { "SAVE AS..." }, deleteButton { "DELETE" },
        newBankButton { "NEW BANK" }, openFolderButton { "OPEN FOLDER" }, closeButton { "CLOSE" };

    juce::Label status;

    bool updating = false;
    std::unique_ptr<juce::FileChooser> chooser;

    DesktopActions desktop = DesktopActions::system();

private:
    // The row of presetRows holding the current preset, or -1.
    int currentRow() const;
    // Selects the current preset's row (when listed) and scrolls it into view.
    void showCurrentRow();
    // Loads library entry i and lets the editor show it.
    void load (int index);
    void deleteSaveDialogs();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
} // namespace ui
