#include "dsp/RateTables.h"
#include "voice/Filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int32_t kOne = 1 << 24;
constexpr double kOsRate = 192000.0;
constexpr double kPi = 3.14159265358979323846;

int32_t q24 (double v)
{
    return (int32_t) std::llround (v * 16777216.0);
}
double real (int32_t v)
{
    return v / 16777216.0;
}

// ---------------------------------------------------------------- high-pass and bass boost

TEST (HighPass, RemovesDcEvenAtItsLowestSetting)
{
    const int32_t coef = onePoleCoefficient (12.0, kOsRate);
    int32_t state = 0;
    const int32_t first = highPass (state, q24 (0.5), coef);
    EXPECT_NEAR (real (first), 0.5, 1e-3); // a step passes at once
    int32_t out = first;
    for (int i = 0; i < 40000; ++i) // 0.2 s, fifteen time constants
        out = highPass (state, q24 (0.5), coef);
    // the integer one-pole rests where (x − state) × c no longer reaches 2^30
    EXPECT_GE (out, 0);
    EXPECT_LE (out, (1 << 30) / coef + 1);
}

TEST (HighPass, PassesHighFrequencies)
{
    const int32_t coef = onePoleCoefficient (1323.0, kOsRate);
    int32_t state = 0;
    double peak = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const double x = 0.5 * std::sin (2 * kPi * 20000.0 * i / kOsRate);
        const double y = real (highPass (state, q24 (x), coef));
        if (i > 2000)
            peak = std::max (peak, std::fabs (y));
    }
    EXPECT_NEAR (peak, 0.5, 0.02);
}

struct BoostCase
{
    double amount;    // the boost control, 0 … 1
    double frequency; // Hz, 0 for DC
    double gain;      // expected gain
    double tolerance;
};

TEST (BassBoost, RaisesLowsUpToTwoPointNineTimes)
{
    const BoostCase cases[] = {
        { 0.0, 0.0, 1.0, 1e-4 },   { 1.0, 0.0, 2.9, 1e-3 },     { 0.5, 0.0, 1.95, 1e-3 },
        { 1.0, 10.0, 2.89, 0.02 }, { 1.0, 20000.0, 1.0, 0.02 },
    };
    const int32_t coef = onePoleCoefficient (110.0, kOsRate);
    for (const auto& c : cases)
    {
        const int32_t amount = q24 (c.amount * 1.9);
        int32_t state = 0;
        double peak = 0;
        const int n = c.frequency == 0.0 ? 20000 : (int) (kOsRate / c.frequency) * 3 + 20000;
        for (int i = 0; i < n; ++i)
        {
            const double x = c.frequency == 0.0 ? 0.25 : 0.25 * std::cos (2 * kPi * c.frequency * i / kOsRate);
            const double y = real (bassBoost (state, q24 (x), amount, coef));
            if (i >= n - (c.frequency == 0.0 ? 1 : (int) (kOsRate / c.frequency) + 1))
                peak = std::max (peak, std::fabs (y));
        }
        EXPECT_NEAR (peak / 0.25, c.gain, c.tolerance) << "boost " << c.amount << " at " << c.frequency << " Hz";
    }
}

// ---------------------------------------------------------------- ladder

class LadderTest : public ::testing::Test
{
protected:
    int32_t cutoffTable[rates::kCutoffCoefSize];
    Ladder ladder;
    LadderSettings settings;

    void SetUp() override
    {
        rates::fillCutoffCoefTable (cutoffTable, kOsRate);
        settings.driveIn = kOne;
        settings.resonance = 0;
    }

    // Q30 coefficient of a cutoff in Hz.
    int32_t coefFor (double hz) const
    {
        const double semis = 12.0 * std::log2 (hz / 15.0);
        return cutoffCoefficient (std::llround (semis * 65536.0), cutoffTable, rates::kCutoffCoefSize);
    }

    // Amplitude (half the peak-to-peak swing, so the input stage's small DC offset does not count) of a
    // sine through the ladder after it has settled.
    double sineAmplitude (double hz, double amplitude, int32_t g)
    {
        ladder.clear();
        double lo = 1e9, hi = -1e9;
        const int n = 40000;
        for (int i = 0; i < n; ++i)
        {
            const double y =
                real (ladderStep (ladder, settings, q24 (amplitude * std::sin (2 * kPi * hz * i / kOsRate)), g));
            if (i > n / 2)
            {
                lo = std::min (lo, y);
                hi = std::max (hi, y);
            }
        }
        return (hi - lo) / 2;
    }

    // RMS of the ladder's output over a window after a short kick, with no further input.
    double ringAfterKick (int32_t g, int settleSamples, int window)
    {
        ladder.clear();
        for (int i = 0; i < 20; ++i)
            ladderStep (ladder, settings, q24 (0.1), g);
        for (int i = 0; i < settleSamples; ++i)
            ladderStep (ladder, settings, 0, g);
        double sum = 0;
        for (int i = 0; i < window; ++i)
        {
            const double y = real (ladderStep (ladder, settings, 0, g));
            sum += y * y;
        }
        return std::sqrt (sum / window);
    }
};

TEST_F (LadderTest, DcGainIsUnityWithoutResonance)
{
    for (bool twelve : { false, true })
    {
        settings.twelveDb = twelve;
        ladder.clear();
        int32_t y = 0;
        for (int i = 0; i < 20000; ++i)
            y = ladderStep (ladder, settings, q24 (0.01), coefFor (1000.0));
        EXPECT_NEAR (real (y) / 0.01, 1.0, 0.01) << (twelve ? "12 dB" : "24 dB");
    }
}

TEST_F (LadderTest, ResonanceLowersTheDcGain)
{
    // the stage-4 feedback of r sets the DC gain to about 1 / (1 + r)
    for (double r : { 1.0, 2.0 })
    {
        settings.resonance = q24 (r);
        ladder.clear();
        int32_t y = 0;
        for (int i = 0; i < 20000; ++i)
            y = ladderStep (ladder, settings, q24 (0.01), coefFor (200.0));
        EXPECT_NEAR (real (y) / 0.01, 1.0 / (1.0 + r), 0.02) << r;
    }
}

TEST_F (LadderTest, DriveScalesTheInput)
{
    settings.driveIn = q24 (0.38);
    ladder.clear();
    int32_t y = 0;
    for (int i = 0; i < 20000; ++i)
        y = ladderStep (ladder, settings, q24 (0.01), coefFor (1000.0));
    EXPECT_NEAR (real (y) / 0.01, 0.38, 0.005);
}

TEST_F (LadderTest, SlopesAttenuateAboveTheCutoff)
{
    const int32_t g = coefFor (1000.0);
    settings.twelveDb = false;
    const double pass24 = sineAmplitude (100.0, 0.1, g);
    const double stop24 = sineAmplitude (8000.0, 0.1, g);
    settings.twelveDb = true;
    const double pass12 = sineAmplitude (100.0, 0.1, g);
    const double stop12 = sineAmplitude (8000.0, 0.1, g);

    EXPECT_NEAR (pass24 / 0.1, 1.0, 0.05);
    EXPECT_NEAR (pass12 / 0.1, 1.0, 0.05);
    const double db24 = 20 * std::log10 (stop24 / 0.1);
    const double db12 = 20 * std::log10 (stop12 / 0.1);
    EXPECT_LT (db24, -60.0);
    EXPECT_LT (db12, -28.0);
    EXPECT_GT (db12, -45.0);
}

TEST_F (LadderTest, OutputStaysBoundedWhenOverdriven)
{
    const int32_t g = coefFor (5000.0);
    settings.resonance = q24 (4.15);
    double peak = 0;
    for (int i = 0; i < 20000; ++i)
    {
        const int32_t x = (i / 50) % 2 ? q24 (20.0) : -q24 (20.0); // far beyond the ±8 input range
        peak = std::max (peak, std::fabs (real (ladderStep (ladder, settings, x, g))));
    }
    // each stage moves toward a tanh, so a stage overshoots 1.0 only a little
    EXPECT_LT (peak, 1.5);
    EXPECT_GT (peak, 0.5);
}

TEST_F (LadderTest, FullResonanceSelfOscillatesInBothSlopes)
{
    const int32_t g = coefFor (1000.0);
    for (bool twelve : { false, true })
    {
        settings.twelveDb = twelve;
        settings.resonance = q24 (4.15);
        EXPECT_GT (ringAfterKick (g, 96000, 4000), 0.02) << (twelve ? "12 dB" : "24 dB");
        settings.resonance = q24 (2.0);
        EXPECT_LT (ringAfterKick (g, 96000, 4000), 1e-4) << (twelve ? "12 dB" : "24 dB");
    }
}

TEST_F (LadderTest, SelfOscillationSitsNearTheCutoff)
{
    const int32_t g = coefFor (1000.0);
    settings.resonance = q24 (4.15);
    ladderStep (ladder, settings, q24 (0.1), g);
    for (int i = 0; i < 96000; ++i)
        ladderStep (ladder, settings, 0, g);
    int crossings = 0;
    int32_t prev = ladder.s[3];
    const int window = 96000; // half a second
    for (int i = 0; i < window; ++i)
    {
        const int32_t y = ladderStep (ladder, settings, 0, g);
        crossings += (prev < 0) != (y < 0);
        prev = y;
    }
    const double hz = crossings / 2.0 / (window / kOsRate);
    EXPECT_GT (hz, 700.0);
    EXPECT_LT (hz, 1300.0);
}

TEST_F (LadderTest, ClearResetsEveryStage)
{
    for (int i = 0; i < 100; ++i)
        ladderStep (ladder, settings, q24 (0.5), coefFor (3000.0));
    ladder.clear();
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (ladder.s[k], 0);
        EXPECT_EQ (ladder.t[k], 0);
    }
    EXPECT_EQ (ladder.prevS4, 0);
}

TEST_F (LadderTest, FeedbackAveragesTheLastTwoStageFourValues)
{
    // with the stages held, one step's input stage sees drive × x − r × (s4/2 + s4'/2)
    settings.resonance = kOne;
    ladder.s[3] = q24 (0.2);
    ladder.prevS4 = q24 (0.4);
    Ladder probe = ladder;
    ladderStep (ladder, settings, q24 (0.3), 1 << 30); // g = 1: stage 1 jumps to the saturated input
    EXPECT_EQ (ladder.prevS4, probe.s[3]);
    // u = 0.3 − (0.1 + 0.2) = 0: the asymmetric input stage gives 0 at 0
    EXPECT_EQ (ladder.s[0], 0);
}

// ---------------------------------------------------------------- cutoff coefficient lookup

TEST (CutoffCoefficient, InterpolatesAndClampsToTheTable)
{
    std::vector<int32_t> table (rates::kCutoffCoefSize);
    for (int i = 0; i < rates::kCutoffCoefSize; ++i)
        table[(size_t) i] = i * 1000;
    struct Case
    {
        int64_t c;
        int32_t expected;
    };
    const Case cases[] = {
        { -5000000, 0 },              // below the table
        { 255, 0 },                   // under 1/256 semitone
        { 256, 62 },                  // 1/16 of the way to entry 1
        { 16 * 256, 1000 },           // one entry is 1/16 semitone
        { 16 * 256 + 8 * 256, 1500 }, // halfway between entries
        { 124 * 65536, 1984000 },     // 124 semitones
        { 9830399, 2399000 + 937 },   // just under 150 semitones
        { 9830655, 2400000 },         // the last entry
        { 9830656, 2400000 },         // clamped
        { 400 * 65536, 2400000 },     // far above
    };
    for (const auto& c : cases)
        EXPECT_EQ (cutoffCoefficient (c.c, table.data(), (int) table.size()), c.expected) << c.c;
}
} // namespace
