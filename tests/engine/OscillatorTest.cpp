#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"
#include "voice/Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int64_t kCycle = int64_t (1) << 32;
constexpr int32_t kOne = 1 << 24;

int32_t q24 (double v)
{
    return (int32_t) std::llround (v * 16777216.0);
}

// 440 Hz at 4 × 48 kHz with 40 fraction bits.
const int64_t kBase = std::llround (440.0 / (4.0 * 48000.0) * 1099511627776.0);

const DspTables& tables()
{
    return DspTables::get();
}

// ---------------------------------------------------------------- pitchToIncrement

TEST (PitchToIncrement, A440IsTheBaseIncrement)
{
    EXPECT_EQ (pitchToIncrement (69 * 65536, kBase), (uint32_t) (kBase >> 8));
}

TEST (PitchToIncrement, OctavesDoubleAndHalve)
{
    const double a4 = (double) pitchToIncrement (69 * 65536, kBase);
    for (int octave : { -3, -1, 1, 2, 3 })
    {
        const double inc = pitchToIncrement ((69 + 12 * octave) * 65536, kBase);
        EXPECT_NEAR (inc / a4, std::pow (2.0, octave), 1e-6) << "octave " << octave;
    }
}

TEST (PitchToIncrement, SemitonesFollowTheEqualTemperedScale)
{
    // octaves are resolved to 1/65536, so a ratio is exact to about 1e-5
    const double a4 = (double) pitchToIncrement (69 * 65536, kBase);
    for (int semis : { -7, 1, 5, 11 })
    {
        const double inc = pitchToIncrement ((69 + semis) * 65536, kBase);
        EXPECT_NEAR (inc / a4, std::pow (2.0, semis / 12.0), 2e-5) << semis;
    }
    // half a semitone, between table entries
    const double half = pitchToIncrement (69 * 65536 + 32768, kBase);
    EXPECT_NEAR (half / a4, std::pow (2.0, 1.0 / 24.0), 2e-5);
}

TEST (PitchToIncrement, ClampedToTheAllowedRange)
{
    EXPECT_EQ (kMaxIncrement, (uint32_t) (0.45 * 4294967296.0));
    // at a low oversampled rate the top octaves reach 0.45 cycles per sample
    const int64_t lowRateBase = std::llround (440.0 / (2.0 * 22050.0) * 1099511627776.0);
    EXPECT_EQ (pitchToIncrement ((69 + 71) * 65536, lowRateBase), kMaxIncrement);
    // far below: 16 phase units, by the clamp (−300) or by the cut-off below 40 octaves
    EXPECT_EQ (pitchToIncrement (-300 * 65536, kBase), kMinIncrement);
    EXPECT_EQ (pitchToIncrement (-(1 << 30), kBase), kMinIncrement);
    // a pitch inside the range is not touched by the clamp
    const uint32_t high = pitchToIncrement (130 * 65536, kBase);
    EXPECT_GT (high, kMinIncrement);
    EXPECT_LT (high, kMaxIncrement);
}

TEST (PitchToIncrement, OctaveShiftIsLimitedToFive)
{
    // more than five octaves above A4 the shift stays at five octaves: only the fraction still counts
    const uint32_t six = pitchToIncrement ((69 + 72 + 5) * 65536, kBase);
    EXPECT_EQ (pitchToIncrement ((69 + 84 + 5) * 65536, kBase), six);
    EXPECT_EQ (pitchToIncrement ((69 + 60 + 5) * 65536, kBase), six);
}

// ---------------------------------------------------------------- pulse-width threshold

TEST (PulseThreshold, WidthControlMapsToDuty)
{
    EXPECT_EQ (pulseThreshold (0), 0x80000000u);                             // 50 %
    EXPECT_EQ (pulseThreshold (kOne), (uint32_t) (0x800000 - 7801405) << 8); // 3.5 %
    EXPECT_NEAR (pulseThreshold (kOne / 2) / 4294967296.0, 0.5 - 0.465 * 0.5, 1e-6);
    EXPECT_EQ (pulseThreshold (-kOne), pulseThreshold (0));
    EXPECT_EQ (pulseThreshold (3 * (int64_t) kOne), pulseThreshold (kOne));
}

// ---------------------------------------------------------------- naiveWave

struct NaiveCase
{
    int waveform;
    uint32_t phase;
    uint32_t threshold;
    int32_t curvature;
    int32_t expected;
};

TEST (NaiveWave, ShapesOfEveryWaveform)
{
    const uint32_t half = 0x80000000u;
    const uint32_t quarter = 0x40000000u;
    const int32_t k = 587203; // 0.035
    const NaiveCase cases[] = {
        { wave::saw, 0, half, 0, -kOne },
        { wave::saw, half, half, 0, 0 },
        { wave::saw, 0xffffffffu, half, 0, kOne - 1 },
        // the curvature bends the ramp: at the ends (r² − 1/3)k, in the middle −k/3
        { wave::saw, 0, half, k, -kOne + (int32_t) (((int64_t) (kOne - 5592405) * k) >> 24) },
        { wave::saw, half, half, k, (int32_t) ((-5592405ll * k) >> 24) },
        // pulse: high 2 − 2d, low −2d
        { wave::pulse, 0, half, 0, kOne },
        { wave::pulse, half, half, 0, -kOne },
        { wave::pulse, 0, quarter, 0, 2 * kOne - kOne / 2 },
        { wave::pulse, quarter, quarter, 0, -kOne / 2 },
        // square ignores the threshold
        { wave::square, 0, quarter, 0, kOne },
        { wave::square, half - 1, quarter, 0, kOne },
        { wave::square, half, quarter, 0, -kOne },
        // SAW+PLS: 0.62 × (pulse + saw)
        { wave::sawPulse, 0, half, 0, (int32_t) fx::mulQ24 (kOne - kOne, 10401874) },
        { wave::sawPulse, quarter, half, 0, (int32_t) fx::mulQ24 (kOne - kOne / 2, 10401874) },
        { wave::sawPulse, 3 * quarter, half, 0, (int32_t) fx::mulQ24 (-kOne + kOne / 2, 10401874) },
        // triangle: +1 at phase 0, −1 at phase 0.5
        { wave::tri, 0, half, 0, kOne },
        { wave::tri, quarter, half, 0, 0 },
        { wave::tri, half, half, 0, -kOne },
        { wave::tri, 3 * quarter, half, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Oscillator osc;
        osc.sawCurvature = c.curvature;
        EXPECT_EQ (naiveWave (osc, c.phase, c.waveform, c.threshold), c.expected)
            << "waveform " << c.waveform << " phase " << c.phase;
    }
}

TEST (NaiveWave, CurvedSawHasNoOffset)
{
    Oscillator osc;
    osc.sawCurvature = 587203 + 261000;
    int64_t sum = 0;
    const int steps = 1 << 16;
    for (int i = 0; i < steps; ++i)
        sum += naiveWave (osc, (uint32_t) i << 16, wave::saw, 0);
    EXPECT_NEAR ((double) sum / steps / kOne, 0.0, 1e-4);
}

TEST (NaiveWave, PulseHasNoDcAtAnyWidth)
{
    Oscillator osc;
    for (double c : { 0.0, 0.3, 0.7, 1.0 })
    {
        const uint32_t t = pulseThreshold (q24 (c));
        int64_t sum = 0;
        const int steps = 1 << 16;
        for (int i = 0; i < steps; ++i)
            sum += naiveWave (osc, (uint32_t) i << 16, wave::pulse, t);
        EXPECT_NEAR ((double) sum / steps / kOne, 0.0, 1e-4) << "width control " << c;
    }
}

// ---------------------------------------------------------------- addResidual

TEST (AddResidual, EvaluatesTheFourSegmentsAtThePosition)
{
    const auto& blep = tables().blepTable;
    const int32_t amp = -2 * kOne;
    struct Case
    {
        int64_t position;
        int entry;
    };
    // exact entries, and positions outside 0 … 0xffff clamped to the ends
    for (const Case c : { Case { 0, 0 }, Case { 32768, 512 }, Case { -5000, 0 }, Case { 0x1ffff, 1023 } })
    {
        Oscillator osc;
        osc.queue[0] = 7;
        addResidual (osc, blep, amp, c.position);
        for (int l = 0; l < 4; ++l)
        {
            int32_t v = blep[l][c.entry];
            if (c.position > 0xffff) // 0xffff lies 63/64 of the way to the next entry
                v = blep[l][1023] + ((63 * (blep[l][1024] - blep[l][1023])) >> 6);
            const int32_t expected = (l == 0 ? 7 : 0) + (int32_t) (((int64_t) amp * v) >> 24);
            EXPECT_EQ (osc.queue[l], expected) << "slot " << l << " position " << c.position;
        }
    }
}

TEST (AddResidual, InterpolatesBetweenEntries)
{
    const auto& blamp = tables().blampTable;
    Oscillator osc;
    addResidual (osc, blamp, kOne, 5 * 64 + 32); // halfway between entries 5 and 6
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ (osc.queue[l], blamp[l][5] + ((32 * (blamp[l][6] - blamp[l][5])) >> 6)) << l;
}

TEST (AddResidual, StepResidualAtTheEventHalvesTheStep)
{
    // at position 0 the discontinuity lies on slot 2, which takes half the step
    Oscillator osc;
    addResidual (osc, tables().blepTable, kOne, 0);
    EXPECT_EQ (osc.queue[0], 0);
    EXPECT_NEAR (osc.queue[1], kOne / 24.0, 2.0);
    EXPECT_NEAR (osc.queue[2], -kOne / 2.0, 2.0);
    EXPECT_NEAR (osc.queue[3], -kOne / 24.0, 2.0);
}

// ---------------------------------------------------------------- corrections of each waveform

struct Residual
{
    bool ramp;         // BLAMP, else BLEP
    int32_t amplitude; // Q24
    int64_t position;  // Q16 samples since the event
};

struct CorrectionCase
{
    const char* name;
    int waveform;
    uint32_t startPhase;
    uint32_t increment;
    uint32_t threshold;
    int32_t curvature;
    std::vector<Residual> residuals;
};

// A step from startPhase must add exactly the listed residuals to an empty queue.
void expectCorrections (const CorrectionCase& c)
{
    Oscillator osc;
    osc.phase = c.startPhase;
    osc.sawCurvature = c.curvature;
    const int32_t out = oscillatorStep (osc, c.increment, c.waveform, c.threshold);

    Oscillator expected;
    for (const auto& r : c.residuals)
        addResidual (expected, r.ramp ? tables().blampTable : tables().blepTable, r.amplitude, r.position);
    const int32_t v = naiveWave (osc, osc.phase, c.waveform, c.threshold);
    EXPECT_EQ (out, expected.queue[0]) << c.name;
    EXPECT_EQ (osc.queue[0], expected.queue[1]) << c.name;
    EXPECT_EQ (osc.queue[1], expected.queue[2] + v) << c.name;
    EXPECT_EQ (osc.queue[2], expected.queue[3]) << c.name;
    EXPECT_EQ (osc.queue[3], 0) << c.name;
}

TEST (OscillatorCorrections, EveryWaveformAddsItsResiduals)
{
    const uint32_t n = 1 << 24;
    const uint32_t half = 0x80000000u;
    const uint32_t t = 0x50000000u;
    const int32_t k = 600000;
    const int32_t bend = (int32_t) (((int64_t) k * -4 * (n / 128)) >> 24);
    const int32_t two = 2 * kOne;
    const uint32_t atWrap = (uint32_t) (kCycle - n);
    const uint32_t halfBeforeWrap = (uint32_t) (kCycle - n / 2);

    const CorrectionCase cases[] = {
        { "saw without a wrap", wave::saw, 1000, n, half, k, {} },
        { "saw wrap", wave::saw, atWrap, n, half, 0, { { false, -two, 0 } } },
        { "curved saw wrap",
          wave::saw,
          halfBeforeWrap,
          n,
          half,
          k,
          { { false, -two, 0x8000 }, { true, bend, 0x8000 } } },
        { "pulse falling edge", wave::pulse, t - n, n, t, 0, { { false, -two, 0 } } },
        { "pulse rising edge", wave::pulse, halfBeforeWrap, n, t, 0, { { false, two, 0x8000 } } },
        { "square falling edge", wave::square, half - n / 2, n, t, 0, { { false, -two, 0x8000 } } },
        { "square rising edge", wave::square, atWrap, n, t, 0, { { false, two, 0 } } },
        { "saw+pulse edge", wave::sawPulse, t - n / 4, n, t, k, { { false, -20803748, 0xc000 } } },
        { "saw+pulse wrap",
          wave::sawPulse,
          atWrap,
          n,
          t,
          k,
          { { true, (int32_t) (((int64_t) bend * 10401874) >> 24), 0 } } },
        { "saw+pulse wrap without curvature", wave::sawPulse, atWrap, n, t, 0, {} },
        { "triangle peak", wave::tri, half - n, n, t, 0, { { true, (int32_t) (n / 32), 0 } } },
        { "triangle wrap", wave::tri, halfBeforeWrap, n, t, 0, { { true, -(int32_t) (n / 32), 0x8000 } } },
    };
    for (const auto& c : cases)
        expectCorrections (c);
}

TEST (OscillatorCorrections, TwoEventsInOneStep)
{
    // a fast pulse passes the wrap and then its edge in one step
    const uint32_t n = 0x40000000u;
    const uint32_t t = 0x10000000u;
    const int32_t two = 2 * kOne;
    expectCorrections ({ "pulse wrap and edge",
                         wave::pulse,
                         (uint32_t) (kCycle - n / 2),
                         n,
                         t,
                         0,
                         { { false, two, 0x8000 }, { false, -two, 0x4000 } } });

    // a triangle faster than half a cycle per step passes the wrap and the trough
    const uint32_t nt = 0xc0000000u;
    const uint32_t start = 0xe0000000u;
    const int64_t e = (int64_t) start + nt;
    expectCorrections ({ "triangle wrap and trough",
                         wave::tri,
                         start,
                         nt,
                         t,
                         0,
                         { { true, -(int32_t) (nt / 32), ((e - kCycle) << 16) / nt },
                           { true, (int32_t) (nt / 32), ((e - 3 * (kCycle / 2)) << 16) / nt } } });
}

// ---------------------------------------------------------------- oscillatorStep

TEST (OscillatorStep, OutputLagsTheNaiveWaveByTwoSamples)
{
    Oscillator osc;
    osc.phase = 0x10000000u;
    const uint32_t n = 1 << 20;
    std::vector<int32_t> naive;
    for (int i = 0; i < 40; ++i)
    {
        const int32_t out = oscillatorStep (osc, n, wave::tri, 0x80000000u);
        naive.push_back (naiveWave (osc, osc.phase, wave::tri, 0x80000000u));
        EXPECT_EQ (osc.lastOutput, out);
        if (i >= 2)
            EXPECT_EQ (out, naive[(size_t) i - 2]) << i;
        else
            EXPECT_EQ (out, 0) << i;
    }
}

TEST (OscillatorStep, SawMatchesTheCurvedRampAwayFromTheWrap)
{
    Oscillator osc;
    osc.sawCurvature = 587203;
    const uint32_t n = 33333333; // about 129 samples per cycle
    std::vector<int32_t> out, naive;
    std::vector<int> wrapAt;
    for (int i = 0; i < 2000; ++i)
    {
        out.push_back (oscillatorStep (osc, n, wave::saw, 0));
        naive.push_back (naiveWave (osc, osc.phase, wave::saw, 0));
        if (osc.wrapFraction >= 0)
            wrapAt.push_back (i);
    }
    ASSERT_GE (wrapAt.size(), 10u);
    int compared = 0;
    double maxStep = 0;
    for (int i = 2; i < 2000; ++i)
    {
        // output i shows naive sample i − 2; a wrap in step k touches naive samples k − 2 … k + 1
        const int s = i - 2;
        bool near = false;
        for (int k : wrapAt)
            near = near || (s >= k - 2 && s <= k + 1);
        if (! near)
        {
            EXPECT_EQ (out[(size_t) i], naive[(size_t) s]) << i;
            ++compared;
        }
        maxStep = std::max (maxStep, std::fabs ((double) out[(size_t) i] - out[(size_t) i - 1]) / kOne);
    }
    EXPECT_GT (compared, 1800);
    // the naive ramp falls by 2.0 in one sample; the band-limited one spreads the fall
    EXPECT_LT (maxStep, 1.3);
    EXPECT_GT (maxStep, 0.9);
}

TEST (OscillatorStep, WrapFractionTellsHowFarPastTheWrap)
{
    Oscillator osc;
    const uint32_t n = 1 << 28;
    osc.phase = (uint32_t) (kCycle - n / 4); // ends 3/4 of a sample past the wrap
    oscillatorStep (osc, n, wave::saw, 0);
    EXPECT_EQ (osc.wrapFraction, 0xc000);
    EXPECT_EQ (osc.phase, (uint32_t) (3 * (n / 4)));
    oscillatorStep (osc, n, wave::saw, 0);
    EXPECT_EQ (osc.wrapFraction, -1);

    osc.phase = (uint32_t) (kCycle - n); // lands exactly on the wrap
    oscillatorStep (osc, n, wave::saw, 0);
    EXPECT_EQ (osc.wrapFraction, 0);
    EXPECT_EQ (osc.phase, 0u);
}

TEST (OscillatorStep, IncrementsBelowTheFloorAreRaised)
{
    Oscillator osc;
    oscillatorStep (osc, 0, wave::saw, 0);
    EXPECT_EQ (osc.phase, kMinIncrement);
    oscillatorStep (osc, 3, wave::square, 0);
    EXPECT_EQ (osc.phase, 2 * kMinIncrement);
}

TEST (OscillatorStep, PulseMeanIsZeroAtEveryWidth)
{
    for (double c : { 0.0, 0.4, 1.0 })
    {
        Oscillator osc;
        const uint32_t t = pulseThreshold (q24 (c));
        int64_t sum = 0;
        const int steps = 200000;
        for (int i = 0; i < steps; ++i)
            sum += oscillatorStep (osc, 115292150u, wave::pulse, t); // about 37.25 samples per cycle
        EXPECT_NEAR ((double) sum / steps / kOne, 0.0, 2e-3) << "width control " << c;
    }
}

TEST (OscillatorStep, SawPulseAtHalfWidthStepsOnlyAtMidCycle)
{
    // at 50 % width the saw's fall and the pulse's rise cancel at the wrap
    Oscillator osc;
    const uint32_t half = 0x80000000u;
    EXPECT_LT (std::abs (naiveWave (osc, 0xffffffffu, wave::sawPulse, half) - naiveWave (osc, 0, wave::sawPulse, half)),
               2);
    EXPECT_NEAR ((naiveWave (osc, half - 1, wave::sawPulse, half) - naiveWave (osc, half, wave::sawPulse, half))
                     / (double) kOne,
                 1.24, 1e-6);

    // the band-limited output moves by at most the slope plus the residual's spread around the wrap
    const uint32_t n = 1 << 25; // 128 samples per cycle
    osc.phase = 12345;
    std::vector<int32_t> out;
    std::vector<int> wraps;
    for (int i = 0; i < 1024; ++i)
    {
        out.push_back (oscillatorStep (osc, n, wave::sawPulse, half));
        if (osc.wrapFraction >= 0)
            wraps.push_back (i);
    }
    const double slope = 0.62 * 2.0 / 128.0;
    for (int k : wraps)
        for (int i = k; i <= k + 4 && i < 1024; ++i)
            EXPECT_LT (std::fabs ((double) out[(size_t) i] - out[(size_t) i - 1]) / kOne, 1.5 * slope) << i;
}

TEST (OscillatorStep, NoiseDrawsTwoValuesPerStep)
{
    Oscillator osc;
    osc.noiseState = 0x12345678u;
    uint32_t x = osc.noiseState;
    std::vector<int32_t> expected;
    for (int i = 0; i < 20; ++i)
    {
        const uint32_t r1 = fx::xorshift32 (x);
        const uint32_t r2 = fx::xorshift32 (x);
        expected.push_back ((((int32_t) r1) >> 8) + (((int32_t) r2) >> 9));
    }
    for (int i = 0; i < 20; ++i)
    {
        const int32_t out = oscillatorStep (osc, 0x30000000u, wave::noise, 0);
        EXPECT_EQ (out, i < 2 ? 0 : expected[(size_t) i - 2]) << i;
        EXPECT_LE (std::abs (out), (3 * kOne) / 4);
    }
    EXPECT_EQ (osc.noiseState, x);
}

TEST (OscillatorStep, NoiseStillWrapsForTheSubAndSync)
{
    Oscillator osc;
    osc.phase = 0xf0000000u;
    oscillatorStep (osc, 0x20000000u, wave::noise, 0);
    EXPECT_EQ (osc.wrapFraction, 0); // no fraction is measured for noise
    EXPECT_EQ (osc.phase, 0x10000000u);
}

// ---------------------------------------------------------------- syncedStep

TEST (SyncedStep, WithoutAMasterWrapItIsAPlainStep)
{
    Oscillator a, b;
    a.phase = b.phase = 0xfff00000u;
    a.sawCurvature = b.sawCurvature = 600000;
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ (syncedStep (a, 0x01234567u, wave::saw, 0, -1), oscillatorStep (b, 0x01234567u, wave::saw, 0));
        EXPECT_EQ (a.phase, b.phase);
        EXPECT_EQ (a.wrapFraction, b.wrapFraction);
    }
}

TEST (SyncedStep, ResetsThePhaseAtTheMastersWrap)
{
    Oscillator osc;
    osc.phase = 0x40000000u;
    const uint32_t n = 1 << 26;
    const int32_t s = 0x4000; // the master wrapped a quarter sample ago
    syncedStep (osc, n, wave::square, 0, s);
    EXPECT_EQ (osc.phase, (uint32_t) (((int64_t) n * s) >> 16));
    EXPECT_EQ (osc.wrapFraction, -1); // the slave itself did not pass 2^32 before the reset
}

TEST (SyncedStep, ResetOfASawAddsTheJumpAsAStep)
{
    // a saw reset at mid-cycle jumps from 0 to −1: a step of −1.0 at the master's wrap position
    Oscillator osc;
    const uint32_t n = 1 << 20;
    osc.phase = (uint32_t) (0x80000000u - n); // reaches 0.5 exactly at the reset for s = 0
    const int32_t out = syncedStep (osc, n, wave::saw, 0, 0);
    const int32_t jump = naiveWave (osc, 0, wave::saw, 0) - naiveWave (osc, 0x80000000u, wave::saw, 0);
    EXPECT_EQ (jump, -kOne);
    const auto& blep = tables().blepTable;
    EXPECT_EQ (out, (int32_t) (((int64_t) jump * blep[0][0]) >> 24));
    EXPECT_EQ (osc.queue[0], (int32_t) (((int64_t) jump * blep[1][0]) >> 24));
    EXPECT_EQ (osc.queue[1], (int32_t) (((int64_t) jump * blep[2][0]) >> 24) + naiveWave (osc, 0, wave::saw, 0));
    EXPECT_EQ (osc.phase, 0u);
}

TEST (SyncedStep, SlaveWrapBeforeTheResetIsReported)
{
    Oscillator osc;
    const uint32_t n = 1 << 28;
    osc.phase = (uint32_t) (kCycle - n / 2); // passes 2^32 half a sample into the step
    const int32_t s = 0x2000;                // the reset comes 1/8 sample before the end
    syncedStep (osc, n, wave::saw, 0, s);
    const int64_t h = (int64_t) (kCycle - n / 2) + (((0x10000 - s) * (int64_t) n) >> 16);
    EXPECT_EQ (osc.wrapFraction, s + (int32_t) (((h - kCycle) << 16) / n));
    EXPECT_EQ (osc.phase, (uint32_t) (((int64_t) n * s) >> 16));
}

TEST (SyncedStep, TriangleResetOnARisingSlopeBendsTheSlope)
{
    // in the rising half the reset turns the slope back to falling: an extra ramp residual
    const uint32_t n = 1 << 22;
    Oscillator rising, falling;
    rising.phase = 0xc0000000u;
    falling.phase = 0x40000000u;
    syncedStep (rising, n, wave::tri, 0, 0);
    syncedStep (falling, n, wave::tri, 0, 0);

    const auto& blep = tables().blepTable;
    const auto& blamp = tables().blampTable;
    // rising: h = 0xc0000000 + n; jump from naive(h) to +1, plus the ramp −2 (n >> 6)
    Oscillator probe;
    const int32_t jumpR = kOne - naiveWave (probe, 0xc0000000u + n, wave::tri, 0);
    const int32_t jumpF = kOne - naiveWave (probe, 0x40000000u + n, wave::tri, 0);
    const int32_t bend = -2 * (int32_t) (n >> 6);
    EXPECT_EQ (rising.queue[2],
               (int32_t) ((((int64_t) jumpR * blep[3][0]) >> 24) + (((int64_t) bend * blamp[3][0]) >> 24)));
    EXPECT_EQ (falling.queue[2], (int32_t) (((int64_t) jumpF * blep[3][0]) >> 24));
}

TEST (SyncedStep, SyncedWaveRepeatsAtTheMastersPeriod)
{
    // master: exactly 64 samples per cycle; slave: 1.37 times faster, reset at every master wrap
    Oscillator master, slave;
    const uint32_t n1 = 1 << 26;
    const uint32_t n2 = (uint32_t) (1.37 * n1);
    std::vector<int32_t> out;
    for (int i = 0; i < 64 * 8; ++i)
    {
        oscillatorStep (master, n1, wave::saw, 0);
        out.push_back (syncedStep (slave, n2, wave::saw, 0, master.wrapFraction));
    }
    for (int i = 64 * 2; i < 64 * 7; ++i)
        ASSERT_EQ (out[(size_t) i], out[(size_t) i + 64]) << i;

    // without sync the same slave does not repeat at that period
    Oscillator freeSlave;
    std::vector<int32_t> freeOut;
    for (int i = 0; i < 64 * 8; ++i)
        freeOut.push_back (oscillatorStep (freeSlave, n2, wave::saw, 0));
    int differences = 0;
    for (int i = 64 * 2; i < 64 * 7; ++i)
        differences += freeOut[(size_t) i] != freeOut[(size_t) i + 64];
    EXPECT_GT (differences, 100);
}

TEST (SyncedStep, NoiseIgnoresTheMaster)
{
    Oscillator a, b;
    a.noiseState = b.noiseState = 99;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (syncedStep (a, 1 << 28, wave::noise, 0, 0x1000), oscillatorStep (b, 1 << 28, wave::noise, 0));
    EXPECT_EQ (a.phase, b.phase);
}
} // namespace
