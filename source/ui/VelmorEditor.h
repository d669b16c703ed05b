#pragma once
// The plug-in window: a fixed 1360 x 810 hardware-style panel, scaled as a unit, with the header
// (logo, preset bar, display), three rows of sections holding every parameter control, the
// performance row with wheels and keyboard, one overlay panel at a time and dropped preset files.

#include "ChoiceBox.h"
#include "ChorusButtons.h"
#include "DisplayAccess.h"
#include "EnvGraph.h"
#include "FocusOutline.h"
#include "Keyboard.h"
#include "LedButton.h"
#include "Overlay.h"
#include "PanelLayout.h"
#include "ParamTable.h"
#include "LearnOverlay.h"
#include "ParamHoverListener.h"
#include "ParamSlider.h"
#include "StarButton.h"
#include "VelmorLookAndFeel.h"
#include "Wheel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

class VelmorProcessor;

class VelmorEditor : public juce::AudioProcessorEditor,
                     public ui::ParamHoverListener,
                     public juce::FileDragAndDropTarget,
                     public juce::Timer,
                     private juce::KeyListener
{
public:
    static constexpr int kPanelWidth = ui::layout::panelWidth;
    static constexpr int kPanelHeight = ui::layout::panelHeight;

    // The whole panel in panel units; the editor scales it as one.
    class Content : public juce::Component
    {
    public:
        explicit Content (VelmorEditor* owner);
        void paint (juce::Graphics& g) override;
        void mouseUp (const juce::MouseEvent& e) override;

    private:
        VelmorEditor* editor;
    };

    // The overlay panels the preset bar opens.
    enum class OverlayKind
    {
        browser,
        save,
        options,
        about
    };

    explicit VelmorEditor (VelmorProcessor& processor);
    ~VelmorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Window scale in percent (60 ... 200); stores it in the settings when it changed, and shows the panel at
    // it, or at the scale the display allows where it does not fit (see WindowScale).
    void setScale (int percent);
    // Shows the stored scale as the display the editor is on allows it; limits the corner drag to that display.
    void fitToDisplay();
    void parentHierarchyChanged() override;
    // The usable area of the display the editor is on; empty while it is on none (off screen), where every
    // scale is shown as stored.
    std::function<juce::Rectangle<int>()> usableArea;
    // The scale the panel is shown at.
    int shownScale() const { return scaleShown; }

    // Takes ownership of the overlay and shows it over the section rows, replacing any open one.
    void showOverlay (ui::Overlay* newOverlay);
    void closeOverlay();
    // The preset bar's BROWSE, OPTIONS and ABOUT: opens the panel, or closes it when it is the open one.
    void toggleOverlay (OverlayKind kind);
    // A new overlay panel of this kind.
    ui::Overlay* createOverlay (OverlayKind kind);
    // Completion of the save dialog: closes it later and, after a save, refreshes the preset display.
    void saveFinished (bool saved);

    void paramHovered (int32_t index) override;
    void paramLearnRequested (int32_t index) override;

    // MIDI learn: shows or hides the learn layer over the panel; startLearning shows it with this parameter
    // waiting for its controller.
    void setLearnMode (bool on);
    void startLearning (int parameter);
    bool isLearning() const { return learnOverlay != nullptr; }

    // Undo, redo and A/B: the menu a Shift + click on the display opens, and its commands.
    enum EditCommand
    {
        undoCommand = 1,
        redoCommand,
        copyToBCommand,
        compareCommand
    };
    void showEditMenu();
    // Where the edit menu opens from, on the screen: the display.
    juce::Rectangle<int> editMenuArea() const;
    void editCommand (int command);
    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo; Space presses a focused button or opens a focused list;
    // Tab with nothing of the panel focused goes to its first control (Shift+Tab: its last).
    bool keyPressed (const juce::KeyPress& key) override;

    // The panel's controls in reading order, as Tab and Shift+Tab walk them and a screen reader lists them:
    // the preset bar with the display, then the sections' controls (see layout::parametersInReadingOrder) with
    // the envelope pictures after their sections, then the wheels and the keyboard (the pictures and the
    // keyboard are listed for a screen reader; Tab passes them by).
    const std::vector<juce::Component*>& focusOrder() const { return readingOrder; }
    // Gives the keyboard focus to the first (or last) control that can take it.
    void focusFirstControl (bool last = false);

    void refreshPresetState();
    void updateControlStates();
    void stepPreset (int delta);
    std::vector<int> browserList() const;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void timerCallback() override;

    void paintContent (juce::Graphics& g);

    // A mouse-up on the panel at this panel position: the logo opens About, the display the browser (with Shift,
    // the edit menu; in the Standalone with no audio output, the audio settings).
    void panelClicked (juce::Point<int> position, juce::ModifierKeys mods = {});

    // The display's status line: a result message (3.5 s), else the hovered parameter and its value (until
    // the timer finds the mouse off its control, or the control covered), else, in the Standalone with no audio
    // output playing, kNoOutputText, else empty.
    juce::String displayStatus() const;
    static constexpr const char* kNoOutputText = "NO AUDIO OUTPUT  -  CLICK HERE FOR AUDIO SETTINGS";
    // The current preset's position in the stepping list, as "007/128"; empty when it is not listed.
    juce::String displayCounter() const;

    // The component that edits parameter `index`, or none.
    juce::Component* controlFor (int index) const;
    // Whether the mouse still rests on the hovered parameter's control, and no overlay or learn layer covers it.
    bool hoverHolds() const;

    //==============================================================================
    juce::String browserBank { "Velmor Factory" };
    juce::String browserCategory { "All" };
    juce::String browserSearch;

    VelmorProcessor& processor;
    ui::VelmorLookAndFeel lookAndFeel;
    Content content;

    juce::OwnedArray<ui::ParamSlider> sliders;
    juce::OwnedArray<ui::ChoiceBox> choiceBoxes;
    juce::OwnedArray<ui::LedButton> ledButtons;
    std::unique_ptr<ui::ChorusButtons> chorusButtons;
    std::unique_ptr<ui::EnvGraph> env1Graph, env2Graph;
    std::unique_ptr<ui::Wheel> pitchWheel, modWheel;
    std::unique_ptr<ui::Keyboard> keyboard;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    ui::StarButton favButton { "fav" };
    juce::TextButton prevButton { "<" }, nextButton { ">" }, browseButton { "BROWSE" }, saveButton { "SAVE" },
        optionsButton { "OPTIONS" }, aboutButton { "ABOUT" };

    ui::DisplayAccess displayAccess;
    std::unique_ptr<ui::FocusOutline> focusOutline;

    std::unique_ptr<ui::Overlay> overlay;
    std::unique_ptr<ui::LearnOverlay> learnOverlay;
    // Where the keyboard focus was when an overlay or the learn layer opened: it goes back there when it closes.
    juce::Component::SafePointer<juce::Component> focusBeforeOverlay;
    int learnChanges = -1;                          // the learn map's change count the learn layer shows
    OverlayKind overlayKind = OverlayKind::browser; // kind of the open overlay, when there is one

    int32_t hoverIndex = -1;
    int32_t lastSerial = -1;
    std::array<float, kNumParams> lastValues {};
    int32_t pendingScale = 0;
    int32_t saveCountdown = 0;
    bool settingScale = false;
    int scaleShown = 100;
    bool wasOnScreen = false;
    juce::String message;
    uint32_t messageTime = 0;
    std::map<int, juce::Component*> controls;

    bool outputSilent = false; // the Standalone's output report as last shown
    int idleTicks = 0;         // timer ticks without a parameter change, for the slow display refresh

private:
    // The window's keys (the host's or the app's top-level component) reach the panel with nothing focused.
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void takeFocusForOverlay();
    void giveFocusBack (juce::Component* fallback);

    std::vector<juce::Component*> readingOrder;
    juce::Component::SafePointer<juce::Component> listenedTopLevel;

    void addControl (const ui::layout::ControlRow& row);
    void repaintDisplay();
    void paintDisplay (juce::Graphics& g);
    void paintLogo (juce::Graphics& g);
    static void paintSection (juce::Graphics& g, const ui::layout::Section& section);
    static void paintCheek (juce::Graphics& g, juce::Rectangle<int> area);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorEditor)
};
