// The options overlay's rows, what each button changes, and their painting and places.
#include "OptionsPanel.h"
#include "Fonts.h"
#include "LibraryFolder.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "TuningFiles.h"
#include "UserSettings.h"
#include "VelmorEditor.h"
#include "VelmorProcessor.h"
#include "WindowScale.h"

namespace ui
{
namespace
{
// Oversampling factors indexed like qualityButtons. Button i stores kFactors[i] and is lit when
// the setting equals it, so the two lists must keep the same order and length.
const int kFactors[] = { 2, 4 };

// Lays out one row of buttons from x: each gets at most its width of what is left of the row, and
// the gap after it is taken from what is left too.
template <typename Buttons>
void layoutRow (const Buttons& buttons, int x, int y, int rowWidth, int buttonWidth, int height)
{
    // A negative row width counts as zero, so every button then gets width 0 and they all stack at
    // x. For example, a 170-wide row with 80-wide buttons and a gap of 6 gives widths 80, 80 (then
    // a gap of 4, all that is left) and 0.
    int remaining = juce::jmax (0, rowWidth);
    for (auto* button : buttons)
    {
        const int w = juce::jmin (remaining, buttonWidth);
        button->setBounds (x, y, w, height);
        remaining -= w;
        // The gap is cut to what is left as well, so the running x never passes the row's start
        // plus its width.
        const int gap = juce::jmin (remaining, layout::options::buttonGap);
        remaining -= gap;
        x += w + gap;
    }
}
} // namespace

// Every button is built first, then titled, coloured, added and given a handler. The handlers
// index the arrays by position, so the order of the captions here fixes what each button does.
OptionsPanel::OptionsPanel (VelmorProcessor& p, VelmorEditor& e) : processor (p), editor (e)
{
    // There is one size button per listed scale, captioned with the number and a percent sign;
    // refreshButtons reads the number back from this caption.
    for (int scale : windowScale::listed)
        sizeButtons.add (new juce::TextButton (juce::String (scale) + "%"));
    qualityButtons.add (new juce::TextButton ("ECO (2x)"));
    qualityButtons.add (new juce::TextButton ("HIGH (4x)"));
    for (const char* caption : { "SOFT", "LINEAR", "HARD" })
        curveButtons.add (new juce::TextButton (caption));
    for (const auto& caption : { juce::String::fromUTF8 ("LOAD SCALE\xe2\x80\xa6"),
                                 juce::String::fromUTF8 ("LOAD MAPPING\xe2\x80\xa6"), juce::String ("RESET") })
        tuningButtons.add (new juce::TextButton (caption));
    for (const char* caption : { "LEARN", "FORGET ALL", "SAVE AS DEFAULT" })
        learnButtons.add (new juce::TextButton (caption));

    // A screen reader names each button with its row.
    for (auto* b : sizeButtons)
        b->setTitle ("Window size " + b->getButtonText());
    for (auto* b : qualityButtons)
        b->setTitle ("Sound quality " + b->getButtonText());
    for (auto* b : curveButtons)
        b->setTitle ("Velocity curve " + b->getButtonText());
    // The tuning and learn buttons are titled one by one, by the index each got when it was added
    // above.
    tuningButtons[0]->setTitle ("Load a Scala scale");
    tuningButtons[1]->setTitle ("Load a keyboard mapping");
    tuningButtons[2]->setTitle ("Reset the tuning to 12-TET");
    learnButtons[0]->setTitle ("MIDI learn");
    learnButtons[1]->setTitle ("Forget all learned controllers");
    learnButtons[2]->setTitle ("Save the learned controllers as default");

    for (auto* toggle : { &chorusNoiseToggle, &tooltipsToggle, &aftertouchToggle })
    {
        toggle->setColour (juce::ToggleButton::textColourId, palette::text);
        toggle->setColour (juce::ToggleButton::tickColourId, palette::lcdText);
    }

    for (auto* list : { &sizeButtons, &qualityButtons, &curveButtons, &tuningButtons, &learnButtons })
        for (auto* b : *list)
            addAndMakeVisible (b);
    for (juce::Component* c :
         std::initializer_list<juce::Component*> { &chorusNoiseToggle, &tooltipsToggle, &aftertouchToggle, &expression,
                                                   &openFolderButton, &rescanButton, &closeButton })
        addAndMakeVisible (c);
    // The expression row hands back a change to the settings, which goes through the same
    // apply-and-save path as this panel's own buttons.
    expression.onChange = [this] (const std::function<void (UserSettings&)>& change) { applyChange (change); };

    for (int i = 0; i < sizeButtons.size(); ++i)
        sizeButtons[i]->onClick = [this, scale = windowScale::listed[i]]
        {
            // The scale does not pass through applySettings. A copy of the settings with the new
            // scale is saved, the editor resizes through setScale, and refreshButtons then lights
            // the new size.
            auto stored = processor.settings;
            stored.uiScale = scale;
            saveSettings (stored);
            editor.setScale (scale);
            refreshButtons();
        };
    // ECO stores 2 as the oversampling and HIGH stores 4.
    for (int i = 0; i < qualityButtons.size(); ++i)
        qualityButtons[i]->onClick = [this, factor = kFactors[i]]
        { applyChange ([factor] (UserSettings& s) { s.oversampling = factor; }); };
    // The curve is stored as the button's index: SOFT 0, LINEAR 1, HARD 2.
    for (int i = 0; i < curveButtons.size(); ++i)
        curveButtons[i]->onClick = [this, i] { applyChange ([i] (UserSettings& s) { s.velocityCurve = i; }); };
    chorusNoiseToggle.onClick = [this]
    {
        const bool on = chorusNoiseToggle.getToggleState();
        applyChange ([on] (UserSettings& s) { s.chorusNoise = on; });
    };
    // The editor makes its tooltip window when it opens, so this shows from the next opening.
    tooltipsToggle.onClick = [this]
    {
        const bool on = tooltipsToggle.getToggleState();
        applyChange ([on] (UserSettings& s) { s.tooltips = on; });
    };
    openFolderButton.onClick = [this]
    {
        const auto folder = libraryFolder();
        // The folder is created first, so it can be opened even before anything has been written
        // to it.
        folder.createDirectory();
        desktop.openFolder (folder);
    };
    rescanButton.onClick = [this] { processor.library.rescan(); };
    tuningButtons[0]->onClick = [this] { chooseTuningFile ("Load a Scala scale", "*.scl;*.SCL"); };
    tuningButtons[1]->onClick = [this] { chooseTuningFile ("Load a keyboard mapping", "*.kbm;*.KBM"); };
    // The learn layer replaces this panel: it opens once the click is over.
    learnButtons[0]->onClick = [this]
    {
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<VelmorEditor> (&editor)]
            {
                // The SafePointer turns the deferred call into nothing if the editor was deleted
                // before the message loop runs it.
                if (safe != nullptr)
                    safe->setLearnMode (true);
            });
    };
    // Both act at once on the processor's learn map and change none of the settings this panel
    // shows, so no refresh follows.
    learnButtons[1]->onClick = [this] { processor.midiLearn.clear(); };
    learnButtons[2]->onClick = [this] { processor.midiLearn.saveAsDefault(); };
    aftertouchToggle.onClick = [this]
    {
        const bool on = aftertouchToggle.getToggleState();
        applyChange ([on] (UserSettings& s) { s.aftertouchMod = on; });
    };
    tuningButtons[2]->onClick = [this]
    {
        // The tuning is reset in the processor, and the status line is then rebuilt from its
        // description.
        processor.tuning.reset();
        showTuning();
    };
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };

    // These run once so the panel opens showing the current settings and tuning instead of the
    // buttons' default states.
    refreshButtons();
    showTuning();
}

OptionsPanel::~OptionsPanel() = default;

void OptionsPanel::chooseTuningFile (const juce::String& title, const juce::String& patterns)
{
    // The chooser is kept in a member because launchAsync returns at once and the dialog needs the
    // object alive until its callback. A new choice replaces the previous chooser, and the last
    // argument asks for the platform's own dialog.
    chooser = std::make_unique<juce::FileChooser> (title, tuningChooserFolder (processor), patterns, true);
    const int modes = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    chooser->launchAsync (modes,
                          [safe = juce::Component::SafePointer<OptionsPanel> (this)] (const juce::FileChooser& fc)
                          {
                              // A cancelled dialog gives an empty File, so nothing loads, and the
                              // SafePointer drops the result if the panel is gone by then.
                              if (safe != nullptr && fc.getResult() != juce::File())
                                  safe->loadTuningFile (fc.getResult());
                          });
}

void OptionsPanel::loadTuningFile (const juce::File& file)
{
    // The status text comes from the load's result and is drawn by paint, hence the repaint.
    tuningStatus = ui::loadTuningFile (processor, file).text();
    repaint();
}

void OptionsPanel::showTuning()
{
    tuningStatus = processor.tuning.description();
    repaint();
}

juce::String OptionsPanel::windowSizeText() const
{
    const juce::String remembered ("Window size is remembered for all projects.");
    // shownScale is the size the editor really shows. When it differs from the stored size, for
    // example stored 150 and shown 125, the note gains "150% is larger than this display: shown at
    // 125%."
    const int stored = processor.settings.uiScale, shown = editor.shownScale();
    if (shown == stored)
        return remembered;
    return remembered + "  " + juce::String (stored) + "% is larger than this display: shown at " + juce::String (shown)
        + "%.";
}

void OptionsPanel::applyChange (const std::function<void (UserSettings&)>& change)
{
    // The change works on a copy, so processor.settings itself only changes inside applySettings.
    auto changed = processor.settings;
    change (changed);
    processor.applySettings (changed);
    // This saves what the processor holds after applySettings, not the edited copy. The file
    // therefore gets the settings as the processor took them, and refreshButtons shows the same
    // values.
    saveSettings (processor.settings);
    refreshButtons();
}

void OptionsPanel::refreshButtons()
{
    const auto& s = processor.settings;
    // A size button is lit when the number at the start of its caption equals the stored scale; a
    // caption of "100%" reads as 100 through getIntValue.
    for (int i = 0; i < sizeButtons.size(); ++i)
        sizeButtons[i]->setToggleState (sizeButtons[i]->getButtonText().getIntValue() == s.uiScale,
                                        juce::dontSendNotification);
    for (int i = 0; i < qualityButtons.size(); ++i)
        qualityButtons[i]->setToggleState (s.oversampling == kFactors[i], juce::dontSendNotification);
    for (int i = 0; i < curveButtons.size(); ++i)
        curveButtons[i]->setToggleState (s.velocityCurve == i, juce::dontSendNotification);
    // dontSendNotification keeps the onClick handlers from running, which would apply and save the
    // same values again.
    chorusNoiseToggle.setToggleState (s.chorusNoise, juce::dontSendNotification);
    tooltipsToggle.setToggleState (s.tooltips, juce::dontSendNotification);
    aftertouchToggle.setToggleState (s.aftertouchMod, juce::dontSendNotification);
    expression.refresh (s);
}

void OptionsPanel::paint (juce::Graphics& g)
{
    drawPanel (g, "OPTIONS");

    namespace L = layout::options;
    g.setColour (palette::text);
    g.setFont (makeFont (13.0f, true));
    const char* captions[] = { "WINDOW SIZE", "SOUND QUALITY", "VELOCITY CURVE", "CHORUS",
                               "HELP",        "TUNING",        "MIDI LEARN",     "EXPRESSION" };
    // captions holds one entry per row, in the order rowY numbers the rows, so numRows may not
    // exceed its eight entries.
    for (int i = 0; i < L::numRows; ++i)
        g.drawText (captions[i], L::captionX, L::rowY (i), L::captionWidth, L::rowHeight,
                    juce::Justification::centredLeft, true);

    g.setColour (palette::textDim);
    g.setFont (makeFont (11.5f, false));
    // This text is rebuilt on every paint, so the note follows the editor's shown scale without
    // keeping a copy.
    g.drawText (windowSizeText(), L::windowSizeNote, juce::Justification::centredLeft, true);
    g.drawText (
        "Oversampling of the voices. HIGH removes aliasing even with heavy filter drive; ECO halves the CPU load.",
        L::qualityNote, juce::Justification::centredLeft, true);
    g.drawText (tuningStatus, L::tuningNote, juce::Justification::centredLeft, true);
    // Beside the buttons at the foot of the panel.
    g.drawText ("User banks, favourites and settings are stored in:  " + libraryFolder().getFullPathName(), L::captionX,
                openFolderButton.getY(), juce::jmax (0, openFolderButton.getX() - L::captionX - L::folderLineGap),
                openFolderButton.getHeight(), juce::Justification::centredLeft, true);
}

void OptionsPanel::resized()
{
    namespace L = layout::options;
    namespace foot = layout::overlayPanel;
    const int rx = L::rowX, h = L::rowHeight;
    // This is the width the buttons share: the component's width less the margin, clamped at zero,
    // then less the indent. layoutRow clamps a negative result to zero.
    const int rowWidth = juce::jmax (0, getWidth() - L::rowMargin) - L::rowIndent;
    layoutRow (sizeButtons, rx, L::rowY (L::windowSizeRow), rowWidth, L::sizeButtonWidth, h);
    layoutRow (qualityButtons, rx, L::rowY (L::qualityRow), rowWidth, L::qualityButtonWidth, h);
    layoutRow (curveButtons, rx, L::rowY (L::curveRow), rowWidth, L::curveButtonWidth, h);
    chorusNoiseToggle.setBounds (rx, L::rowY (L::chorusRow), L::toggleWidth, h);
    tooltipsToggle.setBounds (rx, L::rowY (L::helpRow), L::toggleWidth, h);
    layoutRow (tuningButtons, rx, L::rowY (L::tuningRow), rowWidth, L::tuningButtonWidth, h);
    layoutRow (learnButtons, rx, L::rowY (L::learnRow), rowWidth, L::learnButtonWidth, h);
    // Beside the three learn buttons.
    aftertouchToggle.setBounds (rx + 3 * (L::learnButtonWidth + L::buttonGap) + L::aftertouchGap, L::rowY (L::learnRow),
                                L::aftertouchWidth, h);
    // The expression row takes the row's width, up to expressionMaxWidth.
    expression.setBounds (rx, L::rowY (L::expressionRow), juce::jmin (rowWidth, L::expressionMaxWidth), h);

    // The foot strip is taken from the bottom of the inset bounds and filled from the right:
    // close, a gap, rescan, a gap, open folder. paint places the folder line by openFolderButton's
    // resulting position, so this runs before that text can sit right.
    auto bottom = getLocalBounds().reduced (foot::footInsetX, foot::footInsetY);
    bottom = bottom.removeFromBottom (foot::footHeight);
    closeButton.setBounds (bottom.removeFromRight (foot::closeWidth));
    bottom.removeFromRight (L::footGap);
    rescanButton.setBounds (bottom.removeFromRight (L::rescanWidth));
    bottom.removeFromRight (L::footGap);
    openFolderButton.setBounds (bottom.removeFromRight (L::openFolderWidth));
}
} // namespace ui
