#pragma once
// The options overlay: window size, sound quality, velocity curve, chorus hiss, tooltips and expression, each
// change applied through the processor and written to the settings file at once; the session's tuning
// (a Scala scale and keyboard mapping, kept with the instance, not in the settings file); the user folder
// can be opened and the presets rescanned.

#include "DesktopActions.h"
#include "ExpressionRow.h"
#include "Overlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VelmorProcessor;
class VelmorEditor;
struct UserSettings;

namespace ui
{
class OptionsPanel : public Overlay
{
public:
    OptionsPanel (VelmorProcessor& processor, VelmorEditor& editor);
    ~OptionsPanel() override;

    // Lights the buttons and sets the toggles from the processor's settings, without notifications.
    void refreshButtons();

    void paint (juce::Graphics& g) override;
    void resized() override;

    VelmorProcessor& processor;
    VelmorEditor& editor;

    juce::OwnedArray<juce::TextButton> sizeButtons;    // "75%" ... "150%"
    juce::OwnedArray<juce::TextButton> qualityButtons; // "ECO (2x)", "HIGH (4x)"
    juce::OwnedArray<juce::TextButton> curveButtons;   // "SOFT", "LINEAR", "HARD"
    juce::ToggleButton chorusNoiseToggle { "Juno chorus BBD hiss" };
    juce::ToggleButton tooltipsToggle { "Show tooltips" };
    juce::TextButton openFolderButton { "OPEN USER FOLDER" }, rescanButton { "RESCAN PRESETS" },
        closeButton { "CLOSE" };
    juce::OwnedArray<juce::TextButton> tuningButtons; // "LOAD SCALE...", "LOAD MAPPING...", "RESET"
    juce::OwnedArray<juce::TextButton> learnButtons;  // "LEARN", "FORGET ALL", "SAVE AS DEFAULT"
    juce::ToggleButton aftertouchToggle { "Aftertouch acts with the mod wheel" };
    ExpressionRow expression; // MPE and the amounts of per-note expression

    // Loads a .scl or .kbm file into the session's tuning; the row then shows the tuning, after a refusal with
    // the reason the file was not loaded.
    void loadTuningFile (const juce::File& file);
    // Shows the session's tuning under the tuning row.
    void showTuning();
    // The text under the tuning row: the tuning's description, after a refused load with its reason.
    juce::String tuningText() const { return tuningStatus; }

    // The line under the window sizes: they are remembered, and the stored one shown smaller where it does not
    // fit the display.
    juce::String windowSizeText() const;

    DesktopActions desktop = DesktopActions::system();

private:
    // A copy of the processor's settings changed by `change` is applied through the processor, then the
    // processor's settings are written to the settings file.
    void applyChange (const std::function<void (UserSettings&)>& change);
    void chooseTuningFile (const juce::String& title, const juce::String& patterns);

    std::unique_ptr<juce::FileChooser> chooser;
    juce::String tuningStatus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsPanel)
};
} // namespace ui
