// The save dialog's fields, its save into a user bank and its painted box.
#include "SaveDialog.h"
#include "Fonts.h"
#include "LibraryFolder.h"
#include "Palette.h"
#include "VelmorProcessor.h"

namespace ui
{
SaveDialog::SaveDialog (VelmorProcessor& p, std::function<void (bool)> done) : processor (p), onDone (std::move (done))
{
    // The name starts as the current preset's name; false sends no change notification.
    nameEditor.setText (processor.presetName, false);
    nameEditor.setTitle ("Preset name");
    categoryBox.setTitle ("Category");
    bankBox.setTitle ("User bank");
    nameEditor.setFont (makeFont (14.0f, false));
    // Return saves (below); Escape travels on to the owner.
    nameEditor.setEscapeAndReturnKeysConsumed (false);

    for (auto* label : { &nameLabel, &categoryLabel, &bankLabel })
    {
        label->setFont (makeFont (12.0f, true));
        addAndMakeVisible (label);
    }

    const auto& categories = presetCategories();
    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i + 1);
    // A preset with no category is offered "Poly".
    categoryBox.setText (processor.presetCategory.isEmpty() ? juce::String ("Poly") : processor.presetCategory,
                         juce::dontSendNotification);

    auto banks = userBankNames();
    // With no user banks yet, "User" is offered, so banks[0] always exists.
    if (banks.isEmpty())
        banks.add ("User");
    for (int i = 0; i < banks.size(); ++i)
        bankBox.addItem (banks[i], i + 1);
    // The bank box is editable, so a new bank name can be typed.
    bankBox.setEditableText (true);
    const auto& bank = processor.presetBank;
    const bool factoryBank = bank == "Velmor Factory" || bank == "JX Tones" || bank == "Juno Tones";
    // The box is never preset to a factory bank: a factory or empty current bank is replaced by
    // the first user bank.
    bankBox.setText (bank.isNotEmpty() && ! factoryBank ? bank : banks[0], juce::dontSendNotification);

    for (juce::Component* c :
         std::initializer_list<juce::Component*> { &nameEditor, &categoryBox, &bankBox, &saveButton, &cancelButton })
        addAndMakeVisible (c);

    saveButton.onClick = [this] { save(); };
    nameEditor.onReturnKey = [this] { save(); };
    cancelButton.onClick = [this]
    {
        if (onDone)
            onDone (false);
    };
}

SaveDialog::~SaveDialog() = default;

void SaveDialog::save()
{
    // The name and the bank are sanitised; the category is taken as the box shows it.
    const auto name = sanitiseName (nameEditor.getText());
    const auto bank = sanitiseName (bankBox.getText());
    const auto category = categoryBox.getText();

    // The array is zero-filled before the processor fills in its parameter values.
    float values[kNumParams] = {};
    processor.captureValues (values);
    const auto file = processor.library.savePreset (bank, name, category, values);
    // A default-constructed File means the preset could not be written.
    if (file == juce::File())
    {
        // The dialog stays open, so the sound can be saved under another name or bank.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Save preset",
                                                "Could not write \"" + name + "\" into bank \"" + bank + "\".", {},
                                                this);
        return;
    }

    processor.presetName = name;
    processor.presetBank = file.getParentDirectory().getFileName(); // the bank as its folder is named
    processor.presetCategory = category;
    // The new preset becomes current, looked up by the bank's folder name and the saved name. The
    // modified flag is cleared because the sound now matches the stored preset.
    processor.currentPreset = processor.library.find (processor.presetBank, name);
    processor.modified = false;
    ++processor.presetSerial;

    // The owner deletes the dialog in response, so nothing here may touch members after this call.
    if (onDone)
        onDone (true);
}

// Example: in a 900 by 600 dialog with a 400 by 250 panel, the origin is (250, 175).
juce::Point<int> SaveDialog::panelOrigin() const
{
    // Integer division rounds towards zero, also when the dialog is smaller than its panel.
    return { (getWidth() - kPanelWidth) / 2, (getHeight() - kPanelHeight) / 2 };
}

void SaveDialog::paint (juce::Graphics& g)
{
    // The veil covers the whole parent, not just the panel.
    g.fillAll (palette::dialogVeil);

    const auto origin = panelOrigin().toFloat();
    const float x0 = origin.x, y0 = origin.y;

    g.setColour (palette::panel);
    g.fillRoundedRectangle (x0, y0, (float) kPanelWidth, (float) kPanelHeight, 8.0f);

    // Only the title bar's top corners are rounded.
    g.setColour (palette::red);
    const float bar = layout::saveDialog::titleBarHeight;
    g.fillRoundedRectangle (x0, y0, (float) kPanelWidth, bar, 8.0f);
    // This rectangle covers the lower half of the bar, squaring off its bottom corners.
    g.fillRect (x0, y0 + bar / 2.0f, (float) kPanelWidth, bar / 2.0f);

    g.setColour (palette::white);
    g.setFont (makeFont (13.5f, true));
    // The title's rectangle is relative to the panel, so it is shifted by the panel's origin.
    g.drawText ("SAVE PRESET", layout::saveDialog::title.translated (x0, y0), juce::Justification::centredLeft, true);
}

void SaveDialog::resized()
{
    const auto o = panelOrigin();
    namespace L = layout::saveDialog;
    // Every layout rectangle is relative to the panel and is moved by its origin, so the controls
    // stay centred with the panel at any dialog size.
    nameLabel.setBounds (L::nameLabel + o);
    nameEditor.setBounds (L::nameEditor + o);
    categoryLabel.setBounds (L::categoryLabel + o);
    categoryBox.setBounds (L::categoryBox + o);
    bankLabel.setBounds (L::bankLabel + o);
    bankBox.setBounds (L::bankBox + o);
    saveButton.setBounds (L::saveButton + o);
    cancelButton.setBounds (L::cancelButton + o);
}
} // namespace ui
