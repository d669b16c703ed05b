// The panel's layout by its rules (each parameter one control of a kind that fits it, inside its section, nothing
// overlapping but the outer columns of neighbouring faders), the editor made from it, and the window at several
// scales. How the panel looks is PanelLooksTest's.
#include "PanelLayout.h"
#include "UiTestSupport.h"

namespace
{
using R = juce::Rectangle<int>;
using ui::layout::ControlKind;

// The kinds of control a parameter of this kind may have.
bool allowed (ParamKind parameter, ControlKind control)
{
    // Choice parameters get a choice box, Bool parameters an LED button, and Float or Int
    // parameters a fader or a knob.
    switch (parameter)
    {
        case ParamKind::Choice: return control == ControlKind::choice;
        case ParamKind::Bool: return control == ControlKind::led;
        case ParamKind::Float:
        case ParamKind::Int: return control == ControlKind::fader || control == ControlKind::knob;
    }
    // Reached only by a value outside the enum's listed cases.
    return false;
}

// The boxes on the panel besides the parameter controls, named for the messages.
std::vector<std::pair<const char*, R>> widgetPlaces()
{
    using namespace ui::layout;
    // The display counts with a 4-unit margin, so no other box may come within 4 units of it.
    return { { "chorus buttons", chorusButtons },
             { "ENV-1 graph", env1Graph },
             { "ENV-2 graph", env2Graph },
             { "pitch wheel", pitchWheel },
             { "mod wheel", modWheel },
             { "keyboard", keyboard },
             { "logo", logo },
             { "display", display.expanded (4) },
             { "prev", prevButton },
             { "next", nextButton },
             { "fav", favButton },
             { "browse", browseButton },
             { "save", saveButton },
             { "options", optionsButton },
             { "about", aboutButton } };
}

TEST (PanelLayout, EveryParameterHasOneControlOfAnAllowedKind)
{
    // Counts how many layout rows name each parameter.
    std::vector<int> count (kNumParams, 0);
    for (const auto& row : ui::layout::controls())
    {
        // The range check stops the test before count could be indexed out of range.
        ASSERT_TRUE (row.parameter >= 0 && row.parameter < kNumParams) << row.parameter;
        ++count[(size_t) row.parameter];
        EXPECT_TRUE (allowed (kParams[row.parameter].kind, row.kind)) << kParams[row.parameter].id;
    }
    for (int i = 0; i < kNumParams; ++i)
        // The chorus mode is edited by the chorus buttons, which are not a parameter control.
        EXPECT_EQ (count[(size_t) i], i == P::chorus ? 0 : 1) << kParams[i].id;
}

TEST (PanelLayout, SectionsInTheirOrderApartBelowTheHeader)
{
    const auto& sections = ui::layout::sections();
    // (REVERB reaches two units into the right cheek.)
    const auto below =
        R (0, 0, ui::layout::panelWidth, ui::layout::panelHeight).withTrimmedTop (ui::layout::header.getBottom());
    // A section's id is its position in the list. Every section lies below the header, and no two
    // sections overlap.
    for (size_t i = 0; i < sections.size(); ++i)
    {
        // A row finds its section by its id.
        EXPECT_EQ ((size_t) sections[i].id, i) << sections[i].title;
        EXPECT_TRUE (below.contains (sections[i].bounds)) << sections[i].title;
        for (size_t j = i + 1; j < sections.size(); ++j)
            EXPECT_FALSE (sections[i].bounds.intersects (sections[j].bounds))
                << sections[i].title << " / " << sections[j].title;
    }
    // control is the last section id, so the ids cover exactly the sections listed.
    EXPECT_EQ ((size_t) ui::layout::SectionId::control + 1, sections.size());
}

TEST (PanelLayout, ControlsInsideTheirSectionBelowItsTitle)
{
    for (const auto& row : ui::layout::controls())
    {
        const auto& section = ui::layout::section (row.section);
        // A control must also stay clear of its section's 17-unit title strip.
        const auto below = section.bounds.withTrimmedTop (17); // the title strip
        EXPECT_TRUE (below.contains (row.place)) << kParams[row.parameter].id << " in " << section.title;
        EXPECT_FALSE (row.place.isEmpty()) << kParams[row.parameter].id;
    }

    using ui::layout::SectionId;
    const std::tuple<const char*, R, SectionId> widgets[] = {
        { "chorus buttons", ui::layout::chorusButtons, SectionId::chorus },
        { "ENV-1 graph", ui::layout::env1Graph, SectionId::env1 },
        { "ENV-2 graph", ui::layout::env2Graph, SectionId::env2 },
        { "pitch wheel", ui::layout::pitchWheel, SectionId::control },
        { "mod wheel", ui::layout::modWheel, SectionId::control },
    };
    for (const auto& [name, place, id] : widgets)
        EXPECT_TRUE (ui::layout::section (id).bounds.withTrimmedTop (17).contains (place)) << name;

    // The header's parts in the header, the overlay over the section rows and inside the body.
    for (const auto& [name, place] : widgetPlaces())
    {
        // A widget that starts above the header's bottom must lie wholly inside the header.
        if (place.getY() < ui::layout::header.getBottom())
        {
            EXPECT_TRUE (ui::layout::header.contains (place)) << name;
        }
    }
    EXPECT_TRUE (ui::layout::body.contains (ui::layout::overlay));
    for (const auto& section : ui::layout::sections())
    {
        // Every section ordered before performance lies inside the overlay.
        if (section.id < SectionId::performance)
        {
            EXPECT_TRUE (ui::layout::overlay.contains (section.bounds)) << section.title;
        }
    }
}

// Two rows of neighbouring faders whose boxes share columns: a fader's box is wider than what it draws.
bool neighbouringFaders (const ui::layout::ControlRow& a, const ui::layout::ControlRow& b)
{
    // Same section, same top edge, and both faders.
    return a.kind == ControlKind::fader && b.kind == ControlKind::fader && a.section == b.section
        && a.place.getY() == b.place.getY();
}

TEST (PanelLayout, NothingOverlapsButEdgesOfNeighbouringFaders)
{
    const auto& rows = ui::layout::controls();
    std::vector<std::pair<juce::String, R>> boxes;
    for (const auto& row : rows)
        boxes.push_back ({ kParams[row.parameter].id, row.place });
    for (const auto& [name, place] : widgetPlaces())
        boxes.push_back ({ name, place });

    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
        {
            const auto common = boxes[i].second.getIntersection (boxes[j].second);
            const auto names = boxes[i].first + " / " + boxes[j].first;
            // Because i < j, j < rows.size() means both boxes are parameter rows; every later box
            // is a widget.
            if (j < rows.size() && neighbouringFaders (rows[i], rows[j]))
            {
                // At most the outer columns, away from the fader caps (the PWM section's faders share four).
                EXPECT_LE (common.getWidth(), 4) << names;
            }
            else if (boxes[i].first == "chorus_depth" && boxes[j].first == "chorus buttons")
            {
                // The chorus buttons reach one column into the depth knob's box, where the knob draws nothing.
                EXPECT_LE (common.getWidth(), 1);
            }
            else
            {
                EXPECT_TRUE (common.isEmpty()) << names;
            }
        }
}

// Where two rows share columns, the right-hand row must be the one hit there.
TEST_F (EditorTest, ColumnsSharedByNeighbouringFadersTakeTheRightFader)
{
    const auto& rows = ui::layout::controls();
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows.size(); ++j)
        {
            const auto common = rows[i].place.getIntersection (rows[j].place);
            // Each overlapping pair is checked once, with i the left-hand row.
            if (i == j || common.isEmpty() || rows[i].place.getX() > rows[j].place.getX())
                continue;
            const auto names = juce::String (kParams[rows[i].parameter].id) + " / " + kParams[rows[j].parameter].id;
            EXPECT_TRUE (neighbouringFaders (rows[i], rows[j])) << names;
            // The centre of the shared columns must hit the right-hand fader's component.
            EXPECT_EQ (editor->content.getComponentAt (common.getCentre()), editor->controlFor (rows[j].parameter))
                << names;
        }
}

TEST_F (EditorTest, EachRowMakesItsControlAtItsPlace)
{
    const auto& rows = ui::layout::controls();
    // One control per row, each a slider, a choice box or an LED button.
    EXPECT_EQ (editor->controls.size(), rows.size());
    EXPECT_EQ (editor->sliders.size() + editor->choiceBoxes.size() + editor->ledButtons.size(), (int) rows.size());
    for (const auto& row : rows)
    {
        auto* c = editor->controlFor (row.parameter);
        ASSERT_NE (c, nullptr) << kParams[row.parameter].id;
        EXPECT_EQ (c->getBounds(), row.place) << kParams[row.parameter].id;
        EXPECT_EQ (c->getParentComponent(), &editor->content) << kParams[row.parameter].id;
        EXPECT_TRUE (c->isVisible()) << kParams[row.parameter].id;

        switch (row.kind)
        {
            case ControlKind::fader:
            case ControlKind::knob:
                EXPECT_EQ (control<ui::ParamSlider> (row.parameter).rotary, row.kind == ControlKind::knob)
                    << kParams[row.parameter].id;
                EXPECT_EQ (control<ui::ParamSlider> (row.parameter).index, row.parameter);
                break;
            case ControlKind::choice: EXPECT_EQ (control<ui::ChoiceBox> (row.parameter).index, row.parameter); break;
            case ControlKind::led:
                EXPECT_EQ (control<ui::LedButton> (row.parameter).index, row.parameter);
                EXPECT_EQ (control<ui::LedButton> (row.parameter).capColour, row.cap) << kParams[row.parameter].id;
                break;
        }
    }
    // The chorus parameter has no control of its own; the chorus buttons edit it.
    EXPECT_EQ (editor->controlFor (P::chorus), nullptr);
}

TEST_F (EditorTest, WidgetsAndHeaderAtTheirPlaces)
{
    namespace layout = ui::layout;
    const std::pair<juce::Component*, R> cases[] = {
        { editor->chorusButtons.get(), layout::chorusButtons },
        { editor->env1Graph.get(), layout::env1Graph },
        { editor->env2Graph.get(), layout::env2Graph },
        { editor->pitchWheel.get(), layout::pitchWheel },
        { editor->modWheel.get(), layout::modWheel },
        { editor->keyboard.get(), layout::keyboard },
        { &editor->prevButton, layout::prevButton },
        { &editor->nextButton, layout::nextButton },
        { &editor->favButton, layout::favButton },
        { &editor->browseButton, layout::browseButton },
        { &editor->saveButton, layout::saveButton },
        { &editor->optionsButton, layout::optionsButton },
        { &editor->aboutButton, layout::aboutButton },
    };
    for (const auto& [component, bounds] : cases)
    {
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        EXPECT_EQ (component->getParentComponent(), &editor->content);
    }
    // The keyboard's key width is 1000 / 36 ≈ 27.78 units.
    EXPECT_FLOAT_EQ (editor->keyboard->getKeyWidth(), 1000.0f / 36.0f);
    EXPECT_EQ (editor->env1Graph->firstIndex, P::e1_a);
    EXPECT_EQ (editor->env2Graph->firstIndex, P::e2_a);
    EXPECT_TRUE (editor->pitchWheel->isPitch);
    EXPECT_FALSE (editor->modWheel->isPitch);
    EXPECT_EQ (editor->favButton.getName(), "fav");
    EXPECT_EQ (editor->browseButton.getButtonText(), "BROWSE");
    EXPECT_EQ (editor->prevButton.getTooltip(), "Previous preset in the current browser list");
    EXPECT_EQ (editor->favButton.getTooltip(), "Add / remove the current preset to Favourites");
    // The options button has no tooltip.
    EXPECT_EQ (editor->optionsButton.getTooltip(), "");
}

TEST_F (EditorTest, ControlsScaleWithTheWindow)
{
    for (int percent : { 60, 100, 125, 150, 200 })
    {
        // The window size is the 1360 × 810 panel scaled and rounded. For example, 125 % gives
        // 1700 × lround(1012.5) = 1013, and 60 % gives 816 × 486. The scale is also stored in the
        // settings.
        editor->setScale (percent);
        const float s = (float) percent / 100.0f;
        EXPECT_EQ (editor->getWidth(), std::lround (1360 * s)) << percent;
        EXPECT_EQ (editor->getHeight(), std::lround (810 * s)) << percent;
        EXPECT_EQ (processor->settings.uiScale, percent);

        for (const auto& row : ui::layout::controls())
        {
            auto* c = editor->controlFor (row.parameter);
            // Maps the control's own bounds into window coordinates, so its left and bottom edges
            // must be its panel place times the scale.
            const auto onWindow = editor->getLocalArea (c, c->getLocalBounds().toFloat());
            const auto id = kParams[row.parameter].id;
            EXPECT_NEAR (onWindow.getX(), (float) row.place.getX() * s, 0.01f) << id << " at " << percent;
            EXPECT_NEAR (onWindow.getBottom(), (float) row.place.getBottom() * s, 0.01f) << id << " at " << percent;
        }
        // The panel itself keeps its units.
        EXPECT_EQ (editor->content.getBounds(), R (0, 0, 1360, 810));
    }
}

TEST_F (EditorTest, ScaleOutsideTheRangeIsLimited)
{
    // 40 % is raised to 60 % (816 wide) and 250 % lowered to 200 % (2720 × 1620). The stored value
    // is the clamped one.
    editor->setScale (40);
    EXPECT_EQ (editor->getWidth(), 816);
    EXPECT_EQ (processor->settings.uiScale, 60);
    editor->setScale (250);
    EXPECT_EQ (editor->getWidth(), 2720);
    EXPECT_EQ (editor->getHeight(), 1620);
    EXPECT_EQ (processor->settings.uiScale, 200);
}

TEST_F (EditorTest, ResizeLimitsAndAspectRatio)
{
    // The resize limits are the same 60 % and 200 % sizes, with the panel's 1360 : 810 aspect
    // ratio fixed.
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 816);
    EXPECT_EQ (constrainer->getMinimumHeight(), 486);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2720);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1620);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1360.0 / 810.0);
    EXPECT_TRUE (editor->isResizable());
}

// An editor opened with a stored scale.
class ScaledEditorTest : public ProcessorTest
{
};

TEST_F (ScaledEditorTest, OpensAtTheStoredScale)
{
    // The stored scale is set before the editor is built, so the editor opens at 1360 × 1.5 = 2040
    // by 810 × 1.5 = 1215.
    processor->settings.uiScale = 150;
    VelmorEditor editor (*processor);
    EXPECT_EQ (editor.getWidth(), 2040);
    EXPECT_EQ (editor.getHeight(), 1215);
    const auto knob =
        editor.getLocalArea (editor.controlFor (P::master), editor.controlFor (P::master)->getLocalBounds().toFloat());
    // At 150 %, the master knob's top-left (45, 996) on the window is (30, 664) in panel units.
    EXPECT_FLOAT_EQ (knob.getX(), 45.0f);
    EXPECT_FLOAT_EQ (knob.getY(), 996.0f);
    // Opening at the stored scale does not write the settings file.
    EXPECT_FALSE (libraryFolder().getChildFile ("Settings.xml").exists());
}
} // namespace
