// Long scenes through the whole engine: notes, seconds of tail into silence, new notes at an odd place of a
// chunk, another tail. Each renders with the idle skips and without them, in step: every chunk must give
// the same bits, the skips must be taken where the scene rests, and the digest of the whole is pinned.

#include "EngineTestSupport.h"
#include "ParamTable.h"
#include "SynthEngine.h"
#include "dsp/RenderDigest.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Setting
{
    int index;
    float value;
};

struct IdleScene
{
    const char* name;
    int oversampling;
    std::vector<Setting> settings;
    bool chorusNoise;
    bool chorusIdles; // the chorus takes its idle way in the tails
    bool outputIdles; // the output stage does
    uint64_t digest;
};

constexpr int kRate = 48000;
constexpr int kLength = 9 * kRate;

const std::vector<SceneEvent> kEvents = {
    { 0, 48, 1.0f },
    { 0, 55, 0.6f },
    { 100, 64, 0.3f },
    { 12000, 48, 0 },
    { 12000, 55, 0 },
    { 12000, 64, 0 },
    { 4 * kRate + 17, 60, 0.9f },
    { 4 * kRate + 9000, 60, 0 },
};

const std::vector<IdleScene>& scenes()
{
    static const std::vector<IdleScene> table = {
        { "the default sound", 4, {}, false, true, true, 0x98c878267d97aac7ull },
        { "the default sound, ECO", 2, {}, false, true, true, 0xb66a22107276efe7ull },
        { "dry", 4, { { P::chorus, 0 }, { P::warmth, 0 } }, false, false, true, 0xdbf721206f062c21ull },
        { "JX II with chorus noise", 4, { { P::chorus, 5 } }, true, false, false, 0x5b9e72eb5ea9599dull },
        { "ping-pong delay", 4, { { P::dly_on, 1 }, { P::dly_fb, 0.5f } }, false, true, true, 0xe990d81fa83f7a6cull },
        { "reverb", 4, { { P::rev_on, 1 }, { P::rev_size, 0.3f } }, false, true, true, 0x0e7b777c69d91179ull },
    };
    return table;
}

std::unique_ptr<SynthEngine> makeEngine (const IdleScene& s, bool idleSkip)
{
    auto engine = std::make_unique<SynthEngine>();
    std::vector<float> params ((size_t) kNumParams);
    for (int i = 0; i < kNumParams; ++i)
        params[(size_t) i] = kParams[i].def;
    for (const Setting& set : s.settings)
        params[(size_t) set.index] = set.value;
    engine->setParameters (params.data());
    engine->setOversampling (s.oversampling);
    engine->prepare (kRate);
    engine->setChorusNoise (s.chorusNoise);
    engine->setIdleSkip (idleSkip);
    return engine;
}

std::string hex (uint64_t v)
{
    char text[32];
    std::snprintf (text, sizeof text, "0x%016" PRIx64 "ull", v);
    return text;
}

class EngineIdle : public ::testing::TestWithParam<size_t>
{
};

TEST_P (EngineIdle, SkipsGiveTheBitsOfTheFullProcessing)
{
    const IdleScene& s = scenes()[GetParam()];
    auto skipping = makeEngine (s, true);
    auto full = makeEngine (s, false);

    uint64_t digest = kDigestStart;
    int firstDifference = -1;
    driveScene (
        kEvents, kLength,
        [&] (const SceneEvent& e)
        {
            playEvent (*skipping, e);
            playEvent (*full, e);
        },
        [&] (int pos, int n)
        {
            float l1[32], r1[32], l2[32], r2[32];
            skipping->render (l1, r1, n);
            full->render (l2, r2, n);
            if (firstDifference < 0
                && (std::memcmp (l1, l2, sizeof (float) * (size_t) n) != 0
                    || std::memcmp (r1, r2, sizeof (float) * (size_t) n) != 0))
                firstDifference = pos;
            foldDigest (digest, l2, r2, n);
        });

    EXPECT_EQ (firstDifference, -1) << s.name << ": the renders part at sample " << firstDifference;
    EXPECT_EQ (digest, s.digest) << s.name << ": rendered " << hex (digest);

    EXPECT_EQ (full->idleChunks(), 0u);
    EXPECT_EQ (full->getChorus().idleChunks(), 0u);
    EXPECT_EQ (full->getOutputStage().idleChunks(), 0u);
    // Most of the tails: the voices end within a second of their release.
    EXPECT_GT (skipping->idleChunks(), 6u * kRate / 32u) << s.name;
    EXPECT_EQ (skipping->getChorus().idleChunks() > 0, s.chorusIdles) << s.name;
    EXPECT_EQ (skipping->getOutputStage().idleChunks() > 0, s.outputIdles) << s.name;
}

INSTANTIATE_TEST_SUITE_P (Scenes, EngineIdle, ::testing::Range (size_t (0), scenes().size()));
} // namespace
