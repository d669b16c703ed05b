// Where everything sits on the panel, in panel units: every layout number of the editor lives here.
#include "VelmorEditor.h"
#include "Palette.h"

namespace
{
// One section of the two upper rows, given as data so one loop can place its controls; every
// number is in panel units.
struct UpperSection
{
    const char* title;
    juce::Rectangle<int> bounds;
    std::vector<int> column;  // choice boxes and LED buttons, top to bottom
    std::vector<int> faders;  // left to right
    bool envelope;            // the right part holds the envelope graph
};

struct Knob
{
    int index;
    int x, y;
};
} // namespace

void VelmorEditor::buildLayout()
{
    // Cleared first so that building the layout again replaces the section strips instead of
    // adding a second set.
    sections.clear();
    const juce::Colour upperColour = ui::palette::red;
    const juce::Colour lowerColour (0xff4a4c52);

    // Indices with no control (controlFor returns none) are skipped, so a listed parameter without
    // a component leaves a gap and does not crash.
    const auto place = [this] (int index, juce::Rectangle<int> bounds)
    {
        if (auto* c = controlFor (index))
            c->setBounds (bounds);
    };

    //==========================================================================
    // The two upper rows: a choice column at the left, the faders spread over the rest.
    const UpperSection upper[] = {
        { "LFO", { 24, 66, 190, 226 }, { P::lfo_wave, P::lfo_mode, P::lfo_div, P::lfo_sync }, { P::lfo_rate, P::lfo_delay }, false },
        { "DCO-1", { 220, 66, 210, 226 }, { P::d1_range, P::d1_wave }, { P::d1_tune, P::d1_lfo, P::d1_env }, false },
        { "DCO-2", { 436, 66, 300, 226 }, { P::d2_range, P::d2_wave, P::xmod },
          { P::d2_tune, P::d2_fine, P::d2_lfo, P::d2_env, P::xmod_depth }, false },
        { "PWM  /  PITCH ENV", { 742, 66, 200, 226 }, { P::pwm_src, P::dco_env_src }, { P::pw, P::pwm, P::dco_dyn }, false },
        { "MIXER", { 948, 66, 384, 226 }, { P::sub_type, P::mix_env_src },
          { P::mix_d1, P::mix_d2, P::mix_sub, P::mix_noise, P::mix_env, P::mix_dyn }, false },
        { "HPF", { 24, 296, 110, 226 }, {}, { P::hpf, P::boost }, false },
        { "VCF", { 140, 296, 398, 226 }, { P::vcf_slope, P::vcf_env_src },
          { P::vcf_freq, P::vcf_res, P::vcf_env, P::vcf_lfo, P::vcf_key, P::vcf_dyn, P::vcf_drive }, false },
        { "VCA", { 544, 296, 180, 226 }, { P::vca_mode }, { P::vca_level, P::vca_dyn }, false },
        { "ENV-1", { 730, 296, 300, 226 }, {}, { P::e1_a, P::e1_d, P::e1_s, P::e1_r, P::e1_key }, true },
        { "ENV-2", { 1036, 296, 300, 226 }, {}, { P::e2_a, P::e2_d, P::e2_s, P::e2_r, P::e2_key }, true },
    };

    for (const auto& s : upper)
    {
        sections.push_back ({ s.bounds, s.title, upperColour });
        const int x = s.bounds.getX(), w = s.bounds.getWidth();
        // Controls start 24 units below the section's top edge, leaving room for the title strip.
        const int top = s.bounds.getY() + 24;

        int y = top;
        for (int index : s.column)
        {
            // Boolean parameters take 48 units of height and other column entries 34, each plus a
            // 6-unit gap: two choice boxes and then a Bool sit at top, top + 40 and top + 80, and
            // the next entry at top + 134.
            if (kParams[index].kind == ParamKind::Bool)
            {
                place (index, { x + 6, y, 78, 48 });
                y += 54;
            }
            else
            {
                place (index, { x + 6, y, 78, 34 });
                y += 40;
            }
        }

        const int n = (int) s.faders.size();
        // Without a choice column the faders start 6 in; with one they start past its 78-wide
        // controls, at x + 88.
        const int sx = s.column.empty() ? x + 6 : x + 88;
        // Fader pitch spreads the faders over the width left after the column; every entry has at
        // least one fader, which this division needs. MIXER: (948 + 384 - 1036 - 4) / 6 = 48, so o
        // = 4 and the faders sit at 1040, 1088 ... 1280. Envelope sections use a fixed 39 pitch
        // with no offset, keeping the faders at the left.
        const int c = s.envelope ? 39 : (x + w - sx - 4) / n;
        const int o = s.envelope ? 0 : (c - 40) / 2;
        for (int i = 0; i < n; ++i)
            place (s.faders[(size_t) i], { sx + c * i + o, top, 40, 196 });
    }
    // Each graph sits right of its section's five faders: ENV-1's last fader spans 892 to 932, and
    // the graph starts at 936.
    env1Graph->setBounds (936, 322, 88, 110);
    env2Graph->setBounds (1242, 322, 88, 110);

    //==========================================================================
    // The lower rows, every position explicit. Knobs are 40 x 60 unless said otherwise.
    const auto knob = [&place] (int index, int x, int y) { place (index, { x, y, 40, 60 }); };

    // The lower sections are laid out by hand because their controls mix knobs, buttons and choice
    // boxes of different sizes.
    sections.push_back ({ { 24, 526, 248, 108 }, "PERFORMANCE", lowerColour });
    place (P::keymode, { 30, 566, 78, 34 });
    knob (P::poly, 110, 552);
    knob (P::unison, 150, 552);
    knob (P::uni_detune, 190, 552);
    knob (P::uni_spread, 230, 552);

    sections.push_back ({ { 278, 526, 130, 108 }, "PORTAMENTO", lowerColour });
    place (P::porta_type, { 284, 548, 78, 34 });
    place (P::porta_mode, { 284, 588, 78, 34 });
    knob (P::porta, 364, 552);

    sections.push_back ({ { 414, 526, 88, 108 }, "ANALOG", lowerColour });
    knob (P::drift, 418, 552);
    knob (P::variance, 458, 552);

    sections.push_back ({ { 508, 526, 136, 108 }, "CHORUS", lowerColour });
    chorusButtons->setBounds (511, 552, 90, 50);
    knob (P::chorus_depth, 600, 552);

    sections.push_back ({ { 650, 526, 238, 108 }, "ARPEGGIO", lowerColour });
    place (P::arp_on, { 652, 552, 40, 50 });
    place (P::arp_hold, { 692, 552, 40, 50 });
    place (P::arp_mode, { 734, 548, 70, 34 });
    place (P::arp_rate, { 734, 588, 70, 34 });
    knob (P::arp_range, 806, 552);
    knob (P::arp_gate, 846, 552);

    sections.push_back ({ { 894, 526, 276, 108 }, "DELAY", lowerColour });
    place (P::dly_on, { 896, 552, 40, 50 });
    place (P::dly_ping, { 936, 552, 44, 50 });
    place (P::dly_time, { 982, 568, 64, 34 });
    knob (P::dly_fb, 1048, 552);
    knob (P::dly_mix, 1088, 552);
    knob (P::dly_tone, 1128, 552);

    sections.push_back ({ { 1176, 526, 168, 108 }, "REVERB", lowerColour });
    place (P::rev_on, { 1178, 552, 40, 50 });
    knob (P::rev_size, 1220, 552);
    knob (P::rev_damp, 1260, 552);
    knob (P::rev_mix, 1300, 552);

    sections.push_back ({ { 24, 640, 306, 160 }, "CONTROL", lowerColour });
    const Knob controlKnobs[] = { { P::master, 30, 664 },     { P::warmth, 78, 664 },  { P::bend_range, 126, 664 },
                                  { P::bend_vcf, 30, 730 },   { P::mod_vib, 78, 730 }, { P::mod_vcf, 126, 730 } };
    for (const auto& k : controlKnobs)
        place (k.index, { k.x, k.y, 48, 62 });
    pitchWheel->setBounds (194, 666, 46, 112);
    modWheel->setBounds (262, 666, 46, 112);

    //==========================================================================
    // Outside the sections: the keyboard, and the header with logo, preset bar and display.
    keyboard->setBounds (336, 640, 1000, 160);
    // One key width per 36th of the keyboard's width, about 27.8 units for 1000.
    keyboard->setKeyWidth ((float) keyboard->getWidth() / 36.0f);

    // The header: logo at the left, then the stepping buttons, the display between 432 and 902,
    // and the favourite, BROWSE, SAVE, OPTIONS and ABOUT buttons to its right.
    logoBounds = { 30, 6, 320, 52 };
    lcdBounds = { 432, 8, 470, 48 };
    prevButton.setBounds (360, 17, 30, 30);
    nextButton.setBounds (394, 17, 30, 30);
    favButton.setBounds (908, 17, 32, 30);
    browseButton.setBounds (950, 17, 92, 30);
    saveButton.setBounds (1048, 17, 70, 30);
    optionsButton.setBounds (1124, 17, 100, 30);
    aboutButton.setBounds (1230, 17, 100, 30);
}
