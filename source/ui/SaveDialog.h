#pragma once
// The save dialog: stores the current sound as a user preset under a name, a category and a user
// bank (picked from the list or typed). It covers its parent; the visible panel is a box centred in it
// (its size in PanelLayout.h). Shown by the editor's SAVE button and inside the preset browser for SAVE AS...

#include "Overlay.h"
#include "PanelLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VelmorProcessor;

namespace ui
{
class SaveDialog : public Overlay
{
public:
    static constexpr int kPanelWidth = layout::saveDialog::width;
    static constexpr int kPanelHeight = layout::saveDialog::height;

    // onDone is called with true after a save and with false by CANCEL; the owner removes the dialog.
    SaveDialog (VelmorProcessor& processor, std::function<void (bool)> onDone);
    ~SaveDialog() override;

    // Saves the current sound with the dialog's name, category and bank and makes it the current preset.
    void save();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The visible panel's top-left corner, centred in the dialog's bounds.
    juce::Point<int> panelOrigin() const;

    VelmorProcessor& processor;
    std::function<void (bool)> onDone;

    juce::TextEditor nameEditor;
    juce::ComboBox categoryBox;
    juce::ComboBox bankBox;
    juce::TextButton saveButton { "SAVE" }, cancelButton { "CANCEL" };
    juce::Label nameLabel { {}, "NAME" }, categoryLabel { {}, "CATEGORY" }, bankLabel { {}, "USER BANK" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveDialog)
};
} // namespace ui
