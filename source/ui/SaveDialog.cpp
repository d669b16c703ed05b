#include "SaveDialog.h"
#include "Fonts.h"
#include "LibraryFolder.h"
#include "Palette.h"
#include "VelmorProcessor.h"

namespace ui
{
SaveDialog::SaveDialog (VelmorProcessor& p, std::function<void (bool)> done) : processor (p), onDone (std::move (done))
{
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
    categoryBox.setText (processor.presetCategory.isEmpty() ? juce::String ("Poly") : processor.presetCategory,
                         juce::dontSendNotification);

    auto banks = userBankNames();
    if (banks.isEmpty())
        banks.add ("User");
    for (int i = 0; i < banks.size(); ++i)
        bankBox.addItem (banks[i], i + 1);
    bankBox.setEditableText (true);
    const auto& bank = processor.presetBank;
    const bool factoryBank = bank == "Velmor Factory" || bank == "JX Tones" || bank == "Juno Tones";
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
    const auto name = sanitiseName (nameEditor.getText());
    const auto bank = sanitiseName (bankBox.getText());
    const auto category = categoryBox.getText();

    float values[kNumParams] = {};
    processor.captureValues (values);
    const auto file = processor.library.savePreset (bank, name, category, values);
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
    processor.currentPreset = processor.library.find (processor.presetBank, name);
    processor.modified = false;
    ++processor.presetSerial;

    if (onDone)
        onDone (true);
}

juce::Point<int> SaveDialog::panelOrigin() const
{
    // Integer division rounds towards zero, also when the dialog is smaller than its panel.
    return { (getWidth() - kPanelWidth) / 2, (getHeight() - kPanelHeight) / 2 };
}

void SaveDialog::paint (juce::Graphics& g)
{
    g.fillAll (palette::dialogVeil);

    const auto origin = panelOrigin().toFloat();
    const float x0 = origin.x, y0 = origin.y;

    g.setColour (palette::panel);
    g.fillRoundedRectangle (x0, y0, (float) kPanelWidth, (float) kPanelHeight, 8.0f);

    // Only the title bar's top corners are rounded.
    g.setColour (palette::red);
    g.fillRoundedRectangle (x0, y0, (float) kPanelWidth, 28.0f, 8.0f);
    g.fillRect (x0, y0 + 14.0f, (float) kPanelWidth, 14.0f);

    g.setColour (palette::white);
    g.setFont (makeFont (13.5f, true));
    g.drawText ("SAVE PRESET", juce::Rectangle<float> (x0 + 12.0f, y0, 436.0f, 28.0f), juce::Justification::centredLeft,
                true);
}

void SaveDialog::resized()
{
    const auto o = panelOrigin();
    nameLabel.setBounds (o.x + 16, o.y + 44, 100, 30);
    nameEditor.setBounds (o.x + 116, o.y + 44, 328, 30);
    categoryLabel.setBounds (o.x + 16, o.y + 82, 100, 30);
    categoryBox.setBounds (o.x + 116, o.y + 82, 328, 30);
    bankLabel.setBounds (o.x + 16, o.y + 120, 100, 30);
    bankBox.setBounds (o.x + 116, o.y + 120, 328, 30);
    saveButton.setBounds (o.x + 214, o.y + 184, 110, 30);
    cancelButton.setBounds (o.x + 334, o.y + 184, 110, 30);
}
} // namespace ui
