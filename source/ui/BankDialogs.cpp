// The preset browser's NEW BANK and DELETE: two small alert windows that change the user library.

#include "LibraryFolder.h"
#include "PresetBrowser.h"
#include "VelmorEditor.h"
#include "VelmorProcessor.h"

namespace ui
{
void PresetBrowser::newBank()
{
    auto* alert =
        new juce::AlertWindow ("New bank", "Name of the new user bank:", juce::MessageBoxIconType::NoIcon, this);
    alert->addTextEditor ("name", "My Bank");
    alert->addButton ("CREATE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    alert->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The window deletes itself when dismissed, after this callback has read its field.
    alert->enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [safe = juce::Component::SafePointer<PresetBrowser> (this),
                                 window = juce::Component::SafePointer<juce::AlertWindow> (alert)] (int result)
                                {
                                    if (result == 1 && safe != nullptr && window != nullptr)
                                        safe->createBankNamed (window->getTextEditorContents ("name"));
                                }),
                            true);
}

void PresetBrowser::createBankNamed (const juce::String& text)
{
    const auto name = sanitiseName (text);
    if (! processor.library.createBank (name))
    {
        status.setText ("Could not create the bank \"" + name + "\".", juce::dontSendNotification);
        return;
    }
    editor.browserBank = bankFolder (name).getFileName(); // the bank as its folder is named
    editor.browserCategory = "All";
    refresh();
}

void PresetBrowser::deleteSelected()
{
    const int row = presetList.getSelectedRow();
    if (! juce::isPositiveAndBelow (row, (int) presetRows.size()))
        return;

    const int index = presetRows[(size_t) row];
    if (! juce::isPositiveAndBelow (index, processor.library.size()))
        return;

    // The copy travels with the question, so library changes meanwhile do not change what is deleted.
    const PresetRecord entry = processor.library[index];
    if (entry.isFactory)
    {
        status.setText ("Factory presets cannot be deleted.", juce::dontSendNotification);
        return;
    }

    juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::QuestionIcon, "Delete preset", deleteQuestion (entry), "DELETE", "CANCEL", this,
        juce::ModalCallbackFunction::create (
            [safe = juce::Component::SafePointer<PresetBrowser> (this), entry] (int result)
            {
                if (result == 1 && safe != nullptr)
                    safe->deleteEntry (entry);
            }));
}

juce::String PresetBrowser::deleteQuestion (const PresetRecord& entry)
{
    return "Delete \"" + entry.name + "\" from bank \"" + entry.bank + "\"?";
}

void PresetBrowser::deleteEntry (const PresetRecord& entry)
{
    auto& library = processor.library;
    library.deletePreset (entry);

    // Indices have moved; the current preset is found again (-1 when it was the one deleted).
    processor.currentPreset = library.find (processor.presetBank, processor.presetName);
    refresh();
    // The preset bar's star and counter follow the current preset, which may be gone now.
    editor.refreshPresetState();
}
} // namespace ui
