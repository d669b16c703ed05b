// Golden renders: short scenes through the whole engine, each reduced to a 64-bit digest of the bits of
// every float sample. Any change of arithmetic, order of operations or state layout that moves one output
// bit changes a digest. A digest may only change as a deliberate fix of the sound, named as such; after such
// a fix, scripts/golden-digests.sh prints the new digests and with --write puts them into the table below.

#include "EngineTestSupport.h"
#include "SynthEngine.h"
#include "dsp/RenderDigest.h"
#include "vector/CpuFeatures.h"

#include "ParamTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace
{
struct Setting
{
    int index;
    float value;
};

enum class Play : int
{
    chord,    // three notes at different velocities, released two thirds in
    line,     // four overlapping notes one after the other (key modes, portamento)
    bigChord, // sixteen notes
};

struct Scenario
{
    const char* name;
    int oversampling;
    Play play;
    std::vector<Setting> settings;
    uint64_t digest;
    float bend = 0.0f;
    float wheel = 0.0f;
    bool chorusNoise = false;
    bool transportPlaying = false;
};

constexpr int kSamples = 4800; // 100 ms at 48 kHz
constexpr int kRelease = 3200;

struct Rendered
{
    uint64_t digest; // 64-bit FNV-1a of the left and right sample bits, interleaved
    float peak;      // largest magnitude of either channel
};

// Renders a scenario with a fixed chunk pattern and fixed events.
Rendered renderScenario (const Scenario& s)
{
    auto engine = std::make_unique<SynthEngine>();
    std::vector<float> params ((size_t) kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        params[(size_t) i] = kParams[i].def;
    for (const Setting& set : s.settings)
        params[(size_t) set.index] = set.value;
    engine->setParameters (params.data());
    engine->setOversampling (s.oversampling);
    engine->prepare (48000.0);
    engine->setChorusNoise (s.chorusNoise);
    engine->setTransport (128.0, s.transportPlaying ? 2.25 : 0.0, s.transportPlaying);
    engine->setPitchBend (s.bend);
    engine->setModWheel (s.wheel);

    std::vector<SceneEvent> events;
    switch (s.play)
    {
        case Play::chord:
            events = { { 0, 48, 1.0f },     { 0, 55, 0.6f },     { 96, 64, 0.3f },
                       { kRelease, 48, 0 }, { kRelease, 55, 0 }, { kRelease, 64, 0 } };
            break;
        case Play::line:
            events = { { 0, 45, 0.9f }, { 900, 52, 0.5f },  { 1300, 45, 0 }, { 1800, 57, 1.0f },
                       { 2100, 52, 0 }, { 2700, 40, 0.7f }, { 3000, 57, 0 }, { 4000, 40, 0 } };
            break;
        case Play::bigChord:
            for (int k = 0; k < 16; ++k)
                events.push_back ({ 0, 36 + 3 * k, 0.4f + 0.035f * (float) k });
            for (int k = 0; k < 16; ++k)
                events.push_back ({ kRelease, 36 + 3 * k, 0 });
            break;
    }

    std::vector<float> left ((size_t) kSamples), right ((size_t) kSamples);
    driveScene (
        events, kSamples, [&] (const SceneEvent& e) { playEvent (*engine, e); },
        [&] (int pos, int n) { engine->render (&left[(size_t) pos], &right[(size_t) pos], n); });

    uint64_t h = kDigestStart;
    foldDigest (h, left.data(), right.data(), kSamples);
    float peak = 0.0f;
    for (int i = 0; i < kSamples; ++i)
        peak = std::max (peak, std::max (std::fabs (left[(size_t) i]), std::fabs (right[(size_t) i])));
    return { h, peak };
}

// Effects off and no warmth unless the scene is about them, so the voice path is heard plainly.
std::vector<Setting> dry (std::vector<Setting> more)
{
    std::vector<Setting> s = { { P::chorus, 0 }, { P::dly_on, 0 }, { P::rev_on, 0 }, { P::warmth, 0 } };
    s.insert (s.end(), more.begin(), more.end());
    return s;
}

// Both DCOs, sub and noise, resonance and drive up.
std::vector<Setting> fullVoice (std::vector<Setting> more)
{
    std::vector<Setting> s = { { P::mix_d2, 0.7f },    { P::d2_wave, 1 },      { P::d2_fine, 7 },
                               { P::mix_sub, 0.5f },   { P::mix_noise, 0.2f }, { P::vcf_res, 0.7f },
                               { P::vcf_drive, 0.8f }, { P::pw, 0.3f },        { P::pwm, 0.4f } };
    s.insert (s.end(), more.begin(), more.end());
    return s;
}

const std::vector<Scenario>& scenarios()
{
    static const std::vector<Scenario> table = {
        // The default sound as it loads, with its chorus and warmth.
        { "default sound", 4, Play::chord, {}, 0x49a5ed698d5935d9ull },
        { "default sound ECO", 2, Play::chord, {}, 0x755d6a1cb216db5dull },

        // Oscillator waveforms on DCO-1, and on DCO-2 against a saw.
        { "saw", 4, Play::chord, dry ({ { P::d1_wave, 0 } }), 0x60cc0ad989b3aef9ull },
        { "pulse with LFO PWM", 4, Play::chord,
          dry ({ { P::d1_wave, 1 }, { P::pw, 0.4f }, { P::pwm, 0.8f }, { P::lfo_rate, 0.9f } }),
          0x6d31259d7d6ebda5ull },
        { "square", 4, Play::chord, dry ({ { P::d1_wave, 2 } }), 0x52d87da0cf630cfdull },
        { "saw plus pulse with manual PWM", 4, Play::chord,
          dry ({ { P::d1_wave, 3 }, { P::pw, 0.2f }, { P::pwm, 0.5f }, { P::pwm_src, 1 } }), 0xe905f5976dac4dd5ull },
        { "triangle", 4, Play::chord, dry ({ { P::d1_wave, 4 } }), 0x04efab5eeb59ccf9ull },
        { "noise waveform", 4, Play::chord, dry ({ { P::d1_wave, 5 } }), 0x09ffc27190cc93bdull },
        { "DCO-2 pulse with envelope PWM and pitch envelope", 4, Play::chord,
          dry ({ { P::mix_d2, 0.8f },
                 { P::d2_wave, 1 },
                 { P::pwm, 0.7f },
                 { P::pwm_src, 2 },
                 { P::d2_env, -0.4f },
                 { P::d1_env, 0.2f },
                 { P::dco_env_src, 1 },
                 { P::dco_dyn, 0.6f },
                 { P::d2_range, 3 } }),
          0xef1ccb870233a7a1ull },
        { "DCO-2 triangle and noise, mixer envelope", 4, Play::chord,
          dry ({ { P::mix_d1, 0.5f },
                 { P::mix_d2, 0.3f },
                 { P::d2_wave, 4 },
                 { P::mix_env, 0.6f },
                 { P::mix_env_src, 1 },
                 { P::mix_dyn, 0.5f },
                 { P::d2_tune, -5 } }),
          0x6f35510496e51a5dull },
        { "DCO-2 noise and saw plus pulse", 4, Play::chord,
          dry ({ { P::mix_d2, 0.5f }, { P::d2_wave, 5 }, { P::d1_wave, 3 }, { P::d1_range, 1 } }),
          0xf8a72406cfb49079ull },

        // Cross modulation.
        { "sync 1", 4, Play::chord,
          dry ({ { P::xmod, 1 },
                 { P::mix_d2, 1 },
                 { P::mix_d1, 0.2f },
                 { P::d2_tune, 7 },
                 { P::d2_wave, 4 },
                 { P::d2_env, 0.5f } }),
          0x4903cd120818ef9dull },
        { "sync 2", 4, Play::chord,
          dry ({ { P::xmod, 2 }, { P::mix_d2, 0.5f }, { P::d2_range, 1 }, { P::d1_wave, 1 }, { P::pw, 0.5f } }),
          0x037123a41e4c28f9ull },
        { "cross modulation", 4, Play::chord,
          dry ({ { P::xmod, 3 }, { P::xmod_depth, 0.8f }, { P::mix_d2, 0.9f }, { P::d1_wave, 2 }, { P::d2_wave, 3 } }),
          0x53c699456a99e8d5ull },
        { "ring modulation", 4, Play::chord,
          dry ({ { P::xmod, 4 }, { P::xmod_depth, 0.7f }, { P::mix_d2, 0.8f }, { P::d2_tune, 5 } }),
          0x28119b9cdd775245ull },

        // Sub oscillator types and noise.
        { "sub square -1", 4, Play::chord, dry ({ { P::mix_sub, 0.8f }, { P::sub_type, 0 } }), 0xea561d4bc8b968f9ull },
        { "sub square -2", 4, Play::chord, dry ({ { P::mix_sub, 0.8f }, { P::sub_type, 1 } }), 0xad1a08140badf81dull },
        { "sub pulse -1", 4, Play::chord, dry ({ { P::mix_sub, 0.8f }, { P::sub_type, 2 } }), 0x20dd098f5d7b6dd5ull },
        { "sub saw -1", 4, Play::chord, dry ({ { P::mix_sub, 0.8f }, { P::sub_type, 3 }, { P::mix_d1, 0 } }),
          0x8beec3bfa76a35c9ull },
        { "noise", 4, Play::chord, dry ({ { P::mix_noise, 0.9f }, { P::mix_d1, 0.1f } }), 0x1dafeb241b96da51ull },

        // Filters and amplifier.
        { "24 dB, resonance and drive", 4, Play::chord,
          dry ({ { P::vcf_res, 0.85f },
                 { P::vcf_drive, 0.9f },
                 { P::vcf_freq, 0.45f },
                 { P::vcf_env, 0.7f },
                 { P::vcf_dyn, 0.5f },
                 { P::vcf_env_src, 1 } }),
          0xaae3ec43775cd839ull },
        { "12 dB, resonance and drive", 4, Play::chord,
          dry ({ { P::vcf_slope, 1 },
                 { P::vcf_res, 0.9f },
                 { P::vcf_drive, 1 },
                 { P::vcf_freq, 0.5f },
                 { P::vcf_env, -0.4f },
                 { P::vcf_key, 1 } }),
          0x891d67f425e911b1ull },
        { "HPF and bass boost", 4, Play::chord, dry ({ { P::hpf, 0.6f }, { P::boost, 0.9f }, { P::mix_sub, 0.5f } }),
          0x675bf174ee8d6ef5ull },
        { "VCA gate mode and dynamics", 4, Play::chord,
          dry ({ { P::vca_mode, 1 }, { P::vca_dyn, 1 }, { P::vca_level, 1 } }), 0x94bf8710c2f753e9ull },
        { "envelope times and key follow", 4, Play::chord,
          dry ({ { P::e1_a, 0.3f },
                 { P::e1_d, 0.2f },
                 { P::e1_key, 1 },
                 { P::e2_a, 0.25f },
                 { P::e2_s, 0.3f },
                 { P::e2_r, 0.2f },
                 { P::e2_key, 0.7f },
                 { P::vcf_env, 0.8f } }),
          0xae0da1fb83c33e6dull },

        // Key modes, unison and portamento.
        { "poly with unison and portamento", 4, Play::line,
          dry ({ { P::unison, 3 }, { P::poly, 6 }, { P::porta, 0.4f }, { P::uni_detune, 0.6f } }),
          0xa057d6720b4dfb7bull },
        { "poly, voice stealing at polyphony 2", 4, Play::line, dry ({ { P::poly, 2 }, { P::e2_r, 0.8f } }),
          0xb6de4959a3200e3dull },
        { "mono with unison and portamento", 4, Play::line,
          dry ({ { P::keymode, 1 }, { P::unison, 4 }, { P::porta, 0.5f }, { P::uni_spread, 1 } }),
          0x54935c195c34b964ull },
        { "legato with rate glide", 4, Play::line,
          dry ({ { P::keymode, 2 }, { P::porta, 0.3f }, { P::porta_mode, 1 }, { P::porta_type, 1 } }),
          0xd27fc40e5c233425ull },
        // Deliberately changed when the unison pan took its cosine and sine from the project's own functions,
        // the same on every platform, instead of the C library's.
        { "mono ECO with unison 8", 2, Play::line, dry ({ { P::keymode, 1 }, { P::unison, 8 } }),
          0x4234864e75b15957ull },

        // LFO modes and waves, bend and wheel.
        { "global LFO triangle to pitch and cutoff", 4, Play::chord,
          dry ({ { P::lfo_rate, 0.9f }, { P::d1_lfo, 0.5f }, { P::vcf_lfo, 0.5f } }), 0x533a534296875979ull },
        { "key sync LFO sine with delay", 4, Play::chord,
          dry ({ { P::lfo_mode, 1 },
                 { P::lfo_wave, 1 },
                 { P::lfo_rate, 0.95f },
                 { P::lfo_delay, 0.1f },
                 { P::d1_lfo, 0.6f },
                 { P::d2_lfo, 0.3f },
                 { P::mix_d2, 0.5f } }),
          0x3e0cfe6db4721219ull },
        { "voice LFO random", 4, Play::chord,
          dry ({ { P::lfo_mode, 2 }, { P::lfo_wave, 5 }, { P::lfo_rate, 1 }, { P::vcf_lfo, 0.7f } }),
          0xf1c16413e6674205ull },
        { "global LFO square, saw up, saw down", 4, Play::chord,
          dry ({ { P::lfo_wave, 2 }, { P::lfo_rate, 0.85f }, { P::vcf_lfo, 0.4f } }), 0xc7e214cb2aca5d11ull },
        { "voice LFO saw down", 4, Play::chord,
          dry ({ { P::lfo_mode, 2 }, { P::lfo_wave, 4 }, { P::lfo_rate, 0.9f }, { P::d1_lfo, 0.4f } }),
          0xf0fd271077f39459ull },
        { "tempo-synced global LFO saw up, transport playing", 4, Play::chord,
          dry ({ { P::lfo_wave, 3 }, { P::lfo_sync, 1 }, { P::lfo_div, 9 }, { P::vcf_lfo, 0.6f } }),
          0xaf785081b8379e5dull, 0.0f, 0.0f, false, true },
        { "pitch bend, bend to VCF, wheel vibrato and wah", 4, Play::chord,
          dry ({ { P::bend_vcf, 0.5f }, { P::mod_vcf, 0.4f }, { P::bend_range, 7 }, { P::lfo_rate, 0.8f } }),
          0x9595aaf27957bd71ull, 0.6f, 0.9f },
        { "no drift, full variance", 4, Play::chord, dry ({ { P::drift, 0 }, { P::variance, 1 } }),
          0x61e835f2e14e4f1dull },
        { "full drift, no variance", 4, Play::chord, dry ({ { P::drift, 1 }, { P::variance, 0 } }),
          0x9bf85bf669e544edull },

        // Effects.
        { "chorus I", 4, Play::chord, dry ({ { P::chorus, 1 } }), 0xe3fce41961541cd3ull },
        { "chorus II with hiss", 4, Play::chord, dry ({ { P::chorus, 2 }, { P::chorus_depth, 0.9f } }),
          0x7fd9472f90627316ull, 0.0f, 0.0f, true },
        { "chorus I+II", 4, Play::chord, dry ({ { P::chorus, 3 } }), 0x0a76cd5544a6be16ull },
        { "chorus JX I", 4, Play::chord, dry ({ { P::chorus, 4 }, { P::chorus_depth, 0.2f } }), 0x18359ee1833a5ff7ull },
        { "chorus JX II", 4, Play::chord, dry ({ { P::chorus, 5 } }), 0x01f7296de1bf1d9full },
        { "delay ping-pong", 4, Play::chord,
          dry ({ { P::dly_on, 1 }, { P::dly_time, 0 }, { P::dly_fb, 0.8f }, { P::dly_mix, 0.6f } }),
          0xf779ef18e6af6332ull },
        { "delay straight, dark", 4, Play::chord,
          dry ({ { P::dly_on, 1 },
                 { P::dly_time, 1 },
                 { P::dly_ping, 0 },
                 { P::dly_tone, 0.1f },
                 { P::dly_mix, 0.5f } }),
          0x1ec796fb72f1de55ull },
        { "reverb", 4, Play::chord,
          dry ({ { P::rev_on, 1 }, { P::rev_size, 0.9f }, { P::rev_damp, 0.2f }, { P::rev_mix, 0.6f } }),
          0xb4faf619bdb38dc9ull },
        { "warmth and loud master", 4, Play::chord, dry ({ { P::warmth, 1 }, { P::master, 1 } }),
          0x44e89eb1783a7ab5ull },

        // The benchmark's sound: sixteen voices, both DCOs, sub, noise, resonance and drive.
        { "sixteen voices, full voice, HIGH", 4, Play::bigChord, dry (fullVoice ({ { P::poly, 16 } })),
          0xce4317603652cfa9ull },
        { "sixty-four voices with all effects, HIGH", 4, Play::bigChord,
          fullVoice ({ { P::poly, 16 }, { P::unison, 4 }, { P::chorus, 3 }, { P::dly_on, 1 }, { P::rev_on, 1 } }),
          0x245475858564f4c0ull },
        { "sixty-four voices with all effects, ECO", 2, Play::bigChord,
          fullVoice ({ { P::poly, 16 }, { P::unison, 4 }, { P::chorus, 3 }, { P::dly_on, 1 }, { P::rev_on, 1 } }),
          0x4420067dad8b2ec5ull },
    };
    return table;
}

// Each scene in each compiled form of the hot loops: the plain form and, where the processor has them,
// the AVX2 and AVX-512 forms must render the same bits.
using cpu::Form;

class GoldenRender : public ::testing::TestWithParam<std::tuple<Form, size_t>>
{
protected:
    void SetUp() override { cpu::limitForm (std::get<0> (GetParam())); }
    void TearDown() override { cpu::limitForm (Form::avx512); }
};

TEST_P (GoldenRender, DigestOfTheRenderIsUnchanged)
{
    if (cpu::form() != std::get<0> (GetParam()))
        GTEST_SKIP() << "this processor has no " << (std::get<0> (GetParam()) == Form::avx2 ? "AVX2" : "AVX-512");
    const Scenario& s = scenarios()[std::get<1> (GetParam())];
    const Rendered r = renderScenario (s);
    char text[32];
    std::snprintf (text, sizeof text, "0x%016" PRIx64 "ull", r.digest);
    EXPECT_EQ (r.digest, s.digest) << s.name << ": rendered " << text;
    EXPECT_GT (r.peak, 0.01f) << s.name << " is silent";

    // Asked for by scripts/golden-digests.sh: each scene's rendered digest, one line each.
    if (const char* path = std::getenv ("VELMOR_GOLDEN_DIGESTS");
        path != nullptr && std::get<0> (GetParam()) == Form::plain)
        if (std::FILE* out = std::fopen (path, "a"))
        {
            std::fprintf (out, "%s\t%s\n", s.name, text);
            std::fclose (out);
        }
}

INSTANTIATE_TEST_SUITE_P (Scenes, GoldenRender,
                          ::testing::Combine (::testing::Values (Form::plain, Form::avx2, Form::avx512),
                                              ::testing::Range (size_t (0), scenarios().size())));

TEST (GoldenRenderTable, ScenesAreDistinct)
{
    // Every scene must render something of its own: two equal digests mean two scenes test the same thing.
    const auto& table = scenarios();
    for (size_t a = 0; a < table.size(); ++a)
        for (size_t b = a + 1; b < table.size(); ++b)
            EXPECT_NE (table[a].digest, table[b].digest) << table[a].name << " / " << table[b].name;
}
} // namespace
