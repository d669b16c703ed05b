// The panel's sections and its table of parameter controls, one row per control.
#include "PanelLayout.h"
#include "Palette.h"
#include "ParamTable.h"

#include <algorithm>

namespace ui::layout
{
// One static table is built on the first call. Each entry holds the id, the title, the bounds as
// x, y, width and height, and the title strip's colour. The ten upper sections sit at y 66 and 296
// with the red strip, while the performance rows at 526 and CONTROL at 640 use sectionLower.
const std::vector<Section>& sections()
{
    // Listed in SectionId order, which is the paint order.
    static const std::vector<Section> table {
        { SectionId::lfo, "LFO", { 24, 66, 190, 226 }, palette::red },
        { SectionId::dco1, "DCO-1", { 220, 66, 210, 226 }, palette::red },
        { SectionId::dco2, "DCO-2", { 436, 66, 300, 226 }, palette::red },
        { SectionId::pwm, "PWM  /  PITCH ENV", { 742, 66, 200, 226 }, palette::red },
        { SectionId::mixer, "MIXER", { 948, 66, 384, 226 }, palette::red },
        { SectionId::hpf, "HPF", { 24, 296, 110, 226 }, palette::red },
        { SectionId::vcf, "VCF", { 140, 296, 398, 226 }, palette::red },
        { SectionId::vca, "VCA", { 544, 296, 180, 226 }, palette::red },
        { SectionId::env1, "ENV-1", { 730, 296, 300, 226 }, palette::red },
        { SectionId::env2, "ENV-2", { 1036, 296, 300, 226 }, palette::red },
        { SectionId::performance, "PERFORMANCE", { 24, 526, 248, 108 }, palette::sectionLower },
        { SectionId::portamento, "PORTAMENTO", { 278, 526, 130, 108 }, palette::sectionLower },
        { SectionId::analog, "ANALOG", { 414, 526, 88, 108 }, palette::sectionLower },
        { SectionId::chorus, "CHORUS", { 508, 526, 136, 108 }, palette::sectionLower },
        { SectionId::arpeggio, "ARPEGGIO", { 650, 526, 238, 108 }, palette::sectionLower },
        { SectionId::delay, "DELAY", { 894, 526, 276, 108 }, palette::sectionLower },
        { SectionId::reverb, "REVERB", { 1176, 526, 168, 108 }, palette::sectionLower },
        { SectionId::control, "CONTROL", { 24, 640, 306, 160 }, palette::sectionLower },
    };
    return table;
}

const Section& section (SectionId id)
{
    // The table is indexed by the enum's value. This holds only while the table lists every
    // section in SectionId order with none left out, and the id must be one of those listed.
    return sections()[(size_t) id];
}

// One static row per parameter control gives the parameter, its kind, its section and its bounds
// in panel pixels; LED rows add a fifth value, the cap colour.
const std::vector<ControlRow>& controls()
{
    // Sizes: faders 40 x 196 from the section's top + 24; in the upper rows choice boxes 78 x 34 and LED buttons
    // 78 x 48 stand in a column at the section's x + 6, the faders spread over the rest. Knobs 40 x 60, in the
    // CONTROL section 48 x 62; LED buttons of the performance rows 40 x 50.
    constexpr auto fader = ControlKind::fader, knob = ControlKind::knob;
    constexpr auto choice = ControlKind::choice, led = ControlKind::led;
    using S = SectionId;
    // The sizes above give these numbers. The LFO section starts at x 24, y 66, so its choice
    // column sits at 24 + 6 = 30 and its faders at 66 + 24 = 90. The lower HPF section at y 296
    // puts its faders at 320. Rows are grouped by section in the sections' order.
    static const std::vector<ControlRow> table {
        { P::lfo_wave, choice, S::lfo, { 30, 90, 78, 34 } },
        { P::lfo_mode, choice, S::lfo, { 30, 130, 78, 34 } },
        { P::lfo_div, choice, S::lfo, { 30, 170, 78, 34 } },
        { P::lfo_sync, led, S::lfo, { 30, 210, 78, 48 }, palette::capCream },
        { P::lfo_rate, fader, S::lfo, { 116, 90, 40, 196 } },
        { P::lfo_delay, fader, S::lfo, { 165, 90, 40, 196 } },

        { P::d1_range, choice, S::dco1, { 226, 90, 78, 34 } },
        { P::d1_wave, choice, S::dco1, { 226, 130, 78, 34 } },
        { P::d1_tune, fader, S::dco1, { 308, 90, 40, 196 } },
        { P::d1_lfo, fader, S::dco1, { 347, 90, 40, 196 } },
        { P::d1_env, fader, S::dco1, { 386, 90, 40, 196 } },

        { P::d2_range, choice, S::dco2, { 442, 90, 78, 34 } },
        { P::d2_wave, choice, S::dco2, { 442, 130, 78, 34 } },
        { P::xmod, choice, S::dco2, { 442, 170, 78, 34 } },
        { P::d2_tune, fader, S::dco2, { 524, 90, 40, 196 } },
        { P::d2_fine, fader, S::dco2, { 565, 90, 40, 196 } },
        { P::d2_lfo, fader, S::dco2, { 606, 90, 40, 196 } },
        { P::d2_env, fader, S::dco2, { 647, 90, 40, 196 } },
        { P::xmod_depth, fader, S::dco2, { 688, 90, 40, 196 } },

        { P::pwm_src, choice, S::pwm, { 748, 90, 78, 34 } },
        { P::dco_env_src, choice, S::pwm, { 748, 130, 78, 34 } },
        { P::pw, fader, S::pwm, { 828, 90, 40, 196 } },
        { P::pwm, fader, S::pwm, { 864, 90, 40, 196 } },
        { P::dco_dyn, fader, S::pwm, { 900, 90, 40, 196 } },

        { P::sub_type, choice, S::mixer, { 954, 90, 78, 34 } },
        { P::mix_env_src, choice, S::mixer, { 954, 130, 78, 34 } },
        { P::mix_d1, fader, S::mixer, { 1040, 90, 40, 196 } },
        { P::mix_d2, fader, S::mixer, { 1088, 90, 40, 196 } },
        { P::mix_sub, fader, S::mixer, { 1136, 90, 40, 196 } },
        { P::mix_noise, fader, S::mixer, { 1184, 90, 40, 196 } },
        { P::mix_env, fader, S::mixer, { 1232, 90, 40, 196 } },
        { P::mix_dyn, fader, S::mixer, { 1280, 90, 40, 196 } },

        { P::hpf, fader, S::hpf, { 35, 320, 40, 196 } },
        { P::boost, fader, S::hpf, { 85, 320, 40, 196 } },

        { P::vcf_slope, choice, S::vcf, { 146, 320, 78, 34 } },
        { P::vcf_env_src, choice, S::vcf, { 146, 360, 78, 34 } },
        { P::vcf_freq, fader, S::vcf, { 229, 320, 40, 196 } },
        { P::vcf_res, fader, S::vcf, { 272, 320, 40, 196 } },
        { P::vcf_env, fader, S::vcf, { 315, 320, 40, 196 } },
        { P::vcf_lfo, fader, S::vcf, { 358, 320, 40, 196 } },
        { P::vcf_key, fader, S::vcf, { 401, 320, 40, 196 } },
        { P::vcf_dyn, fader, S::vcf, { 444, 320, 40, 196 } },
        { P::vcf_drive, fader, S::vcf, { 487, 320, 40, 196 } },

        { P::vca_mode, choice, S::vca, { 550, 320, 78, 34 } },
        { P::vca_level, fader, S::vca, { 634, 320, 40, 196 } },
        { P::vca_dyn, fader, S::vca, { 678, 320, 40, 196 } },

        // The envelopes' faders stand 39 apart, leaving the right part to the envelope graph.
        { P::e1_a, fader, S::env1, { 736, 320, 40, 196 } },
        { P::e1_d, fader, S::env1, { 775, 320, 40, 196 } },
        { P::e1_s, fader, S::env1, { 814, 320, 40, 196 } },
        { P::e1_r, fader, S::env1, { 853, 320, 40, 196 } },
        { P::e1_key, fader, S::env1, { 892, 320, 40, 196 } },

        { P::e2_a, fader, S::env2, { 1042, 320, 40, 196 } },
        { P::e2_d, fader, S::env2, { 1081, 320, 40, 196 } },
        { P::e2_s, fader, S::env2, { 1120, 320, 40, 196 } },
        { P::e2_r, fader, S::env2, { 1159, 320, 40, 196 } },
        { P::e2_key, fader, S::env2, { 1198, 320, 40, 196 } },

        { P::keymode, choice, S::performance, { 30, 566, 78, 34 } },
        { P::poly, knob, S::performance, { 110, 552, 40, 60 } },
        { P::unison, knob, S::performance, { 150, 552, 40, 60 } },
        { P::uni_detune, knob, S::performance, { 190, 552, 40, 60 } },
        { P::uni_spread, knob, S::performance, { 230, 552, 40, 60 } },

        { P::porta_type, choice, S::portamento, { 284, 548, 78, 34 } },
        { P::porta_mode, choice, S::portamento, { 284, 588, 78, 34 } },
        { P::porta, knob, S::portamento, { 364, 552, 40, 60 } },

        { P::drift, knob, S::analog, { 418, 552, 40, 60 } },
        { P::variance, knob, S::analog, { 458, 552, 40, 60 } },

        // The chorus mode has the chorus buttons instead of a control of its own.
        { P::chorus_depth, knob, S::chorus, { 600, 552, 40, 60 } },

        { P::arp_on, led, S::arpeggio, { 652, 552, 40, 50 }, palette::orange },
        { P::arp_hold, led, S::arpeggio, { 692, 552, 40, 50 }, palette::capCream },
        { P::arp_mode, choice, S::arpeggio, { 734, 548, 70, 34 } },
        { P::arp_rate, choice, S::arpeggio, { 734, 588, 70, 34 } },
        { P::arp_range, knob, S::arpeggio, { 806, 552, 40, 60 } },
        { P::arp_gate, knob, S::arpeggio, { 846, 552, 40, 60 } },

        { P::dly_on, led, S::delay, { 896, 552, 40, 50 }, palette::capIvory },
        { P::dly_ping, led, S::delay, { 936, 552, 44, 50 }, palette::capCream },
        { P::dly_time, choice, S::delay, { 982, 568, 64, 34 } },
        { P::dly_fb, knob, S::delay, { 1048, 552, 40, 60 } },
        { P::dly_mix, knob, S::delay, { 1088, 552, 40, 60 } },
        { P::dly_tone, knob, S::delay, { 1128, 552, 40, 60 } },

        { P::rev_on, led, S::reverb, { 1178, 552, 40, 50 }, palette::capIvory },
        { P::rev_size, knob, S::reverb, { 1220, 552, 40, 60 } },
        { P::rev_damp, knob, S::reverb, { 1260, 552, 40, 60 } },
        { P::rev_mix, knob, S::reverb, { 1300, 552, 40, 60 } },

        { P::master, knob, S::control, { 30, 664, 48, 62 } },
        { P::warmth, knob, S::control, { 78, 664, 48, 62 } },
        { P::bend_range, knob, S::control, { 126, 664, 48, 62 } },
        { P::bend_vcf, knob, S::control, { 30, 730, 48, 62 } },
        { P::mod_vib, knob, S::control, { 78, 730, 48, 62 } },
        { P::mod_vcf, knob, S::control, { 126, 730, 48, 62 } },
    };
    return table;
}

// The parameter indices are returned as the panel reads, in the order of the controls table.
// P::chorus, which has no row of its own, is added in the chorus section's place.
const std::vector<int>& parametersInReadingOrder()
{
    // The list is built once by a lambda called at once on first use; the language makes this
    // static's initialisation happen a single time even across threads.
    static const std::vector<int> order = []
    {
        std::vector<int> list;
        for (const auto& row : controls())
        {
            // P::chorus goes in just before the first row of the chorus section, and the find
            // keeps it to one entry whatever rows follow. With this table the list runs drift,
            // variance, chorus, chorus_depth, arp_on, and so on.
            if (row.section == SectionId::chorus && (list.empty() || list.back() != (int) P::chorus)
                && std::find (list.begin(), list.end(), (int) P::chorus) == list.end())
                list.push_back (P::chorus);
            // Every row's parameter follows, so the list is the controls table in order with one
            // extra entry.
            list.push_back (row.parameter);
        }
        return list;
    }();
    return order;
}
} // namespace ui::layout
