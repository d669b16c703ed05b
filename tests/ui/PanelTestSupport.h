#pragma once
// Shared pieces of the overlay panel tests: the browser on a real editor, dump files, and a look at
// the modal alert window the browser's NEW BANK and DELETE open.

#include "../presets/SyxDumps.h"
#include "Palette.h"
#include "PresetBrowser.h"
#include "UiTestSupport.h"

#include <dlfcn.h>
#include <memory>

// The framework leaves X error handling to the host process, and Xlib's own handler ends the process.
// On a bare X server (no window manager) a window's creation can fail a property request harmlessly;
// like a host, the test process ignores such errors so the alert windows can open.
inline void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

// Writes a SysEx dump file into a folder of its own (made when missing).
inline juce::File writeDump (const juce::File& dir, const juce::String& fileName, const Bytes& bytes)
{
    dir.createDirectory();
    const auto file = dir.getChildFile (fileName);
    file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// The alert window that is waiting for an answer, or none.
inline juce::AlertWindow* openAlert()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
            return alert;
    return nullptr;
}

// Answers the open alert with one of its buttons and lets the answer arrive.
inline void answerAlert (juce::AlertWindow& alert, const juce::String& button)
{
    alert.triggerButtonClick (button);
    for (int i = 0; i < 50 && openAlert() != nullptr; ++i)
        runMessageLoop (20);
    runMessageLoop (20);
}

// The preset browser at the editor's overlay size, on a real editor over a private library, with the
// desktop requests recorded instead of carried out.
class BrowserTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ignoreXErrors();
        dumps = uniqueTempFolder ("velmor-dumps-");
        openBrowser();
    }

    void TearDown() override
    {
        browser.reset();
        dumps.deleteRecursively();
        EditorTest::TearDown();
    }

    void openBrowser()
    {
        browser.reset();
        browser = std::make_unique<ui::PresetBrowser> (*processor, *editor);
        browser->desktop.openFolder = [this] (const juce::File& f) { openedFolders.add (f); };
        browser->onClose = [this] { ++closes; };
        browser->setBounds (0, 0, 1324, 577);
    }

    // Library index shown in preset row r.
    int rowIndex (int r) const { return browser->presetRows.at ((size_t) r); }

    const PresetRecord& rowEntry (int r) const { return processor->library[rowIndex (r)]; }

    // Row of the current preset in the preset list, or -1.
    int currentRow() const
    {
        for (size_t r = 0; r < browser->presetRows.size(); ++r)
            if (browser->presetRows[r] == processor->currentPreset)
                return (int) r;
        return -1;
    }

    // A click on preset row r at x within the row.
    void clickRow (int r, float x)
    {
        browser->presetModel.listBoxItemClicked (r, mouseAt (browser->presetList, x, 11.0f));
    }

    juce::String statusText() const { return browser->status.getText(); }

    std::unique_ptr<ui::PresetBrowser> browser;
    juce::File dumps;
    juce::Array<juce::File> openedFolders;
    int closes = 0;
};
