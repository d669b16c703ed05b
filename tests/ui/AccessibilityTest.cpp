// The panel through the framework's accessibility objects, as a screen reader reaches it: every control in the
// panel's reading order with its parameter's full name, its role and its value as the display shows it, moved by
// its actions; Tab and Shift+Tab walk the same order; the arrow keys, Space and Return act on the focused
// control; each overlay takes the focus when it opens, lists its own controls and gives the focus back.
#include "PanelTestSupport.h"

#include "ChoiceBox.h"
#include "LearnOverlay.h"
#include "LedButton.h"
#include "OptionsPanel.h"
#include "ParamSlider.h"

#include <set>

namespace
{
// The handlers a screen reader finds under a handler, depth first, the way it walks them.
void collect (juce::AccessibilityHandler& handler, std::vector<juce::AccessibilityHandler*>& out)
{
    for (auto* child : handler.getChildren())
    {
        out.push_back (child);
        collect (*child, out);
    }
}

class Accessibility : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ignoreXErrors();
        editor->addToDesktop (0);
        editor->setTopLeftPosition ({ 0, 0 });
        // The pointer below the panel: no control shows as hovered.
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition ({ 5.0f, 1000.0f });
        runMessageLoop (50);
    }

    void TearDown() override
    {
        editor->removeFromDesktop();
        EditorTest::TearDown();
    }

    std::vector<juce::AccessibilityHandler*> walk (juce::Component& root)
    {
        std::vector<juce::AccessibilityHandler*> handlers;
        if (auto* handler = root.getAccessibilityHandler())
            collect (*handler, handlers);
        return handlers;
    }

    // The parameter a handler's component edits, or -1.
    int parameterOf (const juce::AccessibilityHandler* handler)
    {
        const auto* component = &handler->getComponent();
        if (component == editor->chorusButtons.get())
            return P::chorus;
        for (int i = 0; i < kNumParams; ++i)
            if (auto* control = editor->controlFor (i);
                control == component || (control != nullptr && control->isParentOf (component)))
                return i;
        return -1;
    }

    void press (const juce::KeyPress& key)
    {
        editor->getPeer()->handleKeyPress (key);
        runMessageLoop (10);
    }

    static juce::String valueText (const juce::AccessibilityHandler* handler)
    {
        auto* value = handler->getValueInterface();
        return value != nullptr ? value->getCurrentValueAsString() : juce::String();
    }
};

// The parameters a sound leaves without effect are dimmed and disabled, and skipped as platforms skip disabled
// controls; these two sounds between them leave every one in effect somewhere.
void switchEverythingOn (VelmorProcessor& p, bool tempoSync)
{
    for (int on : { P::arp_on, P::dly_on, P::rev_on })
        setValue (p, on, 1.0f);
    setValue (p, P::lfo_sync, tempoSync ? 1.0f : 0.0f);
    setValue (p, P::xmod, 3.0f);
    setValue (p, P::d1_wave, 1.0f); // a pulse wave heard: pulse width and its modulation in effect
    setValue (p, P::d1_env, 0.5f);
    setValue (p, P::mix_env, 0.5f);
    setValue (p, P::vcf_env, 0.5f);
    setValue (p, P::unison, 2.0f);
    setValue (p, P::keymode, 0.0f);
    setValue (p, P::chorus, 1.0f);
}

juce::AccessibilityRole roleFor (int parameter)
{
    if (parameter == P::chorus)
        return juce::AccessibilityRole::comboBox;
    for (const auto& row : ui::layout::controls())
        if (row.parameter == parameter)
            switch (row.kind)
            {
                case ui::layout::ControlKind::fader:
                case ui::layout::ControlKind::knob: return juce::AccessibilityRole::slider;
                case ui::layout::ControlKind::choice: return juce::AccessibilityRole::comboBox;
                case ui::layout::ControlKind::led: return juce::AccessibilityRole::toggleButton;
            }
    return juce::AccessibilityRole::unspecified;
}
} // namespace

TEST_F (Accessibility, EveryControlInReadingOrderWithItsNameRoleAndValue)
{
    std::set<int> named;
    for (const bool tempoSync : { false, true })
    {
        switchEverythingOn (*processor, tempoSync);
        editor->updateControlStates();
        const auto handlers = walk (editor->content);

        // The preset bar first, left to right, the display among its buttons.
        const char* const bar[] = { "Previous preset", "Next preset", "Display", "Favourite",
                                    "Browse presets",  "Save preset", "Options", "About" };
        ASSERT_GT (handlers.size(), std::size (bar));
        for (size_t i = 0; i < std::size (bar); ++i)
            EXPECT_EQ (handlers[i]->getTitle(), bar[i]);
        EXPECT_EQ (handlers[2]->getRole(), juce::AccessibilityRole::staticText);
        EXPECT_TRUE (valueText (handlers[2]).contains (processor->presetName));

        // Then the sections as they are read: each next one to the right in its row or in a lower row; in a
        // section, each next control to the right of the one before or below it.
        juce::Rectangle<int> previousSection, previousPlace;
        for (auto* handler : handlers)
        {
            const int p = parameterOf (handler);
            if (p < 0)
                continue;
            SCOPED_TRACE (kParams[p].id);
            named.insert (p);
            EXPECT_EQ (handler->getTitle(), kParams[p].name);
            EXPECT_EQ (handler->getRole(), roleFor (p));
            EXPECT_EQ (valueText (handler), juce::String (formatParamValue (p, valueOf (*processor, p))));

            const auto place =
                editor->content.getLocalArea (&handler->getComponent(), handler->getComponent().getLocalBounds());
            juce::Rectangle<int> section;
            for (const auto& s : ui::layout::sections())
                if (s.bounds.contains (place.getCentre()))
                    section = s.bounds;
            ASSERT_FALSE (section.isEmpty());
            if (section == previousSection)
                EXPECT_TRUE (place.getX() > previousPlace.getX() || place.getY() >= previousPlace.getBottom())
                    << place.toString() << " after " << previousPlace.toString();
            else if (! previousSection.isEmpty())
                EXPECT_TRUE (section.getY() > previousSection.getY()
                             || (section.getY() == previousSection.getY() && section.getX() > previousSection.getX()))
                    << section.toString() << " after " << previousSection.toString();
            previousSection = section;
            previousPlace = place;
        }

        // The wheels and the keyboard close the panel.
        const auto tail =
            std::vector<juce::String> { handlers[handlers.size() - 3]->getTitle(),
                                        handlers[handlers.size() - 2]->getTitle(), handlers.back()->getTitle() };
        EXPECT_EQ (tail, (std::vector<juce::String> { "Pitch bend wheel", "Modulation wheel", "Keyboard, C2 to C7" }));
        EXPECT_EQ (valueText (handlers[handlers.size() - 3]), "centre");
    }
    EXPECT_EQ (named.size(), (size_t) kNumParams);
}

TEST_F (Accessibility, EachControlMovesByItsActionsAsOneUndoStep)
{
    for (const bool tempoSync : { false, true })
    {
        switchEverythingOn (*processor, tempoSync);
        editor->updateControlStates();
        for (auto* handler : walk (editor->content))
        {
            const int p = parameterOf (handler);
            if (p < 0 || ! handler->getComponent().isEnabled())
                continue;
            SCOPED_TRACE (kParams[p].id);
            processor->editHistory.clear();
            const float before = valueOf (*processor, p);
            const auto role = handler->getRole();
            auto* value = handler->getValueInterface();
            ASSERT_NE (value, nullptr);
            EXPECT_FALSE (value->isReadOnly());
            EXPECT_DOUBLE_EQ (value->getRange().getMinimumValue(), kParams[p].min);
            EXPECT_DOUBLE_EQ (value->getRange().getMaximumValue(), kParams[p].max);

            if (role == juce::AccessibilityRole::toggleButton)
            {
                // A click of the framework's buttons arrives as a message.
                ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::toggle));
                runMessageLoop (10);
                EXPECT_EQ (valueOf (*processor, p), 1.0f - before);
                EXPECT_EQ (handler->getCurrentState().isChecked(), before < 0.5f);
                ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
                runMessageLoop (10);
                EXPECT_EQ (valueOf (*processor, p), before);
            }
            else if (p == P::chorus)
            {
                ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
                EXPECT_EQ (valueOf (*processor, p), std::fmod (before + 1.0f, 6.0f));
            }
            else
            {
                // To the other end of the range (a choice list: its first or last entry).
                const float target = before != kParams[p].max ? kParams[p].max : kParams[p].min;
                value->setValue (target);
                EXPECT_NEAR (valueOf (*processor, p), target, 1e-4f * (kParams[p].max - kParams[p].min));
                EXPECT_EQ (value->getCurrentValueAsString(),
                           juce::String (formatParamValue (p, valueOf (*processor, p))));
            }
            EXPECT_TRUE (processor->editHistory.canUndo());
            if (role == juce::AccessibilityRole::comboBox && p != P::chorus)
            {
                // Its list opens as a menu, and closes again.
                auto& modal = *juce::ModalComponentManager::getInstance();
                ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::showMenu));
                for (int i = 0; i < 50 && modal.getNumModalComponents() == 0; ++i)
                    runMessageLoop (10);
                EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
                for (int i = 0; i < 50 && modal.getNumModalComponents() > 0; ++i)
                    runMessageLoop (10);
            }
            editor->updateControlStates();
        }
    }
}

TEST_F (Accessibility, TabWalksTheSameOrderAndKeysActOnTheFocusedControl)
{
    switchEverythingOn (*processor, false);
    editor->updateControlStates();
    std::vector<juce::Component*> listed;
    for (auto* handler : walk (editor->content))
        if (handler->getComponent().getWantsKeyboardFocus())
            listed.push_back (&handler->getComponent());

    // Nothing of the panel focused: Tab goes to its first control, then on through every one in the same order.
    ASSERT_FALSE (editor->content.hasKeyboardFocus (true));
    press (juce::KeyPress (juce::KeyPress::tabKey));
    std::vector<juce::Component*> tabbed { juce::Component::getCurrentlyFocusedComponent() };
    for (size_t i = 1; i < listed.size(); ++i)
    {
        press (juce::KeyPress (juce::KeyPress::tabKey));
        tabbed.push_back (juce::Component::getCurrentlyFocusedComponent());
    }
    EXPECT_EQ (tabbed, listed);
    press (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), listed[listed.size() - 2]);

    // The focus shows once keys moved it, around the focused control; a click hides it.
    ASSERT_NE (editor->focusOutline->target(), nullptr);
    EXPECT_EQ (editor->focusOutline->target(), juce::Component::getCurrentlyFocusedComponent());

    // A fader: up a step of a hundredth of its range, with Shift a thousandth, down again.
    auto& cutoff = control<ui::ParamSlider> (P::vcf_freq);
    cutoff.grabKeyboardFocus();
    setValue (*processor, P::vcf_freq, 0.5f * (kParams[P::vcf_freq].min + kParams[P::vcf_freq].max));
    const float start = valueOf (*processor, P::vcf_freq), range = kParams[P::vcf_freq].max - kParams[P::vcf_freq].min;
    press (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_NEAR (valueOf (*processor, P::vcf_freq) - start, 0.01f * range, 1e-4f * range);
    press (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_NEAR (valueOf (*processor, P::vcf_freq) - start, 0.009f * range, 1e-4f * range);
    // The display reads it out as for the mouse.
    EXPECT_TRUE (editor->displayStatus().startsWith ("VCF CUTOFF  ")) << editor->displayStatus();

    // A switch: Space and Return press it; a list: the arrow keys step its choice.
    auto& reverb = control<ui::LedButton> (P::rev_on);
    reverb.grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::spaceKey));
    EXPECT_EQ (valueOf (*processor, P::rev_on), 0.0f);
    press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (valueOf (*processor, P::rev_on), 1.0f);
    auto& wave = control<ui::ChoiceBox> (P::lfo_wave);
    wave.combo.grabKeyboardFocus();
    const float waveBefore = valueOf (*processor, P::lfo_wave);
    press (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (valueOf (*processor, P::lfo_wave), waveBefore + 1.0f);

    // The outline goes with a click on the panel, and a focus given without keys shows none.
    editor->focusOutline->mouseDown (mouseAt (editor->content, 700, 400));
    EXPECT_EQ (editor->focusOutline->target(), nullptr);
    reverb.grabKeyboardFocus();
    EXPECT_EQ (editor->focusOutline->target(), nullptr);
}

TEST_F (Accessibility, OverlaysTakeTheFocusListTheirControlsAndGiveTheFocusBack)
{
    struct Case
    {
        juce::TextButton* opener;
        const char* title;
    };
    const Case cases[] = { { &editor->browseButton, "Preset browser" },
                           { &editor->saveButton, "Save preset" },
                           { &editor->optionsButton, "Options" },
                           { &editor->aboutButton, "About" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        c.opener->grabKeyboardFocus();
        press (juce::KeyPress (juce::KeyPress::spaceKey));
        ASSERT_NE (editor->overlay, nullptr);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (editor->overlay->isParentOf (focused));

        auto* dialog = editor->overlay->getAccessibilityHandler();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getRole(), juce::AccessibilityRole::dialogWindow);
        EXPECT_EQ (dialog->getTitle(), c.title);
        int controls = 0;
        for (auto* handler : walk (*editor->overlay))
        {
            using R = juce::AccessibilityRole;
            const auto role = handler->getRole();
            if (role == R::button || role == R::toggleButton || role == R::comboBox || role == R::list
                || role == R::editableText)
            {
                ++controls;
                EXPECT_TRUE (handler->getTitle().isNotEmpty())
                    << typeid (handler->getComponent()).name() << " " << valueText (handler);
            }
            if (role == R::button || role == R::toggleButton)
                EXPECT_TRUE (handler->getActions().contains (juce::AccessibilityActionType::press));
        }
        EXPECT_GT (controls, 0);

        // Tab stays within the overlay.
        for (int i = 0; i < 40; ++i)
        {
            press (juce::KeyPress (juce::KeyPress::tabKey));
            ASSERT_TRUE (editor->overlay->isParentOf (juce::Component::getCurrentlyFocusedComponent()));
        }
        press (juce::KeyPress (juce::KeyPress::escapeKey));
        runMessageLoop (30);
        EXPECT_EQ (editor->overlay, nullptr);
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), c.opener);
    }
}

TEST_F (Accessibility, TheOptionsActAndTheLearnLayerIsWorkedByKeys)
{
    editor->optionsButton.grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::returnKey));
    auto* options = dynamic_cast<ui::OptionsPanel*> (editor->overlay.get());
    ASSERT_NE (options, nullptr);
    ASSERT_EQ (processor->settings.oversampling, 4);
    options->qualityButtons[0]->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
    runMessageLoop (20);
    EXPECT_EQ (processor->settings.oversampling, 2);
    auto* tooltips = options->tooltipsToggle.getAccessibilityHandler();
    EXPECT_TRUE (tooltips->getCurrentState().isChecked());
    tooltips->getActions().invoke (juce::AccessibilityActionType::toggle);
    runMessageLoop (20);
    EXPECT_FALSE (processor->settings.tooltips);

    // LEARN opens the learn layer with the focus; Tab picks the first control of the reading order, Delete
    // forgets its controller, Escape ends learning and the focus goes back to OPTIONS.
    options->learnButtons[0]->grabKeyboardFocus();
    press (juce::KeyPress (juce::KeyPress::spaceKey));
    runMessageLoop (30);
    ASSERT_TRUE (editor->isLearning());
    EXPECT_TRUE (editor->learnOverlay->hasKeyboardFocus (false));
    auto* layer = editor->learnOverlay->getAccessibilityHandler();
    EXPECT_EQ (layer->getRole(), juce::AccessibilityRole::dialogWindow);
    EXPECT_EQ (layer->getTitle(), "MIDI learn");
    EXPECT_EQ (valueText (layer), "no control picked");
    processor->midiLearn.assign (74, P::lfo_wave);
    press (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_EQ (processor->midiLearn.learningParameter(), ui::layout::parametersInReadingOrder().front());
    EXPECT_EQ (valueText (layer), "LFO Waveform: move a controller (now CC 74)");
    press (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (processor->midiLearn.controllerFor (P::lfo_wave), -1);
    press (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (processor->midiLearn.learningParameter(), ui::layout::parametersInReadingOrder().back());
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    runMessageLoop (30);
    EXPECT_FALSE (editor->isLearning());
    EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), &editor->optionsButton);
}
