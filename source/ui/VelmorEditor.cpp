/*
 * The synth's main editor is a fixed-size panel (content) that is scaled by a transform. It holds
 * one control per layout row, the preset bar, the envelope graphs, the wheels and the keyboard,
 * plus at most one overlay (browser, save, options or about) and a separate MIDI-learn overlay. A
 * 30 Hz timer polls the processor: it compares captured parameter values with lastValues to grey
 * out controls that have no effect, refreshes when presetSerial moves, drops stale hover text and
 * saves a dragged window scale after a delay. Overlays close asynchronously and hand focus back to
 * what held it before they opened. Dropped files go either to tuning loading or to the library's
 * SYX and .velmor import.
 */
#include "VelmorEditor.h"
#include "AboutPanel.h"
#include "AudioOutputReport.h"
#include "LibraryFolder.h"
#include "OptionsPanel.h"
#include "Palette.h"
#include "PresetBrowser.h"
#include "SaveDialog.h"
#include "TuningFiles.h"
#include "VelmorProcessor.h"
#include "WindowScale.h"

#include <cmath>

namespace
{
// Millisecond counter that stamps each timed display message through messageTime.
uint32_t now()
{
    return juce::Time::getMillisecondCounter();
}
} // namespace

//==============================================================================
VelmorEditor::Content::Content (VelmorEditor* owner) : editor (owner)
{
}

void VelmorEditor::Content::paint (juce::Graphics& g)
{
    // Painting is forwarded so everything on the panel is drawn in unscaled panel coordinates,
    // with the content's transform applied on top.
    editor->paintContent (g);
}

void VelmorEditor::Content::mouseUp (const juce::MouseEvent& e)
{
    // Only clicks that land on the panel itself, not on a child control, arrive here, in unscaled
    // panel coordinates.
    editor->panelClicked (e.getPosition(), e.mods);
}

//==============================================================================
VelmorEditor::VelmorEditor (VelmorProcessor& p) : juce::AudioProcessorEditor (p), processor (p), content (this)
{
    // The look and feel is also made the process default, so menus and windows created without
    // this editor as parent use it too. The destructor undoes both.
    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    addAndMakeVisible (content);
    // The content always keeps the unscaled panel size. resized() and fitToDisplay() scale it with
    // a transform instead of laying it out again.
    content.setBounds (0, 0, kPanelWidth, kPanelHeight);

    // addControl creates and places one control per layout row and indexes it by parameter in
    // controls.
    for (const auto& row : ui::layout::controls())
        addControl (row);

    chorusButtons = std::make_unique<ui::ChorusButtons> (processor, this);
    env1Graph = std::make_unique<ui::EnvGraph> (processor, P::e1_a);
    env2Graph = std::make_unique<ui::EnvGraph> (processor, P::e2_a);
    pitchWheel = std::make_unique<ui::Wheel> (processor, true);
    modWheel = std::make_unique<ui::Wheel> (processor, false);
    keyboard = std::make_unique<ui::Keyboard> (processor.keyboardState);
    // Widgets that are not tied to a single parameter row are placed from fixed layout rectangles,
    // in panel coordinates.
    const std::pair<juce::Component*, juce::Rectangle<int>> widgets[] = {
        { chorusButtons.get(), ui::layout::chorusButtons },
        { env1Graph.get(), ui::layout::env1Graph },
        { env2Graph.get(), ui::layout::env2Graph },
        { pitchWheel.get(), ui::layout::pitchWheel },
        { modWheel.get(), ui::layout::modWheel },
        { keyboard.get(), ui::layout::keyboard },
        { &favButton, ui::layout::favButton },
        { &prevButton, ui::layout::prevButton },
        { &nextButton, ui::layout::nextButton },
        { &browseButton, ui::layout::browseButton },
        { &saveButton, ui::layout::saveButton },
        { &optionsButton, ui::layout::optionsButton },
        { &aboutButton, ui::layout::aboutButton },
    };
    for (const auto& [widget, place] : widgets)
    {
        content.addAndMakeVisible (widget);
        widget->setBounds (place);
    }
    // The key width is the keyboard width divided by the white-key count, so exactly that many
    // white keys fill it. For example, a width of 700 with 35 white keys gives keys 20 wide.
    keyboard->setKeyWidth ((float) keyboard->getWidth() / (float) ui::layout::keyboardWhiteKeys);

    prevButton.setTooltip ("Previous preset in the current browser list");
    nextButton.setTooltip ("Next preset in the current browser list");
    favButton.setTooltip ("Add / remove the current preset to Favourites");
    browseButton.setTooltip ("Banks, categories, favourites, SYX import");
    saveButton.setTooltip ("Save the current sound to a user bank");

    prevButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };
    favButton.onClick = [this]
    {
        // The unsigned cast folds the negative case into one bounds check: a currentPreset of -1
        // becomes a huge value and fails, so nothing is toggled.
        if ((unsigned) processor.currentPreset < (unsigned) processor.library.size())
            processor.library.toggleFavourite (processor.library[processor.currentPreset]);
        // The state is refreshed even when nothing was toggled, so the star always shows the
        // library's current state.
        refreshPresetState();
    };
    browseButton.onClick = [this] { toggleOverlay (OverlayKind::browser); };
    optionsButton.onClick = [this] { toggleOverlay (OverlayKind::options); };
    aboutButton.onClick = [this] { toggleOverlay (OverlayKind::about); };
    saveButton.onClick = [this]
    {
        // Save does not toggle. It always opens a fresh dialog, and showOverlay deletes whatever
        // overlay was open.
        auto* dialog = createOverlay (OverlayKind::save);
        showOverlay (dialog);
        // showOverlay does not record the kind, so it is set here. closeOverlay later uses it to
        // pick the button that gets focus back.
        overlayKind = OverlayKind::save;
    };

    // A tooltip window exists only if the setting was on when the editor was built. 700 is the
    // delay in milliseconds before a tip appears.
    if (processor.settings.tooltips)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);

    // The keyboard and screen readers: the preset bar's names, the display, the reading order.
    prevButton.setTitle ("Previous preset");
    nextButton.setTitle ("Next preset");
    favButton.setTitle ("Favourite");
    browseButton.setTitle ("Browse presets");
    saveButton.setTitle ("Save preset");
    optionsButton.setTitle ("Options");
    aboutButton.setTitle ("About");
    // Builds the screen reader's text for the display: bank / category, name and the modified
    // mark, then the counter and status, each added only when it is not empty.
    displayAccess.text = [this]
    {
        const auto counter = displayCounter();
        const auto status = displayStatus();
        return processor.presetBank + " / " + processor.presetCategory + ", " + processor.presetName
            + (processor.modified.load() ? " (modified)" : "") + (counter.isNotEmpty() ? ", " + counter : "")
            + (status.isNotEmpty() ? ". " + status : "");
    };
    // Pressing the display takes the same branch panelClicked picks for a click at the display's
    // centre.
    displayAccess.press = [this] { panelClicked (ui::layout::display.getCentre()); };
    displayAccess.menu = [this] { showEditMenu(); };
    content.addAndMakeVisible (displayAccess);
    displayAccess.setBounds (ui::layout::display);

    // The preset bar comes first in its on-screen order, followed by the parameter controls in
    // layout reading order.
    readingOrder = { &prevButton,   &nextButton, &displayAccess, &favButton,
                     &browseButton, &saveButton, &optionsButton, &aboutButton };
    // The envelope pictures after their sections' controls, the keyboard last: a screen reader lists them
    // there; Tab passes them by.
    const auto lastOf = [] (ui::layout::SectionId section)
    {
        // Gives the last parameter of the section in layout order, or -1 for a section with no
        // rows, in which case its graph is not inserted.
        int last = -1;
        for (const auto& row : ui::layout::controls())
            if (row.section == section)
                last = row.parameter;
        return last;
    };
    const int env1Last = lastOf (ui::layout::SectionId::env1), env2Last = lastOf (ui::layout::SectionId::env2);
    for (int parameter : ui::layout::parametersInReadingOrder())
    {
        // The chorus parameter is represented by the chorus buttons rather than by an entry in
        // controls.
        readingOrder.push_back (parameter == P::chorus ? chorusButtons.get() : controlFor (parameter));
        if (parameter == env1Last)
            readingOrder.push_back (env1Graph.get());
        if (parameter == env2Last)
            readingOrder.push_back (env2Graph.get());
    }
    readingOrder.push_back (pitchWheel.get());
    readingOrder.push_back (modWheel.get());
    readingOrder.push_back (keyboard.get());
    // Explicit focus orders start at 1, because JUCE treats 0 as no explicit order. Buttons stop
    // grabbing focus on a mouse click, so only the keyboard moves focus onto them.
    for (size_t i = 0; i < readingOrder.size(); ++i)
    {
        readingOrder[i]->setExplicitFocusOrder ((int) i + 1);
        if (auto* button = dynamic_cast<juce::Button*> (readingOrder[i]))
            button->setMouseClickGrabsKeyboardFocus (false);
    }
    // Making the content the keyboard focus container keeps Tab cycling through the explicit order
    // inside the panel.
    content.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // The focus outline starts hidden and is a child of the content, so it scales together with
    // the panel.
    focusOutline = std::make_unique<ui::FocusOutline> (content);
    content.addChildComponent (*focusOutline);

    refreshPresetState();

    // Returns the user area of the display the editor is on, or an empty rectangle while there is
    // no peer. fitToDisplay treats an empty area as unknown.
    usableArea = [this]() -> juce::Rectangle<int>
    {
        if (getPeer() == nullptr)
            return {};
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
        return display != nullptr ? display->userArea : juce::Rectangle<int>();
    };
    // The aspect ratio is fixed to the panel's, so a corner drag always scales width and height
    // together.
    getConstrainer()->setFixedAspectRatio ((double) kPanelWidth / (double) kPanelHeight);
    setResizable (true, true);
    // The stored scale goes through setScale, which clamps it and fits it to the display.
    setScale (processor.settings.uiScale);

    // lastValues is seeded before the timer starts, so the first tick reacts only to real changes.
    processor.captureValues (lastValues.data());
    updateControlStates();
    startTimerHz (30);
}

VelmorEditor::~VelmorEditor()
{
    // The timer is stopped first so that no callback runs while the editor is being torn down.
    stopTimer();
    // The key listener is removed from the host window so that the window no longer calls into
    // this editor.
    if (listenedTopLevel != nullptr)
        listenedTopLevel->removeKeyListener (this);
    overlay.reset();
    // Both the default look and feel and this editor's are cleared before the lookAndFeel member
    // is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void VelmorEditor::addControl (const ui::layout::ControlRow& row)
{
    using Kind = ui::layout::ControlKind;
    juce::Component* control = nullptr;
    switch (row.kind)
    {
        case Kind::fader:
        case Kind::knob:
            // Faders and knobs share ParamSlider and differ only in the knob flag.
            control = sliders.add (new ui::ParamSlider (processor, row.parameter, row.kind == Kind::knob, this));
            break;
        case Kind::choice: control = choiceBoxes.add (new ui::ChoiceBox (processor, row.parameter, this)); break;
        case Kind::led: control = ledButtons.add (new ui::LedButton (processor, row.parameter, this, row.cap)); break;
    }
    content.addAndMakeVisible (control);
    control->setBounds (row.place);
    // A later row with the same parameter replaces the earlier entry in the map.
    controls[row.parameter] = control;
}

juce::Component* VelmorEditor::controlFor (int index) const
{
    // Returns null for a parameter that has no layout row.
    const auto it = controls.find (index);
    return it != controls.end() ? it->second : nullptr;
}

//==============================================================================
void VelmorEditor::paint (juce::Graphics& g)
{
    g.fillAll (ui::palette::background);
}

void VelmorEditor::resized()
{
    // The scale comes from the window width, clamped to between 0.6 and 2.0. For example, a width
    // 1.5 times kPanelWidth gives 1.5, and the content is transformed rather than laid out again.
    const float s = juce::jlimit (0.6f, 2.0f, (float) getWidth() / (float) kPanelWidth);
    content.setTransform (juce::AffineTransform::scale (s));
    // Sizes that fitToDisplay sets itself stop here, so they are never taken as the player's
    // choice.
    if (settingScale)
        return;

    // The size asked for, as the window gives it: nothing changed (a shown scale that fits the display is not
    // the player's choice).
    const int percent = (int) std::lround (s * 100.0f);
    if (percent == scaleShown)
        return;
    // A drag of the corner is saved once, by the timer, after the last change.
    scaleShown = percent;
    // A pendingScale of 0 means nothing to save, so dragging back to the stored scale cancels the
    // save. At 30 Hz, a countdown of 20 ticks saves about two-thirds of a second after the last
    // change.
    pendingScale = percent != processor.settings.uiScale ? percent : 0;
    saveCountdown = 20;
}

void VelmorEditor::setScale (int percent)
{
    // The scale is clamped to the window-scale range, and any pending drag save is dropped because
    // this call sets the stored choice. Settings are written only when the value changed.
    percent = juce::jlimit (ui::windowScale::minimum, ui::windowScale::maximum, percent);
    pendingScale = 0;
    if (percent != processor.settings.uiScale)
    {
        processor.settings.uiScale = percent;
        saveSettings (processor.settings);
    }
    fitToDisplay();
}

void VelmorEditor::fitToDisplay()
{
    const auto area = usableArea ? usableArea() : juce::Rectangle<int>();
    // The shown scale is derived from the stored setting and the usable area; the stored setting
    // itself is left as it was chosen.
    const int percent = ui::windowScale::shownScale (processor.settings.uiScale, area);
    // A corner drag stops at the largest size that fits.
    int largest = ui::windowScale::maximum;
    // With a known area, the upper limit is the largest scale that fits, but never below the scale
    // being shown. With no area it stays at the maximum.
    if (! area.isEmpty())
        largest = juce::jmax (percent, ui::windowScale::shownScale (ui::windowScale::maximum, area));
    const auto smallest = ui::windowScale::panelSize (ui::windowScale::minimum);
    const auto biggest = ui::windowScale::panelSize (largest);
    // New limits resize the editor themselves: neither they nor the size set here are the player's drag.
    settingScale = true;
    pendingScale = 0;
    setResizeLimits (smallest.getWidth(), smallest.getHeight(), biggest.getWidth(), biggest.getHeight());

    const auto size = ui::windowScale::panelSize (percent);
    scaleShown = percent;
    content.setTransform (juce::AffineTransform::scale ((float) percent / 100.0f));
    setSize (size.getWidth(), size.getHeight());
    settingScale = false;
    if (overlay != nullptr)
        overlay->repaint();
}

void VelmorEditor::parentHierarchyChanged()
{
    // The window's keys: Tab reaches the panel from a window with nothing of it focused.
    auto* top = getTopLevelComponent();
    // The key listener follows the current top-level window. When the editor is its own top level,
    // no listener is added, since keyPressed(key) already receives the keys.
    if (top != listenedTopLevel.getComponent())
    {
        if (listenedTopLevel != nullptr)
            listenedTopLevel->removeKeyListener (this);
        listenedTopLevel = top != this ? top : nullptr;
        if (listenedTopLevel != nullptr)
            listenedTopLevel->addKeyListener (this);
    }

    // On a display now (a host's window or the app's): the stored size may not fit there.
    const bool onScreen = getPeer() != nullptr;
    // The display fit runs only on the transition onto a screen, because the usable area is known
    // only once there is a peer.
    if (onScreen && ! wasOnScreen)
        fitToDisplay();
    wasOnScreen = onScreen;
}

//==============================================================================
ui::Overlay* VelmorEditor::createOverlay (OverlayKind kind)
{
    // Returns a new overlay with no owner yet; showOverlay takes ownership of it. The title set
    // below is the one accessibility tools read.
    ui::Overlay* overlay = nullptr;
    switch (kind)
    {
        case OverlayKind::browser: overlay = new ui::PresetBrowser (processor, *this); break;
        case OverlayKind::save:
            overlay = new ui::SaveDialog (processor, [this] (bool saved) { saveFinished (saved); });
            break;
        case OverlayKind::options: overlay = new ui::OptionsPanel (processor, *this); break;
        case OverlayKind::about: overlay = new ui::AboutPanel(); break;
    }
    if (overlay != nullptr)
        overlay->setTitle (kind == OverlayKind::browser       ? "Preset browser"
                               : kind == OverlayKind::save    ? "Save preset"
                               : kind == OverlayKind::options ? "Options"
                                                              : "About");
    return overlay;
}

void VelmorEditor::takeFocusForOverlay()
{
    // Kept from before the first of several overlays opened one after the other.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Focus that is already inside the open overlay or the learn overlay is not recorded. That way
    // a chain of overlays keeps the control that was focused before the first one opened.
    const bool inOpenOverlay = (overlay != nullptr && overlay->isParentOf (focused))
        || (learnOverlay != nullptr && (learnOverlay.get() == focused || learnOverlay->isParentOf (focused)));
    // Only components inside the editor are remembered, so giving focus back never reaches outside
    // it.
    if (focused != nullptr && isParentOf (focused) && ! inOpenOverlay)
        focusBeforeOverlay = focused;
}

void VelmorEditor::giveFocusBack (juce::Component* fallback)
{
    auto* target = focusBeforeOverlay.getComponent();
    // The fallback is used when the remembered component is gone (the SafePointer reads null),
    // hidden or disabled.
    if (target == nullptr || ! target->isShowing() || ! target->isEnabled())
        target = fallback;
    // The memory is cleared each time, so the next overlay records focus afresh.
    focusBeforeOverlay = nullptr;
    if (target != nullptr && target->isShowing())
        target->grabKeyboardFocus();
}

void VelmorEditor::showOverlay (ui::Overlay* newOverlay)
{
    // Runs before the old overlay is deleted, while focus inside it can still be recognised and
    // ignored.
    takeFocusForOverlay();
    // The old overlay is deleted before the new one is owned. A null newOverlay therefore just
    // closes the current one.
    overlay.reset();
    overlay.reset (newOverlay);
    if (newOverlay == nullptr)
        return;

    // onClose only schedules the close. The SafePointer skips it if the editor has been deleted by
    // the time it runs.
    newOverlay->onClose = [safe = juce::Component::SafePointer<VelmorEditor> (this)]
    {
        // Never inside the overlay's own event handler: the overlay is deleted by the close.
        juce::MessageManager::callAsync (
            [safe]
            {
                if (safe != nullptr)
                    safe->closeOverlay();
            });
    };
    content.addAndMakeVisible (newOverlay);
    newOverlay->setBounds (ui::layout::overlay);
    // Hover text is dropped when the hovered control is now covered by the overlay or the pointer
    // has left it.
    if (hoverIndex >= 0 && ! hoverHolds())
    {
        hoverIndex = -1;
        repaintDisplay();
    }
    newOverlay->grabKeyboardFocus();
}

void VelmorEditor::closeOverlay()
{
    // Focus is handed back only if it was inside the overlay, so closing while focus is elsewhere
    // leaves it where it is.
    const bool hadFocus = overlay != nullptr && overlay->hasKeyboardFocus (true);
    overlay.reset();
    content.repaint();
    if (! hadFocus)
        return;
    // The browse button is the default opener and serves the browser case. The overlayKind
    // recorded when the overlay opened picks the others.
    juce::Component* opener = &browseButton;
    switch (overlayKind)
    {
        case OverlayKind::browser: break;
        case OverlayKind::save: opener = &saveButton; break;
        case OverlayKind::options: opener = &optionsButton; break;
        case OverlayKind::about: opener = &aboutButton; break;
    }
    giveFocusBack (opener);
}

void VelmorEditor::toggleOverlay (OverlayKind kind)
{
    // A second press of the same opener closes its overlay; an opener of another kind replaces it.
    if (overlay != nullptr && overlayKind == kind)
    {
        closeOverlay();
        return;
    }
    showOverlay (createOverlay (kind));
    overlayKind = kind;
}

void VelmorEditor::saveFinished (bool saved)
{
    // The close is deferred because the dialog calls this from its own handler, and closing
    // deletes the dialog.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<VelmorEditor> (this), saved]
        {
            if (safe == nullptr)
                return;
            safe->closeOverlay();
            if (saved)
                safe->refreshPresetState();
        });
}

void VelmorEditor::panelClicked (juce::Point<int> position, juce::ModifierKeys mods)
{
    // The order of checks matters. Shift on the display opens the edit menu and the logo opens
    // About. A plain display click opens the audio settings while output is silent, otherwise the
    // browser. Clicks anywhere else do nothing.
    if (mods.isShiftDown() && ui::layout::display.contains (position))
        showEditMenu();
    else if (ui::layout::logo.contains (position))
    {
        showOverlay (createOverlay (OverlayKind::about));
        overlayKind = OverlayKind::about;
    }
    else if (ui::layout::display.contains (position) && ui::audioOutputReport().silent())
        ui::audioOutputReport().showSettings();
    else if (ui::layout::display.contains (position))
    {
        showOverlay (createOverlay (OverlayKind::browser));
        overlayKind = OverlayKind::browser;
    }
}

//==============================================================================
void VelmorEditor::setLearnMode (bool on)
{
    // Turning learn mode off cancels any pending learn (index -1). Focus goes to the Options
    // button only if it was inside the learn overlay.
    if (! on)
    {
        processor.midiLearn.learn (-1);
        const bool hadFocus = learnOverlay != nullptr && learnOverlay->hasKeyboardFocus (true);
        learnOverlay.reset();
        if (hadFocus)
            giveFocusBack (&optionsButton);
        return;
    }
    // If learn mode is already on, nothing is rebuilt, so startLearning can change the target
    // while keeping the same overlay.
    if (learnOverlay != nullptr)
        return;
    // The normal overlay closes first, and the learn overlay then covers the whole panel.
    closeOverlay();
    takeFocusForOverlay();
    learnOverlay = std::make_unique<ui::LearnOverlay> (processor);
    learnOverlay->onDone = [this]
    {
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<VelmorEditor> (this)]
            {
                if (safe != nullptr)
                    safe->setLearnMode (false);
            });
    };
    hoverIndex = -1;
    repaintDisplay();
    content.addAndMakeVisible (*learnOverlay);
    learnOverlay->setBounds (0, 0, kPanelWidth, kPanelHeight);
    learnOverlay->grabKeyboardFocus();
    // The change count is saved so the timer can repaint the overlay whenever the count moves.
    learnChanges = processor.midiLearn.changeCount();
}

void VelmorEditor::startLearning (int parameter)
{
    setLearnMode (true);
    processor.midiLearn.learn (parameter);
    // Repaints so the overlay shows the newly selected parameter.
    learnOverlay->repaint();
}

void VelmorEditor::paramLearnRequested (int32_t index)
{
    startLearning (index);
}

void VelmorEditor::showEditMenu()
{
    const auto& history = processor.editHistory;
    juce::PopupMenu menu;
    // Menu item ids are the command values. A dismissed menu returns 0, which editCommand ignores.
    menu.addItem (undoCommand, "Undo", history.canUndo());
    menu.addItem (redoCommand, "Redo", history.canRedo());
    menu.addSeparator();
    // Copy to B is offered only while A is shown, and Compare is ticked while B is shown.
    menu.addItem (copyToBCommand, "Copy to B", ! history.isShowingB());
    menu.addItem (compareCommand, "Compare A/B", true, history.isShowingB());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (editMenuArea()),
                        [safe = juce::Component::SafePointer<VelmorEditor> (this)] (int command)
                        {
                            if (safe != nullptr)
                                safe->editCommand (command);
                        });
}

juce::Rectangle<int> VelmorEditor::editMenuArea() const
{
    // The menu is anchored to the display in screen coordinates, with the content's scale applied.
    return content.localAreaToGlobal (ui::layout::display);
}

void VelmorEditor::editCommand (int command)
{
    auto& history = processor.editHistory;
    switch (command)
    {
        case undoCommand: history.undo(); break;
        case redoCommand: history.redo(); break;
        case copyToBCommand:
            history.copyToB();
            // The message stays on the display for a time counted from messageTime.
            message = "COPIED TO B";
            messageTime = now();
            break;
        case compareCommand:
            history.compareAB();
            message = history.isShowingB() ? "COMPARE: B" : "COMPARE: A";
            messageTime = now();
            break;
        // Unknown commands, including 0 from a dismissed menu, change nothing and skip the
        // refresh.
        default: return;
    }
    refreshPresetState();
    repaintDisplay();
}

void VelmorEditor::focusFirstControl (bool last)
{
    const auto take = [] (juce::Component* c)
    {
        // The envelope pictures and the keyboard take no focus; a choice box's list does.
        const bool focusable = c->getWantsKeyboardFocus() || dynamic_cast<ui::ChoiceBox*> (c) != nullptr;
        if (! focusable || ! c->isShowing() || ! c->isEnabled())
            return false;
        c->grabKeyboardFocus();
        // The focus counts as taken if it landed in c or in one of its children, which is how a
        // choice box receives it.
        return c->hasKeyboardFocus (true);
    };
    // Shift-Tab searches from the end of the reading order.
    if (last)
    {
        for (auto it = readingOrder.rbegin(); it != readingOrder.rend(); ++it)
            if (take (*it))
                return;
    }
    else
    {
        for (auto* c : readingOrder)
            if (take (c))
                return;
    }
}

bool VelmorEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Tab is handled only while focus is outside the panel. It pulls focus to the first control,
    // or with Shift to the last.
    if (! key.isKeyCode (juce::KeyPress::tabKey) || content.hasKeyboardFocus (true))
        return false;
    focusFirstControl (key.getModifiers().isShiftDown());
    return true;
}

bool VelmorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Tab from inside the editor but outside the content takes the same path as Tab from the
    // window.
    if (key.isKeyCode (juce::KeyPress::tabKey) && ! content.hasKeyboardFocus (true))
        return keyPressed (key, this);
    if (key.isKeyCode (juce::KeyPress::spaceKey) && ! mods.isAnyModifierKeyDown() && isParentOf (focused))
    {
        // The framework's buttons take Return only, its lists Return and the arrows.
        if (auto* button = dynamic_cast<juce::Button*> (focused))
        {
            button->triggerClick();
            return true;
        }
        if (auto* list = dynamic_cast<juce::ComboBox*> (focused))
        {
            list->showPopup();
            return true;
        }
    }
    // The key code is upper-cased so that Z and Y match in either case.
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());
    // Only Command shortcuts (Ctrl off macOS) are handled here: Z undoes, while Shift-Z and Y
    // redo.
    if (! mods.isCommandDown())
        return false;
    if (code == 'Z')
        editCommand (mods.isShiftDown() ? redoCommand : undoCommand);
    else if (code == 'Y')
        editCommand (redoCommand);
    else
        return false;
    return true;
}

void VelmorEditor::paramHovered (int32_t index)
{
    // A hover replaces any timed message with the parameter's text.
    hoverIndex = index;
    message.clear();
    repaintDisplay();
}

bool VelmorEditor::hoverHolds() const
{
    const auto* control = hoverIndex == P::chorus ? chorusButtons.get() : controlFor (hoverIndex);
    // Over it where the pointer is now, dragging it from there, or moving it with the keyboard.
    if (control == nullptr || learnOverlay != nullptr
        || ! (control->isMouseOver (true) || control->isMouseButtonDown (true) || control->hasKeyboardFocus (true)))
        return false;
    // The hover also ends when the open overlay overlaps the control; both bounds are in content
    // coordinates.
    return overlay == nullptr || ! overlay->getBounds().intersects (control->getBounds());
}

void VelmorEditor::repaintDisplay()
{
    const auto area = ui::layout::display.expanded (ui::layout::displayParts::bezel);
    // The repaint covers the display and its bezel, with any negative width or height clamped to
    // 0.
    content.repaint (area.getX(), area.getY(), juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));
}

void VelmorEditor::refreshPresetState()
{
    auto& library = processor.library;
    const int current = processor.currentPreset;
    // The unsigned comparison also rejects a negative current preset, which leaves the star unlit.
    favButton.lit = (unsigned) current < (unsigned) library.size() && library.isFavourite (library[current]);
    favButton.repaint();

    // The serial is recorded so the timer does not refresh again for the same preset change.
    lastSerial = processor.presetSerial.load();
    hoverIndex = -1;

    updateControlStates();
    content.repaint();

    if (auto* browser = dynamic_cast<ui::PresetBrowser*> (overlay.get()))
        browser->refresh();
}

std::vector<int> VelmorEditor::browserList() const
{
    // The category "All" means no category filter.
    const auto category = browserCategory == "All" ? juce::String() : browserCategory;
    auto list = processor.library.filter (browserBank, category, browserSearch);
    // An empty result falls back to the whole bank of the current preset, so the step buttons
    // still move.
    if (list.empty())
        list = processor.library.filter (processor.presetBank, {}, {});
    return list;
}

void VelmorEditor::stepPreset (int delta)
{
    const auto list = browserList();
    if (list.empty())
        return;

    const int n = (int) list.size();
    // When the current preset is not in the list, either direction goes to the list's first entry.
    int target = list[0];
    for (int p = 0; p < n; ++p)
        if (list[(size_t) p] == processor.currentPreset)
        {
            // Stepping wraps both ways. For example, with n = 5, p = 0 and delta = -1, ((-1 % 5) +
            // 5) % 5 gives 4, the last entry. Adding n is needed because C++ % keeps the sign.
            target = list[(size_t) ((((p + delta) % n) + n) % n)];
            break;
        }

    processor.loadPreset (target);
    refreshPresetState();
}

void VelmorEditor::updateControlStates()
{
    std::array<float, kNumParams> v {};
    processor.captureValues (v.data());

    // Switches count as on from 0.5. Choices are truncated to their index. Levels count when above
    // 0.001, and bipolar amounts by their magnitude.
    const auto on = [&v] (int i) { return v[(size_t) i] >= 0.5f; };
    const auto choice = [&v] (int i) { return (int) v[(size_t) i]; };
    const auto above = [&v] (int i) { return v[(size_t) i] > 0.001f; };
    const auto nonZero = [&v] (int i) { return std::abs (v[(size_t) i]) > 0.001f; };
    const auto isPulse = [] (int wave) { return wave == 1 || wave == 3; }; // PULSE, SAW+PLS

    const auto setAvailable = [this] (std::initializer_list<int> indices, bool available)
    {
        for (int i : indices)
            if (auto* c = controlFor (i))
            {
                c->setEnabled (available);
                // Unavailable controls are disabled and drawn at 38% opacity.
                c->setAlpha (available ? 1.0f : 0.38f);
            }
    };

    setAvailable ({ P::lfo_div }, on (P::lfo_sync));
    setAvailable ({ P::lfo_rate }, ! on (P::lfo_sync));
    // The depth control is available only for xmod choices 3 and 4.
    setAvailable ({ P::xmod_depth }, choice (P::xmod) == 3 || choice (P::xmod) == 4);

    // A pulse wave is heard from DCO-1 (also silent DCO-1 when it modulates DCO-2), DCO-2 or the pulse sub.
    const bool pulseHeard = ((above (P::mix_d1) || choice (P::xmod) != 0) && isPulse (choice (P::d1_wave)))
        || (above (P::mix_d2) && isPulse (choice (P::d2_wave))) || (choice (P::sub_type) == 2 && above (P::mix_sub));
    setAvailable ({ P::pw, P::pwm, P::pwm_src }, pulseHeard);

    setAvailable ({ P::dco_env_src }, nonZero (P::d1_env) || nonZero (P::d2_env));
    setAvailable ({ P::sub_type }, above (P::mix_sub));
    setAvailable ({ P::mix_env_src }, nonZero (P::mix_env));
    setAvailable ({ P::vcf_env_src }, nonZero (P::vcf_env));
    // Detune and spread need a unison value above 1.5, that is 2 or more.
    setAvailable ({ P::uni_detune, P::uni_spread }, v[P::unison] > 1.5f);
    // Poly is available only when keymode is at index 0.
    setAvailable ({ P::poly }, choice (P::keymode) == 0);
    setAvailable ({ P::arp_mode, P::arp_rate, P::arp_range, P::arp_gate, P::arp_hold }, on (P::arp_on));
    setAvailable ({ P::dly_time, P::dly_fb, P::dly_mix, P::dly_tone, P::dly_ping }, on (P::dly_on));
    setAvailable ({ P::rev_size, P::rev_damp, P::rev_mix }, on (P::rev_on));
    setAvailable ({ P::chorus_depth }, choice (P::chorus) != 0);
}

//==============================================================================
void VelmorEditor::timerCallback()
{
    // The learn overlay repaints only when the learn count has moved since the last look.
    if (learnOverlay != nullptr && processor.midiLearn.changeCount() != learnChanges)
    {
        learnChanges = processor.midiLearn.changeCount();
        learnOverlay->repaint();
    }

    // The post-decrement makes a countdown of 20, set by resized(), save on the 20th tick. Each
    // further drag step starts it over.
    if (pendingScale > 0 && saveCountdown-- <= 1)
    {
        processor.settings.uiScale = pendingScale;
        saveSettings (processor.settings);
        pendingScale = 0;
        if (overlay != nullptr)
            overlay->repaint();
    }

    // The hover lapses once the pointer, the drag and the focus have all left the control.
    if (hoverIndex >= 0 && ! hoverHolds())
    {
        hoverIndex = -1;
        repaintDisplay();
    }

    // The display is repainted only when the silent state flips.
    if (const bool silent = ui::audioOutputReport().silent(); silent != outputSilent)
    {
        outputSilent = silent;
        repaintDisplay();
    }

    if (processor.presetSerial.load() != lastSerial)
        refreshPresetState();

    std::array<float, kNumParams> values {};
    processor.captureValues (values.data());
    bool changed = false;
    // A NaN on either side counts as a change. lastValues takes every value that differs.
    for (size_t i = 0; i < values.size(); ++i)
        if (std::isnan (values[i]) || std::isnan (lastValues[i]) || values[i] != lastValues[i])
        {
            lastValues[i] = values[i];
            changed = true;
        }

    if (changed)
    {
        updateControlStates();
        repaintDisplay();
    }
    else if (++idleTicks % 8 == 0)
    {
        repaintDisplay(); // the voice meter and the timed texts
    }
}

//==============================================================================
bool VelmorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The drag is accepted if any one file is a .syx, .velmor or tuning file; filesDropped sorts
    // them out.
    for (const auto& f : files)
        if (f.endsWithIgnoreCase (".syx") || f.endsWithIgnoreCase (".velmor")
            || SessionTuning::isTuningFile (juce::File (f)))
            return true;
    return false;
}

void VelmorEditor::filesDropped (const juce::StringArray& dropped, int, int)
{
    // Scala scales and keyboard mappings load into the session's tuning; the display says what plays now, or
    // why a file was not loaded.
    juce::StringArray files;
    juce::String tuningMessage;
    for (const auto& path : dropped)
    {
        const juce::File file (path);
        if (! SessionTuning::isTuningFile (file))
        {
            files.add (path);
            continue;
        }
        const auto load = ui::loadTuningFile (processor, file);
        // When several tuning files are dropped, only the last one's message stays. A success
        // reads TUNING followed by the tuning in force.
        tuningMessage = load.error.isEmpty() ? "TUNING " + load.inForce : load.text();
    }
    // An open options panel re-reads the tuning so its tuning row matches.
    if (auto* options = dynamic_cast<ui::OptionsPanel*> (overlay.get()))
        options->showTuning();
    // For a tuning-only drop, the message is shown and the library is left alone.
    if (files.isEmpty())
    {
        message = tuningMessage.toUpperCase();
        messageTime = now();
        repaint();
        return;
    }

    auto& library = processor.library;
    int count = 0, failed = 0;
    int firstIndex = -1;
    juce::String bankName;
    // Every import rescans the library, which can move indices found earlier: the preset to load
    // is remembered by bank and name as well.
    juce::String firstBank, firstName;

    for (const auto& path : files)
    {
        const juce::File file (path);
        if (file.hasFileExtension ("syx"))
        {
            int first = -1, fileFailed = 0;
            // importSyxFile returns the number of tones imported and reports the bank, the first
            // index and the failures through the pointers. Only the first file that yields a tone
            // sets the preset to load.
            count += library.importSyxFile (file, &bankName, &first, &fileFailed);
            failed += fileFailed;
            if (firstIndex < 0 && first >= 0)
            {
                firstIndex = first;
                firstBank = library[first].bank;
                firstName = library[first].name;
            }
        }
        else if (file.hasFileExtension ("velmor"))
        {
            const auto folder = bankFolder ("Imported");
            const auto target = libraryEntry (folder, file.getFileNameWithoutExtension(), ".velmor");
            // The file is copied into the Imported bank folder; the copy is not tried when the
            // folder cannot be created.
            const bool copied = folder.createDirectory().wasOk() && file.copyFileTo (target);
            // The library is rescanned whether or not the copy succeeded.
            library.rescan();
            bankName = "Imported";
            if (! copied)
            {
                ++failed;
                continue;
            }
            // Each .velmor copy that succeeds replaces any first preset found earlier, including
            // one from a .syx file.
            firstIndex = library.find ("Imported", target.getFileNameWithoutExtension());
            firstBank = bankName;
            firstName = target.getFileNameWithoutExtension();
            ++count;
        }
    }

    if (firstIndex >= 0)
    {
        // The index is looked up again by bank and name, because later imports rescanned the
        // library.
        firstIndex = library.find (firstBank, firstName);
        // The browser is reset to the whole of the last bank imported into, so the step buttons
        // move within it.
        browserBank = bankName;
        browserCategory = "All";
        browserSearch.clear();
        processor.loadPreset (firstIndex);
    }

    // bankName holds the last bank written to, so after a mixed drop the message names only that
    // one.
    if (failed > 0)
        message =
            (count > 0 ? "IMPORTED " + juce::String (count) + " TONE(S) INTO BANK " + bankName + ", " : juce::String())
            + "COULD NOT WRITE " + juce::String (failed) + " INTO BANK " + bankName;
    else
        message = count > 0 ? "IMPORTED " + juce::String (count) + " TONE(S) INTO BANK " + bankName
                            : juce::String ("NO JX-8P / SUPER JX TONES FOUND");
    message = message.toUpperCase();
    messageTime = now();
    // The refresh also picks up the preset just loaded.
    refreshPresetState();
}
