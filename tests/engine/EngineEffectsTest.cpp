// The effects inside the engine's chunk render: chorus, delay and reverb after decimation, warmth at the
// head of the output stage, all prepared with the engine.

#include "SynthEngine.h"

#include "ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kQuarterAt120 = 24000;

class EngineEffects : public ::testing::Test
{
protected:
    std::unique_ptr<SynthEngine> engine = std::make_unique<SynthEngine>();
    std::vector<float> params = std::vector<float> (kNumParams);
    std::vector<float> left, right;

    void SetUp() override
    {
        for (int i = 0; i < kNumParams; ++i)
            params[(size_t) i] = kParams[i].def;
        params[P::chorus] = 0;
        params[P::dly_on] = 0;
        params[P::rev_on] = 0;
        params[P::warmth] = 0;
        params[P::vca_mode] = 1; // GATE: the note stops within milliseconds of its release
        params[P::master] = 0.7f;
        engine->setTransport (120.0, 0.0, false);
        apply();
        engine->prepare (kRate);
    }

    void apply() { engine->setParameters (params.data()); }

    // Renders n samples in chunks of 32, appending to left and right.
    void render (int n)
    {
        const size_t start = left.size();
        left.resize (start + (size_t) n);
        right.resize (start + (size_t) n);
        for (int i = 0; i < n; i += 32)
            engine->render (&left[start + (size_t) i], &right[start + (size_t) i], std::min (32, n - i));
    }

    // A short note: 50 ms held, then released.
    void playShortNote()
    {
        engine->noteOn (57, 1.0f);
        render (2400);
        engine->noteOff (57);
    }

    // Mean change from sample to sample: blind to the constant offset at which the integer DC blockers
    // may come to rest.
    double level (const std::vector<float>& x, int from, int to) const
    {
        double e = 0.0;
        for (int i = from; i < to; ++i)
            e += std::fabs ((double) x[(size_t) i] - (double) x[(size_t) i - 1]);
        return e / (to - from);
    }
};

TEST_F (EngineEffects, DelayRepeatsTheNoteAfterTheTempoNoteValue)
{
    params[P::dly_on] = 1;
    params[P::dly_time] = 8; // 1/4
    params[P::dly_fb] = 0;
    params[P::dly_mix] = 1;
    params[P::dly_ping] = 0;
    apply();
    playShortNote();
    render (kQuarterAt120 + 4800);

    const double note = level (left, 1, 2400);
    const double gap = level (left, 9600, kQuarterAt120 - 100);
    const double repeat = level (left, kQuarterAt120 + 100, kQuarterAt120 + 2300);
    EXPECT_GT (note, 1e-3);
    EXPECT_LT (gap, note * 1e-3);
    EXPECT_GT (repeat, note * 0.3);
}

TEST_F (EngineEffects, WithEverythingOffTheNoteLeavesNoTail)
{
    playShortNote();
    render (kQuarterAt120 + 4800);
    EXPECT_LT (level (left, 9600, kQuarterAt120 + 4800), 1e-7);
    EXPECT_LT (level (right, 9600, kQuarterAt120 + 4800), 1e-7);
}

TEST_F (EngineEffects, ReverbLeavesATailOnBothSides)
{
    params[P::rev_on] = 1;
    params[P::rev_mix] = 1;
    params[P::rev_size] = 1;
    apply();
    playShortNote();
    render (24000);
    const double note = level (left, 1, 2400);
    EXPECT_GT (level (left, 9600, 24000), note * 1e-2);
    EXPECT_GT (level (right, 9600, 24000), note * 1e-2);
}

TEST_F (EngineEffects, ChorusNoiseIsHeardOnlyWithTheSettingAndAMode)
{
    params[P::chorus] = 1;
    apply();
    render (9600);
    EXPECT_LT (level (left, 4800, 9600), 1e-7);

    engine->setChorusNoise (true);
    render (9600);
    EXPECT_GT (level (left, 14400, 19200), 2e-5);
    EXPECT_GT (level (right, 14400, 19200), 2e-5);

    params[P::chorus] = 0;
    apply();
    render (48000);
    EXPECT_LT (level (left, 62400, 67200), 1e-7);
    EXPECT_LT (level (right, 62400, 67200), 1e-7);
}

TEST_F (EngineEffects, ChorusAndWarmthShapeTheNote)
{
    engine->noteOn (57, 1.0f);
    render (4800);
    const std::vector<float> plain = left;

    const auto renderWith = [this] (int p, float value)
    {
        SynthEngine other;
        std::vector<float> values = params;
        values[(size_t) p] = value;
        other.setTransport (120.0, 0.0, false);
        other.setParameters (values.data());
        other.prepare (kRate);
        other.noteOn (57, 1.0f);
        std::vector<float> l (4800), r (4800);
        for (int i = 0; i < 4800; i += 32)
            other.render (&l[(size_t) i], &r[(size_t) i], 32);
        return l;
    };

    // An identical engine reproduces the plain note, so any difference comes from the effect.
    EXPECT_EQ (renderWith (P::chorus, 0.0f), plain);
    EXPECT_NE (renderWith (P::chorus, 4.0f), plain);
    const std::vector<float> warm = renderWith (P::warmth, 1.0f);
    EXPECT_NE (warm, plain);
    // Full warmth gives 0.625 × tanh(1.6 x): a slightly lower peak for a loud note.
    double peakPlain = 0, peakWarm = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        peakPlain = std::max (peakPlain, (double) std::fabs (plain[i]));
        peakWarm = std::max (peakWarm, (double) std::fabs (warm[i]));
    }
    EXPECT_LT (peakWarm, peakPlain);
}

TEST_F (EngineEffects, PrepareClearsTheDelayLines)
{
    params[P::dly_on] = 1;
    params[P::dly_time] = 8;
    params[P::dly_mix] = 1;
    apply();
    playShortNote();
    render (2400);
    engine->prepare (kRate);
    render (kQuarterAt120 + 4800);
    EXPECT_LT (level (left, 4800, 4800 + kQuarterAt120 + 4800), 1e-7);
}
} // namespace
