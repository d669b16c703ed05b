/*
 * Stereo chorus on two clocked bucket delay lines swept in opposite directions by one triangle
 * LFO. process glides the sweep ends and wet level toward the mode's row, mixes the input to a
 * filtered mono signal, compresses and saturates it in the Juno modes, and runs it through both
 * lines. Line A's output is added to the left channel and line B's to the right, with optional
 * hiss; prepare must run first to set the rate, coefficients and compressor table.
 */
#include "Chorus.h"

#include "DspTables.h"
#include "FixedPoint.h"
#include "RateTables.h"

#include <algorithm>
#include <cmath>

using namespace fx;

namespace
{
// One row of the mode table: LFO rate in Hz, the two sweep ends in ms, whether the wet signal is on.
struct ModeRow
{
    double rate;
    double delayA;
    double delayB;
    bool wetOn;
};

constexpr ModeRow kModes[6] = {
    { 0.513, 5.35, 1.66, false }, // OFF: fades out with the previous type
    { 0.513, 5.35, 1.66, true },  // I
    { 0.863, 5.35, 1.66, true },  // II
    { 9.75, 3.7, 3.3, true },     // I+II
    { 0.7, 3.5, 0.86, true },     // JX I
    { 1.0, 3.45, 1.2, true },     // JX II
};
constexpr ModeRow kBeyondTable = { 0.513, 5.35, 1.66, true };

constexpr int32_t kJunoWetGain = 19293798; // 1.15
constexpr int32_t kJxWetGain = 19629343;   // 1.17
constexpr int32_t kHissLevel = 13422;      // 0.0008
constexpr int32_t kSideHiss = 9227469;     // 0.55
constexpr int32_t kJunoPeak = 19293798;    // 1.15: u × (1.15 − 0.15 u²)
constexpr int32_t kJunoBend = 2516582;     // 0.15
constexpr double kJunoDepthScale = 1.3;
constexpr double kShortestSweepMs = 0.6;
constexpr int32_t kShortestClockDelay = 0x800000;   // 0.5 ms
constexpr int32_t kSmallestExpanderGain = 0x40000;  // 1/64
constexpr uint64_t kOneSample = (uint64_t) 1 << 32; // sample time in units of 2^-32

inline int32_t saturate (int64_t x) noexcept
{
    return tableLookup (dspTables.tanhTable, clamp32 (x));
}

// Symmetric triangle, −1 at phase 0 and +1 at half a cycle.
inline int32_t triangle (uint32_t phase) noexcept
{
    // phase / 64 spans 0 to 2 in Q24 over half a cycle, so phase 0 gives −1 and 2^31 gives 1; the
    // second half falls from 3 − 2 = 1 to 3 − 4 = −1.
    return phase < 0x80000000u ? (int32_t) (phase / 64) - kOneQ24 : 3 * kOneQ24 - (int32_t) (phase / 64);
}
} // namespace

Chorus::Chorus() noexcept
{
    clearLine (lineA);
    clearLine (lineB);
}

void Chorus::clearLine (Line& l) noexcept
{
    for (int i = 0; i < kBuckets; ++i)
    {
        l.samples[i] = 0;
        l.gains[i] = kOneQ24;
    }
    l.writeIndex = 0;
    l.clockPhase = 0;
    l.previousInput = 0;
    l.heldOutput = 0;
    l.heldGain = kOneQ24;
    l.out1 = l.out2 = l.out3 = 0;
}

void Chorus::prepare (double rate)
{
    sampleRate = rate;

    filterCoef = onePoleCoefficient (18000.0, rate);
    attackCoef = timeConstantCoefficient (0.004, rate);
    releaseCoef = timeConstantCoefficient (0.060, rate);
    glideCoef = timeConstantCoefficient (0.030, rate);
    hissLowCutCoef = onePoleCoefficient (5000.0, rate);
    // Below 19 kHz the hiss low-pass is computed as if at 19 kHz.
    hissLowPassCoef = onePoleCoefficient (9000.0, rate < 19000.0 ? 19000.0 : rate);
    // Clock ticks per sample for a 1 ms delay, in units of 2^-32: 128000 / 48000 ≈ 2.67 at 48 kHz.
    clockConstant = (uint64_t) roundHalfAway (128000.0 / rate * 4294967296.0);

    // 2:1 compressor gain 0.5 / sqrt(level), unity at 0.25, at most 8.
    for (int i = 0; i < kCompanderEntries; ++i)
    {
        const double x = i / 512.0;
        // Level 0.25 (i = 128) gives unity, level 1 gives 0.5, and levels at or below 1/256 hit
        // the cap of 8.
        const double g = x <= 0.001 ? 8.0 : std::min (8.0, std::sqrt (0.25 / x));
        companderTable[i] = round32 (g * 16777216.0);
    }

    clearLine (lineA);
    clearLine (lineB);
    in1 = in2 = 0;
    envelope = 0;
    for (auto& h : hiss)
        h.lowCut = h.stage1 = h.stage2 = h.stage3 = 0;
}

int32_t Chorus::runLine (Line& l, int32_t d, int32_t v, int32_t gain) noexcept
{
    // Clock ticks per sample in Q16: 128 buckets per delay time.
    const uint64_t r = ((clockConstant << 24) / (uint64_t) std::max (d, kShortestClockDelay)) >> 16;
    // d is the delay in Q24 ms, floored at 0.5 ms; a 2 ms delay at 48 kHz gives about 1.33 ticks
    // per sample.
    const uint64_t rate = std::max<uint64_t> (r, 1);
    // Time to the next tick in units of 2^-32 sample; if it lies beyond this sample, the whole
    // sample holds the last output.
    const uint64_t firstTick = ((kOneSample - l.clockPhase) << 16) / rate;

    int64_t acc = 0;
    int64_t weight;
    if (firstTick > 0xffffffffu)
    {
        weight = 0x10000;
        l.clockPhase += (uint32_t) (r * 0x10000);
    }
    else
    {
        const uint64_t period = ((uint64_t) 1 << 48) / rate;
        uint64_t t = firstTick;
        uint64_t delta = firstTick;
        uint64_t lastTick = firstTick;
        // At each tick inside this sample the oldest bucket is read out and refilled with the
        // input interpolated at the tick's time, and the held output is weighted by the time since
        // the previous tick.
        while (t <= 0xffffffffu)
        {
            const int32_t o = l.samples[l.writeIndex];
            const int32_t q = l.gains[l.writeIndex];
            l.samples[l.writeIndex] =
                (int32_t) (l.previousInput + ((((int64_t) v - l.previousInput) * (int64_t) (t >> 16)) >> 16));
            l.gains[l.writeIndex] = gain;
            l.writeIndex = (l.writeIndex + 1) & (kBuckets - 1);
            acc += (int64_t) l.heldOutput * (int64_t) (delta >> 16);
            l.heldOutput = o;
            l.heldGain = q;
            lastTick = t;
            t += period;
            delta = period;
        }
        // The rest of the sample after the last tick; clockPhase carries the clock's progress into
        // the next sample.
        weight = (int64_t) ((kOneSample - lastTick) >> 16);
        l.clockPhase = (uint32_t) (r * (uint64_t) weight);
    }
    l.previousInput = v;

    // The chain's output held between ticks, averaged over the sample, then expanded.
    int32_t y = (int32_t) ((acc + weight * l.heldOutput) >> 16);
    // The weights sum to about 0x10000, so y is the time-weighted mean; in the Juno modes,
    // dividing by the compressor gain stored with the sample, floored at 1/64, restores its level.
    if (! jx)
        y = (int32_t) (((int64_t) y * kOneQ24) / std::max (l.heldGain, kSmallestExpanderGain));

    onePole (l.out1, y, filterCoef);
    onePole (l.out2, l.out1, filterCoef);
    onePole (l.out3, l.out2, filterCoef);
    return l.out3;
}

int32_t Chorus::runHiss (HissChain& h) noexcept
{
    const int32_t w = drawToQ24 (xorshift32 (h.random));
    onePole (h.lowCut, w, hissLowCutCoef);
    // Noise minus its 5 kHz low-pass is high-passed, then three 9 kHz poles band-limit it.
    onePole (h.stage1, w - h.lowCut, hissLowPassCoef);
    onePole (h.stage2, h.stage1, hissLowPassCoef);
    onePole (h.stage3, h.stage2, hissLowPassCoef);
    return h.stage3;
}

void Chorus::process (int32_t* left, int32_t* right, int count, int mode, int32_t depth) noexcept
{
    const bool modeOff = mode <= off;
    const ModeRow& row = modeOff ? kModes[0] : (mode < 6 ? kModes[mode] : kBeyondTable);
    // OFF leaves jx as it was, so depth scaling, compression and wet gain keep following the
    // previous type.
    if (! modeOff)
        jx = mode > juno12;

    // Depth is Q24: depth 0.5 gives k = 1, the table's own sweep, before the Juno modes' factor
    // 1.3.
    double k = 2.0 * (double) depth / 16777216.0;
    if (! jx)
        k *= kJunoDepthScale;
    const double centre = (row.delayA + row.delayB) / 2.0;
    const double half = (row.delayA - row.delayB) / 2.0 * k;
    const double lowest = centre - half > kShortestSweepMs ? centre - half : kShortestSweepMs;
    const int32_t minTarget = round32 (lowest * 16777216.0);
    const int32_t maxTarget = round32 ((centre + half) * 16777216.0);
    const uint32_t increment = (uint32_t) roundHalfAway (row.rate / sampleRate * 4294967296.0);
    const int32_t wetTarget = row.wetOn ? kOneQ24 : 0;

    // With OFF selected and the wet level faded to zero, the signal passes untouched.
    if ((wetTarget == 0 && wet == 0) || count < 1)
        return;

    const int64_t wetGain = jx ? kJxWetGain : kJunoWetGain;

    for (int n = 0; n < count; ++n)
    {
        onePole (minDelay, minTarget, glideCoef);
        onePole (maxDelay, maxTarget, glideCoef);
        onePole (wet, wetTarget, glideCoef);

        phase += increment;
        int64_t u = triangle (phase);
        // Juno shaping u(1.15 − 0.15u²) keeps ±1 at the peaks and rounds them: 0.5 becomes about
        // 0.556.
        if (! jx)
            u = ((kJunoPeak - ((((u * u) >> 24) * kJunoBend) >> 24)) * u) >> 24;

        const int32_t c = (minDelay >> 1) + (maxDelay >> 1);
        const int32_t s = (int32_t) ((u * ((maxDelay >> 1) - (minDelay >> 1))) >> 24);

        onePole (in1, (left[n] >> 1) + (right[n] >> 1), filterCoef);
        onePole (in2, in1, filterCoef);
        const int32_t x = in2;

        const int64_t level = x < 0 ? -(int64_t) x : (int64_t) x;
        // A 4 ms attack, 60 ms release follower picks the compressor gain; envelope >> 15 is the
        // level times 512, capped at 1024.
        const int32_t coef = envelope < level ? attackCoef : releaseCoef;
        envelope = (int32_t) (envelope + (((level - envelope) * coef) >> 30));
        const int32_t gain = jx ? kOneQ24 : companderTable[envelope < 0 ? 0 : std::min (1024, envelope >> 15)];

        const int32_t v = saturate (((int64_t) gain * x) >> 24);
        const int32_t a = runLine (lineA, c + s, v, gain);
        const int32_t b = runLine (lineB, c - s, v, gain);

        int64_t hissLeft = 0, hissRight = 0;
        if (hissOn)
        {
            const int64_t common = runHiss (hiss[0]);
            const int64_t sideLeft = runHiss (hiss[1]);
            const int64_t sideRight = runHiss (hiss[2]);
            // Hiss scales with the wet level, so it fades with it; each side adds 0.55 of its own
            // source to a common one.
            const int64_t amount = ((int64_t) wet * kHissLevel) >> 24;
            hissLeft = (amount * (common + ((sideLeft * kSideHiss) >> 24))) >> 24;
            hissRight = (amount * (common + ((sideRight * kSideHiss) >> 24))) >> 24;
        }

        const int64_t w = (wetGain * wet) >> 24;
        left[n] = (int32_t) (left[n] + ((w * a) >> 24) + hissLeft);
        right[n] = (int32_t) (((w * b) >> 24) + right[n] + hissRight);
    }
}
