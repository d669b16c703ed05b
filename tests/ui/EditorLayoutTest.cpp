// Where every control sits on the panel, the section list, and the window at several scales.
#include "UiTestSupport.h"

namespace
{
using R = juce::Rectangle<int>;

struct Placement
{
    int index;
    R bounds;
};

// Upper rows: faders 40 x 196 at the controls' top (section top + 24); choice boxes 78 x 34 and
// LED buttons 78 x 48 in a column at section x + 6. Lower rows: as placed on the panel.
const Placement kPlacements[] = {
    // LFO (24, 66, 190, 226)
    { P::lfo_wave, { 30, 90, 78, 34 } }, { P::lfo_mode, { 30, 130, 78, 34 } }, { P::lfo_div, { 30, 170, 78, 34 } },
    { P::lfo_sync, { 30, 210, 78, 48 } }, { P::lfo_rate, { 116, 90, 40, 196 } }, { P::lfo_delay, { 165, 90, 40, 196 } },
    // DCO-1 (220, 66, 210, 226)
    { P::d1_range, { 226, 90, 78, 34 } }, { P::d1_wave, { 226, 130, 78, 34 } },
    { P::d1_tune, { 308, 90, 40, 196 } }, { P::d1_lfo, { 347, 90, 40, 196 } }, { P::d1_env, { 386, 90, 40, 196 } },
    // DCO-2 (436, 66, 300, 226)
    { P::d2_range, { 442, 90, 78, 34 } }, { P::d2_wave, { 442, 130, 78, 34 } }, { P::xmod, { 442, 170, 78, 34 } },
    { P::d2_tune, { 524, 90, 40, 196 } }, { P::d2_fine, { 565, 90, 40, 196 } }, { P::d2_lfo, { 606, 90, 40, 196 } },
    { P::d2_env, { 647, 90, 40, 196 } }, { P::xmod_depth, { 688, 90, 40, 196 } },
    // PWM / PITCH ENV (742, 66, 200, 226)
    { P::pwm_src, { 748, 90, 78, 34 } }, { P::dco_env_src, { 748, 130, 78, 34 } },
    { P::pw, { 828, 90, 40, 196 } }, { P::pwm, { 864, 90, 40, 196 } }, { P::dco_dyn, { 900, 90, 40, 196 } },
    // MIXER (948, 66, 384, 226)
    { P::sub_type, { 954, 90, 78, 34 } }, { P::mix_env_src, { 954, 130, 78, 34 } },
    { P::mix_d1, { 1040, 90, 40, 196 } }, { P::mix_d2, { 1088, 90, 40, 196 } }, { P::mix_sub, { 1136, 90, 40, 196 } },
    { P::mix_noise, { 1184, 90, 40, 196 } }, { P::mix_env, { 1232, 90, 40, 196 } }, { P::mix_dyn, { 1280, 90, 40, 196 } },
    // HPF (24, 296, 110, 226)
    { P::hpf, { 35, 320, 40, 196 } }, { P::boost, { 85, 320, 40, 196 } },
    // VCF (140, 296, 398, 226)
    { P::vcf_slope, { 146, 320, 78, 34 } }, { P::vcf_env_src, { 146, 360, 78, 34 } },
    { P::vcf_freq, { 229, 320, 40, 196 } }, { P::vcf_res, { 272, 320, 40, 196 } }, { P::vcf_env, { 315, 320, 40, 196 } },
    { P::vcf_lfo, { 358, 320, 40, 196 } }, { P::vcf_key, { 401, 320, 40, 196 } }, { P::vcf_dyn, { 444, 320, 40, 196 } },
    { P::vcf_drive, { 487, 320, 40, 196 } },
    // VCA (544, 296, 180, 226)
    { P::vca_mode, { 550, 320, 78, 34 } }, { P::vca_level, { 634, 320, 40, 196 } }, { P::vca_dyn, { 678, 320, 40, 196 } },
    // ENV-1 (730, 296, 300, 226) and ENV-2 (1036, 296, 300, 226)
    { P::e1_a, { 736, 320, 40, 196 } }, { P::e1_d, { 775, 320, 40, 196 } }, { P::e1_s, { 814, 320, 40, 196 } },
    { P::e1_r, { 853, 320, 40, 196 } }, { P::e1_key, { 892, 320, 40, 196 } },
    { P::e2_a, { 1042, 320, 40, 196 } }, { P::e2_d, { 1081, 320, 40, 196 } }, { P::e2_s, { 1120, 320, 40, 196 } },
    { P::e2_r, { 1159, 320, 40, 196 } }, { P::e2_key, { 1198, 320, 40, 196 } },
    // PERFORMANCE
    { P::keymode, { 30, 566, 78, 34 } }, { P::poly, { 110, 552, 40, 60 } }, { P::unison, { 150, 552, 40, 60 } },
    { P::uni_detune, { 190, 552, 40, 60 } }, { P::uni_spread, { 230, 552, 40, 60 } },
    // PORTAMENTO
    { P::porta_type, { 284, 548, 78, 34 } }, { P::porta_mode, { 284, 588, 78, 34 } }, { P::porta, { 364, 552, 40, 60 } },
    // ANALOG
    { P::drift, { 418, 552, 40, 60 } }, { P::variance, { 458, 552, 40, 60 } },
    // CHORUS
    { P::chorus_depth, { 600, 552, 40, 60 } },
    // ARPEGGIO
    { P::arp_on, { 652, 552, 40, 50 } }, { P::arp_hold, { 692, 552, 40, 50 } }, { P::arp_mode, { 734, 548, 70, 34 } },
    { P::arp_rate, { 734, 588, 70, 34 } }, { P::arp_range, { 806, 552, 40, 60 } }, { P::arp_gate, { 846, 552, 40, 60 } },
    // DELAY
    { P::dly_on, { 896, 552, 40, 50 } }, { P::dly_ping, { 936, 552, 44, 50 } }, { P::dly_time, { 982, 568, 64, 34 } },
    { P::dly_fb, { 1048, 552, 40, 60 } }, { P::dly_mix, { 1088, 552, 40, 60 } }, { P::dly_tone, { 1128, 552, 40, 60 } },
    // REVERB
    { P::rev_on, { 1178, 552, 40, 50 } }, { P::rev_size, { 1220, 552, 40, 60 } }, { P::rev_damp, { 1260, 552, 40, 60 } },
    { P::rev_mix, { 1300, 552, 40, 60 } },
    // CONTROL
    { P::master, { 30, 664, 48, 62 } }, { P::warmth, { 78, 664, 48, 62 } }, { P::bend_range, { 126, 664, 48, 62 } },
    { P::bend_vcf, { 30, 730, 48, 62 } }, { P::mod_vib, { 78, 730, 48, 62 } }, { P::mod_vcf, { 126, 730, 48, 62 } },
};

TEST_F (EditorTest, EveryParameterControlAtItsPlace)
{
    ASSERT_EQ (std::size (kPlacements), 89u);
    EXPECT_EQ (editor->controls.size(), 89u);
    for (const auto& p : kPlacements)
    {
        auto* c = editor->controlFor (p.index);
        ASSERT_NE (c, nullptr) << kParams[p.index].id;
        EXPECT_EQ (c->getBounds(), p.bounds) << kParams[p.index].id;
        EXPECT_EQ (c->getParentComponent(), &editor->content) << kParams[p.index].id;
    }
    // The chorus mode is edited by the chorus buttons, which are not a parameter control.
    EXPECT_EQ (editor->controlFor (P::chorus), nullptr);
}

TEST_F (EditorTest, ControlKindsByParameter)
{
    EXPECT_EQ (editor->sliders.size(), 62);
    EXPECT_EQ (editor->choiceBoxes.size(), 21);
    EXPECT_EQ (editor->ledButtons.size(), 6);
    for (auto* s : editor->sliders)
    {
        // Knobs are 40 or 48 wide and 60 or 62 high; faders 196 high.
        EXPECT_EQ (s->rotary, s->getHeight() != 196) << kParams[s->index].id;
        EXPECT_NE (kParams[s->index].kind, ParamKind::Choice);
        EXPECT_NE (kParams[s->index].kind, ParamKind::Bool);
    }
    for (auto* b : editor->choiceBoxes)
        EXPECT_EQ (kParams[b->index].kind, ParamKind::Choice) << kParams[b->index].id;
    for (auto* b : editor->ledButtons)
        EXPECT_EQ (kParams[b->index].kind, ParamKind::Bool) << kParams[b->index].id;

    // Cap colours of the LED buttons.
    const std::pair<int, uint32_t> caps[] = { { P::lfo_sync, 0xffe8dcc0 }, { P::arp_on, 0xffe08a2e }, { P::arp_hold, 0xffe8dcc0 },
                                              { P::dly_on, 0xffe9e1cf }, { P::dly_ping, 0xffe8dcc0 }, { P::rev_on, 0xffe9e1cf } };
    for (const auto& [index, colour] : caps)
        EXPECT_EQ (control<ui::LedButton> (index).capColour.getARGB(), colour) << kParams[index].id;
}

TEST_F (EditorTest, SpecialWidgetsAndHeaderAtTheirPlaces)
{
    const std::pair<juce::Component*, R> cases[] = {
        { editor->chorusButtons.get(), { 511, 552, 90, 50 } },  { editor->env1Graph.get(), { 936, 322, 88, 110 } },
        { editor->env2Graph.get(), { 1242, 322, 88, 110 } },    { editor->pitchWheel.get(), { 194, 666, 46, 112 } },
        { editor->modWheel.get(), { 262, 666, 46, 112 } },      { editor->keyboard.get(), { 336, 640, 1000, 160 } },
        { &editor->prevButton, { 360, 17, 30, 30 } },           { &editor->nextButton, { 394, 17, 30, 30 } },
        { &editor->favButton, { 908, 17, 32, 30 } },            { &editor->browseButton, { 950, 17, 92, 30 } },
        { &editor->saveButton, { 1048, 17, 70, 30 } },          { &editor->optionsButton, { 1124, 17, 100, 30 } },
        { &editor->aboutButton, { 1230, 17, 100, 30 } },
    };
    for (const auto& [component, bounds] : cases)
    {
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
        EXPECT_EQ (component->getParentComponent(), &editor->content);
    }
    EXPECT_EQ (editor->lcdBounds, R (432, 8, 470, 48));
    EXPECT_EQ (editor->logoBounds, R (30, 6, 320, 52));
    EXPECT_FLOAT_EQ (editor->keyboard->getKeyWidth(), 1000.0f / 36.0f);
    EXPECT_EQ (editor->env1Graph->firstIndex, P::e1_a);
    EXPECT_EQ (editor->env2Graph->firstIndex, P::e2_a);
    EXPECT_TRUE (editor->pitchWheel->isPitch);
    EXPECT_FALSE (editor->modWheel->isPitch);
    EXPECT_EQ (editor->favButton.getName(), "fav");
    EXPECT_EQ (editor->browseButton.getButtonText(), "BROWSE");
    EXPECT_EQ (editor->prevButton.getTooltip(), "Previous preset in the current browser list");
    EXPECT_EQ (editor->favButton.getTooltip(), "Add / remove the current preset to Favourites");
    EXPECT_EQ (editor->optionsButton.getTooltip(), "");
}

TEST_F (EditorTest, SectionListInPaintOrder)
{
    struct Expected
    {
        const char* title;
        R bounds;
        uint32_t colour;
    };
    const Expected expected[] = {
        { "LFO", { 24, 66, 190, 226 }, 0xffc22a2f },          { "DCO-1", { 220, 66, 210, 226 }, 0xffc22a2f },
        { "DCO-2", { 436, 66, 300, 226 }, 0xffc22a2f },       { "PWM  /  PITCH ENV", { 742, 66, 200, 226 }, 0xffc22a2f },
        { "MIXER", { 948, 66, 384, 226 }, 0xffc22a2f },       { "HPF", { 24, 296, 110, 226 }, 0xffc22a2f },
        { "VCF", { 140, 296, 398, 226 }, 0xffc22a2f },        { "VCA", { 544, 296, 180, 226 }, 0xffc22a2f },
        { "ENV-1", { 730, 296, 300, 226 }, 0xffc22a2f },      { "ENV-2", { 1036, 296, 300, 226 }, 0xffc22a2f },
        { "PERFORMANCE", { 24, 526, 248, 108 }, 0xff4a4c52 }, { "PORTAMENTO", { 278, 526, 130, 108 }, 0xff4a4c52 },
        { "ANALOG", { 414, 526, 88, 108 }, 0xff4a4c52 },      { "CHORUS", { 508, 526, 136, 108 }, 0xff4a4c52 },
        { "ARPEGGIO", { 650, 526, 238, 108 }, 0xff4a4c52 },   { "DELAY", { 894, 526, 276, 108 }, 0xff4a4c52 },
        { "REVERB", { 1176, 526, 168, 108 }, 0xff4a4c52 },    { "CONTROL", { 24, 640, 306, 160 }, 0xff4a4c52 },
    };
    ASSERT_EQ (editor->sections.size(), std::size (expected));
    for (size_t i = 0; i < editor->sections.size(); ++i)
    {
        EXPECT_EQ (editor->sections[i].title, expected[i].title) << i;
        EXPECT_EQ (editor->sections[i].bounds, expected[i].bounds) << expected[i].title;
        EXPECT_EQ (editor->sections[i].colour.getARGB(), expected[i].colour) << expected[i].title;
    }
}

TEST_F (EditorTest, ControlsScaleWithTheWindow)
{
    for (int percent : { 60, 100, 125, 150, 200 })
    {
        editor->setScale (percent);
        const float s = (float) percent / 100.0f;
        EXPECT_EQ (editor->getWidth(), std::lround (1360 * s)) << percent;
        EXPECT_EQ (editor->getHeight(), std::lround (810 * s)) << percent;
        EXPECT_EQ (processor->settings.uiScale, percent);

        for (const auto& p : kPlacements)
        {
            const auto onWindow = editor->getLocalArea (editor->controlFor (p.index), editor->controlFor (p.index)->getLocalBounds().toFloat());
            EXPECT_NEAR (onWindow.getX(), (float) p.bounds.getX() * s, 0.01f) << kParams[p.index].id << " at " << percent;
            EXPECT_NEAR (onWindow.getBottom(), (float) p.bounds.getBottom() * s, 0.01f) << kParams[p.index].id << " at " << percent;
        }
        // The panel itself keeps its units.
        EXPECT_EQ (editor->content.getBounds(), R (0, 0, 1360, 810));
    }
}

TEST_F (EditorTest, ScaleOutsideTheRangeIsLimited)
{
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
    processor->settings.uiScale = 150;
    VelmorEditor editor (*processor);
    EXPECT_EQ (editor.getWidth(), 2040);
    EXPECT_EQ (editor.getHeight(), 1215);
    const auto knob = editor.getLocalArea (editor.controlFor (P::master), editor.controlFor (P::master)->getLocalBounds().toFloat());
    EXPECT_FLOAT_EQ (knob.getX(), 45.0f);
    EXPECT_FLOAT_EQ (knob.getY(), 996.0f);
    // Opening at the stored scale does not write the settings file.
    EXPECT_FALSE (libraryFolder().getChildFile ("Settings.xml").exists());
}
} // namespace
