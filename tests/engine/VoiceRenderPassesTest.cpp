// The chunk render of a voice group (control, oscillator and output passes) against the reference render
// of each voice: per host-rate step the voice's control step, then the sub-samples one by one. Both must
// leave the same mix and the same voices, bit for bit, for every oscillator, cross-modulation, sub and noise
// setting.

#include "voice/VoiceRender.h"

#include "vector/CpuFeatures.h"

#include "ParamTable.h"
#include "SynthEngine.h"
#include "voice/ReferenceRender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
struct Setting
{
    int index;
    float value;
};

struct Case
{
    const char* name;
    std::vector<Setting> settings;
    bool extremeFilters = false; // filter states driven near the 32-bit limits before the passes
    bool driftDue = false;       // every voice comes to new drift targets within the passes, each at its own step
    bool controlBeyond = false;  // control states beyond the vector forms' control scope (VectorScope.h)
};

void expectSameOscillator (const Oscillator& a, const Oscillator& b, const std::string& what)
{
    EXPECT_EQ (a.phase, b.phase) << what;
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ (a.queue[l], b.queue[l]) << what << " queue " << l;
    EXPECT_EQ (a.wrapFraction, b.wrapFraction) << what;
    EXPECT_EQ (a.lastOutput, b.lastOutput) << what;
    EXPECT_EQ (a.noiseState, b.noiseState) << what;
}

void expectSameVoice (const Voice& a, const Voice& b, const std::string& what)
{
    expectSameOscillator (a.dco1, b.dco1, what + " DCO-1");
    expectSameOscillator (a.dco2, b.dco2, what + " DCO-2");
    expectSameOscillator (a.sub, b.sub, what + " sub");
    EXPECT_EQ (a.subCount, b.subCount) << what;
    EXPECT_EQ (a.hpfState, b.hpfState) << what;
    EXPECT_EQ (a.boostState, b.boostState) << what;
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (a.ladder.s[k], b.ladder.s[k]) << what << " stage " << k;
        EXPECT_EQ (a.ladder.t[k], b.ladder.t[k]) << what << " stage " << k;
    }
    EXPECT_EQ (a.ladder.prevS4, b.ladder.prevS4) << what;
    EXPECT_EQ (a.random, b.random) << what;
    EXPECT_EQ (a.ampGain, b.ampGain) << what;
    EXPECT_EQ (a.env1.level, b.env1.level) << what;
    EXPECT_EQ (a.env2.level, b.env2.level) << what;
    EXPECT_EQ (a.pitch, b.pitch) << what;
    EXPECT_EQ (a.lfoPhase, b.lfoPhase) << what;
    EXPECT_EQ (a.driftCountdown, b.driftCountdown) << what;
    EXPECT_EQ (a.inc1, b.inc1) << what;
    EXPECT_EQ (a.inc2, b.inc2) << what;
    EXPECT_EQ (a.pwThreshold, b.pwThreshold) << what;
    EXPECT_EQ (a.dco2Level, b.dco2Level) << what;
    EXPECT_EQ (a.cutoffCoef, b.cutoffCoef) << what;
    EXPECT_EQ (a.ampTarget, b.ampTarget) << what;
}

// The passes in each compiled form: the plain form and, where the processor has them, AVX2 and AVX-512.
using cpu::Form;

class VoiceRenderPasses : public ::testing::TestWithParam<std::tuple<Form, Case>>
{
protected:
    void SetUp() override { cpu::limitForm (std::get<0> (GetParam())); }
    void TearDown() override { cpu::limitForm (Form::avx512); }
};

TEST_P (VoiceRenderPasses, MatchTheReferenceRender)
{
    if (cpu::form() != std::get<0> (GetParam()))
        GTEST_SKIP() << "this processor has no " << (std::get<0> (GetParam()) == Form::avx2 ? "AVX2" : "AVX-512");
    const Case& c = std::get<1> (GetParam());
    for (int oversampling : { 2, 4 })
    {
        // An engine with ten sounding voices brings realistic states and block parameters.
        auto engine = std::make_unique<SynthEngine>();
        std::vector<float> params ((size_t) kNumParams);
        for (int i = 0; i < kNumParams; ++i)
            params[(size_t) i] = kParams[i].def;
        params[(size_t) P::poly] = 16;
        for (const Setting& s : c.settings)
            params[(size_t) s.index] = s.value;
        engine->setParameters (params.data());
        engine->setOversampling (oversampling);
        engine->prepare (48000.0);
        for (int note : { 40, 47, 52, 55, 59, 62, 66, 71, 76, 83 })
            engine->noteOn (note, 0.75f);
        float l[32], r[32];
        for (int i = 0; i < 37; ++i)
            engine->render (l, r, 32);

        const BlockParams bp = engine->getBlockParams();
        std::vector<Voice> passes, steps;
        for (int s = 0; s < SynthEngine::kNumVoices; ++s)
            if (engine->getVoice (s).active)
                passes.push_back (engine->getVoice (s));
        ASSERT_EQ (passes.size(), 10u) << c.name;
        if (c.extremeFilters)
        {
            // States a long sustained overload can leave: stages and filter states far beyond the signal's
            // usual range, some near the 32-bit limits.
            const int32_t values[6] = { INT32_MAX - 5, INT32_MIN + 9, 1 << 30, -(1 << 29) - 3, 400000000, -7 };
            for (size_t j = 0; j < passes.size(); ++j)
            {
                for (int k = 0; k < 4; ++k)
                    passes[j].ladder.s[k] = values[(j + (size_t) k) % 6];
                passes[j].ladder.prevS4 = values[(j + 4) % 6];
                if (j == 5) // the high-pass and boost states of the last voice too
                    passes[j].hpfState = passes[j].boostState = values[0];
            }
        }
        if (c.driftDue)
            for (size_t j = 0; j < passes.size(); ++j)
                passes[j].driftCountdown = 1 + 5 * (int32_t) j;
        if (c.controlBeyond)
        {
            // A drift target whose distance from its slow value does not fit 32 bits, and a gain whose products
            // with the envelope do not either: the plain form runs for those voices' chunks.
            passes[2].driftTarget[1] = INT32_MIN + 5;
            passes[2].driftSlow[1] = INT32_MAX - 3;
            passes[6].velocityGain = 3 << 28;
        }
        steps = passes;

        for (int count : { 32, 7, 1, 32 })
        {
            int32_t mixPassesL[136] {}, mixPassesR[136] {}, mixStepsL[136] {}, mixStepsR[136] {};
            for (int i = 0; i < 136; ++i)
                mixPassesL[i] = mixStepsL[i] = 1000 * i - 7; // the group adds into what the mix holds
            // Groups of one, three, five and ten voices, so that the single and the side-by-side output
            // passes, and vectors with one, two and four groups of lanes, are checked; each group's voices
            // right after it, before a later group renders them again.
            for (const auto [first, size] : { std::pair<size_t, size_t> { 0, 1 }, { 1, 5 }, { 0, 3 }, { 0, 10 } })
            {
                Voice* group[kVoiceGroup];
                for (size_t j = 0; j < size; ++j)
                    group[j] = &passes[first + j];
                auto scratch = std::make_unique<GroupScratch>();
                renderVoiceGroup (group, (int) size, *scratch, bp, mixPassesL, mixPassesR, count);
                for (size_t j = 0; j < size; ++j)
                    referenceRender (steps[first + j], bp, mixStepsL, mixStepsR, count);

                const std::string what = std::string (c.name) + ", factor " + std::to_string (oversampling) + ", count "
                    + std::to_string (count) + ", group of " + std::to_string (size);
                for (int i = 0; i < bp.factor * count; ++i)
                {
                    ASSERT_EQ (mixPassesL[i], mixStepsL[i]) << what << ", sub-sample " << i;
                    ASSERT_EQ (mixPassesR[i], mixStepsR[i]) << what << ", sub-sample " << i;
                }
                for (size_t j = first; j < first + size; ++j)
                    expectSameVoice (passes[j], steps[j], what + ", voice " + std::to_string (j));
            }
        }
    }
}

std::vector<Case> cases()
{
    std::vector<Case> list;
    static const char* const waves[6] = { "saw", "pulse", "square", "saw+pulse", "triangle", "noise" };
    static const char* const modes[5] = { "off", "sync 1", "sync 2", "x-mod", "ring" };
    static std::vector<std::string> names;
    names.reserve (200);
    for (int mode = 0; mode < 5; ++mode)
        for (int w1 = 0; w1 < 6; ++w1)
        {
            const int w2 = (w1 + mode + 1) % 6;
            names.push_back (std::string (modes[mode]) + ", " + waves[w1] + " / " + waves[w2]);
            list.push_back ({ names.back().c_str(),
                              { { P::xmod, (float) mode },
                                { P::d1_wave, (float) w1 },
                                { P::d2_wave, (float) w2 },
                                { P::mix_d2, 0.6f },
                                { P::d2_tune, 7 },
                                { P::pw, 0.3f },
                                { P::pwm, 0.6f },
                                { P::xmod_depth, 0.8f },
                                { P::mix_sub, 0.4f },
                                { P::sub_type, (float) (w1 % 4) },
                                { P::lfo_rate, 0.9f } } });
        }
    list.push_back ({ "DCO-2 silent, no sub, no noise", { { P::mix_d2, 0 }, { P::mix_sub, 0 } } });
    list.push_back (
        { "DCO-2 by its envelope only, noise", { { P::mix_d2, 0 }, { P::mix_env, 0.7f }, { P::mix_noise, 0.5f } } });
    list.push_back ({ "sub square -2 and noise, 12 dB, resonance, drive, HPF, boost",
                      { { P::mix_sub, 0.9f },
                        { P::sub_type, 1 },
                        { P::mix_noise, 0.3f },
                        { P::vcf_slope, 1 },
                        { P::vcf_res, 0.95f },
                        { P::vcf_drive, 1 },
                        { P::hpf, 0.5f },
                        { P::boost, 1 } } });
    list.push_back ({ "filter states near the 32-bit limits, resonance and drive",
                      { { P::vcf_res, 0.8f }, { P::vcf_drive, 1 }, { P::boost, 1 } },
                      true });
    list.push_back (
        { "filter states near the 32-bit limits, 12 dB", { { P::vcf_slope, 1 }, { P::vcf_res, 0.3f } }, true });
    // Without resonance a lone voice's ladder runs as a pipeline (VoiceOutputPass.cpp).
    list.push_back (
        { "filter states near the 32-bit limits, no resonance", { { P::vcf_drive, 1 }, { P::boost, 1 } }, true });
    list.push_back ({ "filter states near the 32-bit limits, 12 dB, no resonance", { { P::vcf_slope, 1 } }, true });
    list.push_back ({ "control states beyond the vectors' scope", {}, false, false, true });
    list.push_back ({ "voice LFO random, vibrato through the gate amplifier",
                      { { P::lfo_mode, 2 },
                        { P::lfo_wave, 5 },
                        { P::lfo_rate, 1 },
                        { P::d1_lfo, 0.5f },
                        { P::vca_mode, 1 },
                        { P::porta, 0.3f } } });
    // The control steps' rarer ways: each LFO wave of the voices' own LFOs, the LFO delay's ramp (about
    // 1,900 samples long, so that the voices are on it), the glide at a fixed rate, the envelope sources of
    // pitch, pulse width, DCO-2 level and cutoff, and new drift targets.
    static const char* const lfoWaves[6] = { "triangle", "sine", "square", "saw up", "saw down", "random" };
    for (int wave = 0; wave < 6; ++wave)
    {
        names.push_back (std::string ("own LFO ") + lfoWaves[wave] + " delayed, rate glide, ENV sources, drift due");
        list.push_back ({ names.back().c_str(),
                          { { P::lfo_mode, (float) (1 + wave % 2) },
                            { P::lfo_wave, (float) wave },
                            { P::lfo_rate, 0.8f },
                            { P::lfo_delay, 0.09f },
                            { P::d1_lfo, 0.4f },
                            { P::vcf_lfo, 0.5f },
                            { P::porta, 0.5f },
                            { P::porta_type, 1 },
                            { P::dco_env_src, (float) (wave % 2) },
                            { P::d2_env, -0.4f },
                            { P::pwm_src, (float) (wave % 4) },
                            { P::mix_env, -0.6f },
                            { P::mix_env_src, (float) (1 - wave % 2) },
                            { P::vcf_env, 0.7f },
                            { P::vcf_env_src, 1 },
                            { P::vcf_key, 1 },
                            { P::drift, 1 } },
                          false,
                          true });
    }
    return list;
}

INSTANTIATE_TEST_SUITE_P (Settings, VoiceRenderPasses,
                          ::testing::Combine (::testing::Values (Form::plain, Form::avx2, Form::avx512),
                                              ::testing::ValuesIn (cases())));
} // namespace
