#include "effects/Chorus.h"

#include "dsp/BucketClock.h"
#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"
#include "dsp/RateTables.h"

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
constexpr int32_t kSmallestExpanderGain = 0x40000; // 1/64

inline int32_t saturate (int64_t x) noexcept
{
    return tableLookup (dspTables.tanhTable, clamp32 (x));
}

// Symmetric triangle, −1 at phase 0 and +1 at half a cycle.
inline int32_t triangle (uint32_t phase) noexcept
{
    return phase < 0x80000000u ? (int32_t) (phase / 64) - kOneQ24 : 3 * kOneQ24 - (int32_t) (phase / 64);
}

// The swept delay of line A at an LFO phase: the centre plus the sweep (line B: minus).
struct Sweep
{
    int32_t centre;
    int32_t sweep;
};

inline Sweep sweepAt (uint32_t phase, bool jx, int32_t minDelay, int32_t maxDelay) noexcept
{
    int64_t u = triangle (phase);
    if (! jx)
        u = ((kJunoPeak - ((((u * u) >> 24) * kJunoBend) >> 24)) * u) >> 24;
    return { (minDelay >> 1) + (maxDelay >> 1), (int32_t) ((u * ((maxDelay >> 1) - (minDelay >> 1))) >> 24) };
}

// The step a one-pole toward x would take from s; 0 when it rests there.
inline int64_t onePoleStep (int32_t s, int32_t x, int32_t c) noexcept
{
    return (((int64_t) x - (int64_t) s) * (int64_t) c) >> 30;
}
} // namespace

Chorus::Chorus() noexcept
{
    designExpander();
    clearLine (lineA);
    clearLine (lineB);
}

void Chorus::clearLine (Line& l) noexcept
{
    for (int i = 0; i < kBuckets; ++i)
    {
        l.samples[i] = 0;
        l.gains[i] = kUnityGain;
    }
    l.state = { 0, 0, 0, 0, kUnityGain, 0, 0, 0 };
}

void Chorus::prepare (double rate)
{
    sampleRate = rate;

    filterCoef = onePoleCoefficient (18000.0, rate);
    attackCoef = timeConstantCoefficient (0.004, rate);
    releaseCoef = timeConstantCoefficient (0.060, rate);
    glideCoef = timeConstantCoefficient (0.030, rate);
    hissLowCutCoef = onePoleCoefficient (5000.0, rate);
    hissLowPassCoef = onePoleCoefficient (9000.0, rate < 19000.0 ? 19000.0 : rate);
    clockConstant = (uint64_t) roundHalfAway (128000.0 / rate * 4294967296.0);
    clockNumerator = (clockConstant << 24) >> 16;
    targets.row = -1;
    resting = false;

    // 2:1 compressor gain 0.5 / sqrt(level), unity at 0.25, at most 8.
    for (int i = 0; i < kCompanderEntries; ++i)
    {
        const double x = i / 512.0;
        const double g = x <= 0.001 ? 8.0 : std::min (8.0, std::sqrt (0.25 / x));
        companderTable[i] = round32 (g * 16777216.0);
    }
    designExpander();

    clearLine (lineA);
    clearLine (lineB);
    in1 = in2 = 0;
    envelope = 0;
    for (auto& h : hiss)
        h.lowCut = h.stage1 = h.stage2 = h.stage3 = 0;
}

inline int32_t Chorus::runLine (Line& line, LineState& l, uint64_t clockNumerator, int32_t d, int32_t v, int gain,
                                const fx::Reciprocal* expander, int32_t filterCoef) noexcept
{
    int32_t* samples = line.samples;
    uint16_t* gains = line.gains;
    int64_t acc = 0;
    const int64_t weight = bucketClock::run (
        l.clockPhase, clockNumerator, d,
        [&] (uint64_t t, uint64_t delta)
        {
            const int i = l.writeIndex;
            const int32_t o = samples[i];
            const int q = gains[i];
            samples[i] = (int32_t) (l.previousInput + ((((int64_t) v - l.previousInput) * (int64_t) (t >> 16)) >> 16));
            gains[i] = (uint16_t) gain;
            l.writeIndex = (i + 1) & (kBuckets - 1);
            acc += (int64_t) l.heldOutput * (int64_t) (delta >> 16);
            l.heldOutput = o;
            l.heldGain = q;
        });
    l.previousInput = v;

    // The chain's output held between ticks, averaged over the sample, then expanded.
    int32_t y = (int32_t) ((acc + weight * l.heldOutput) >> 16);
    if (expander != nullptr)
    {
        // y × 2^24 / max (gain, 1/64): |y| × 2^24 stays below 2^56.
        y = (int32_t) expander[l.heldGain].divideTowardZero ((int64_t) y * kOneQ24);
    }

    onePole (l.out1, y, filterCoef);
    onePole (l.out2, l.out1, filterCoef);
    onePole (l.out3, l.out2, filterCoef);
    return l.out3;
}

void Chorus::designExpander() noexcept
{
    for (int i = 0; i < kCompanderEntries; ++i)
        expanderDivisor[i] = fx::Reciprocal::of ((uint64_t) std::max (companderTable[i], kSmallestExpanderGain));
    expanderDivisor[kUnityGain] = fx::Reciprocal::of ((uint64_t) kOneQ24);
}

int32_t Chorus::runHiss (HissChain& h) noexcept
{
    const int32_t w = drawToQ24 (xorshift32 (h.random));
    onePole (h.lowCut, w, hissLowCutCoef);
    onePole (h.stage1, w - h.lowCut, hissLowPassCoef);
    onePole (h.stage2, h.stage1, hissLowPassCoef);
    onePole (h.stage3, h.stage2, hissLowPassCoef);
    return h.stage3;
}

const Chorus::Targets& Chorus::targetsFor (int row, int32_t depth) noexcept
{
    if (row == targets.row && jx == targets.jx && depth == targets.depth)
        return targets;

    const ModeRow& m = row < 6 ? kModes[row] : kBeyondTable;
    double k = 2.0 * (double) depth / 16777216.0;
    if (! jx)
        k *= kJunoDepthScale;
    const double centre = (m.delayA + m.delayB) / 2.0;
    const double half = (m.delayA - m.delayB) / 2.0 * k;
    const double lowest = centre - half > kShortestSweepMs ? centre - half : kShortestSweepMs;
    targets.row = row;
    targets.jx = jx;
    targets.depth = depth;
    targets.minDelay = round32 (lowest * 16777216.0);
    targets.maxDelay = round32 ((centre + half) * 16777216.0);
    targets.increment = (uint32_t) roundHalfAway (m.rate / sampleRate * 4294967296.0);
    targets.wet = m.wetOn ? kOneQ24 : 0;
    return targets;
}

void Chorus::process (int32_t* left, int32_t* right, int count, const Settings& s) noexcept
{
    hissOn = s.hiss;
    const int mode = s.mode;
    const int32_t depth = s.depth;
    const bool modeOff = mode <= off;
    if (! modeOff)
        jx = mode > juno12;
    const Targets& t = targetsFor (modeOff ? 0 : (mode < 6 ? mode : 6), depth);

    if ((t.wet == 0 && wet == 0) || count < 1)
        return;

    // Once at rest, the idle way changes nothing its conditions look at: they hold again while the mode row,
    // the type and the depth stay, the hiss stays off and the input is silent.
    if (takesIdleWay (
            [&]
            {
                return resting && ! hissOn && t.row == restTargets.row && t.jx == restTargets.jx
                    && t.depth == restTargets.depth && isSilent (left, right, count);
            }))
    {
        processIdle (left, right, count, t, restGain);
        return;
    }
    int gainIndex = 0;
    if (takesIdleWay ([&] { return isIdle (left, right, count, t, gainIndex); }))
    {
        resting = true;
        restTargets = t;
        restGain = gainIndex;
        processIdle (left, right, count, t, gainIndex);
        return;
    }
    resting = false;
    processFull (left, right, count, t);
}

void Chorus::processFull (int32_t* left, int32_t* right, int count, const Targets& t) noexcept
{
    const int64_t wetGain = jx ? kJxWetGain : kJunoWetGain;
    const fx::Reciprocal* expander = jx ? nullptr : expanderDivisor;
    const int32_t fc = filterCoef;
    const int32_t gc = glideCoef;
    const uint64_t numerator = clockNumerator;

    // The state in locals: the outputs may be any int32_t as far as the compiler knows.
    uint32_t ph = phase;
    int32_t lo = minDelay, hi = maxDelay, level = wet;
    int32_t i1 = in1, i2 = in2, env = envelope;
    LineState a = lineA.state, b = lineB.state;

    // Glides that rest on their targets at the start rest through the chunk.
    const bool gliding = onePoleStep (lo, t.minDelay, gc) != 0 || onePoleStep (hi, t.maxDelay, gc) != 0
        || onePoleStep (level, t.wet, gc) != 0;

    for (int n = 0; n < count; ++n)
    {
        if (gliding)
        {
            onePole (lo, t.minDelay, gc);
            onePole (hi, t.maxDelay, gc);
            onePole (level, t.wet, gc);
        }

        ph += t.increment;
        const Sweep sw = sweepAt (ph, jx, lo, hi);

        onePole (i1, (left[n] >> 1) + (right[n] >> 1), fc);
        onePole (i2, i1, fc);
        const int32_t x = i2;

        const int64_t magnitude = x < 0 ? -(int64_t) x : (int64_t) x;
        const int32_t coef = env < magnitude ? attackCoef : releaseCoef;
        env = (int32_t) (env + (((magnitude - env) * coef) >> 30));
        const int gainIndex = jx ? kUnityGain : (env < 0 ? 0 : std::min (1024, env >> 15));
        const int32_t gain = jx ? kOneQ24 : companderTable[gainIndex];

        const int32_t v = saturate (((int64_t) gain * x) >> 24);
        const int32_t ya = runLine (lineA, a, numerator, sw.centre + sw.sweep, v, gainIndex, expander, fc);
        const int32_t yb = runLine (lineB, b, numerator, sw.centre - sw.sweep, v, gainIndex, expander, fc);

        int64_t hissLeft = 0, hissRight = 0;
        if (hissOn)
        {
            const int64_t common = runHiss (hiss[0]);
            const int64_t sideLeft = runHiss (hiss[1]);
            const int64_t sideRight = runHiss (hiss[2]);
            const int64_t amount = ((int64_t) level * kHissLevel) >> 24;
            hissLeft = (amount * (common + ((sideLeft * kSideHiss) >> 24))) >> 24;
            hissRight = (amount * (common + ((sideRight * kSideHiss) >> 24))) >> 24;
        }

        const int64_t w = (wetGain * level) >> 24;
        left[n] = (int32_t) (left[n] + ((w * ya) >> 24) + hissLeft);
        right[n] = (int32_t) (((w * yb) >> 24) + right[n] + hissRight);
    }

    phase = ph;
    minDelay = lo;
    maxDelay = hi;
    wet = level;
    in1 = i1;
    in2 = i2;
    envelope = env;
    lineA.state = a;
    lineB.state = b;
}

bool Chorus::isSilent (const int32_t* left, const int32_t* right, int count) noexcept
{
    int32_t any = 0;
    for (int n = 0; n < count; ++n)
        any |= left[n] | right[n];
    return any == 0;
}

bool Chorus::isIdle (const int32_t* left, const int32_t* right, int count, const Targets& t,
                     int& gainIndex) const noexcept
{
    // No hiss, the glides at their targets, the input filters at rest on silence.
    if (hissOn || onePoleStep (minDelay, t.minDelay, glideCoef) != 0
        || onePoleStep (maxDelay, t.maxDelay, glideCoef) != 0 || onePoleStep (wet, t.wet, glideCoef) != 0
        || onePoleStep (in1, 0, filterCoef) != 0 || onePoleStep (in2, in1, filterCoef) != 0)
        return false;

    // The envelope at rest on the filters' output, and the compressed input v it gives.
    const int64_t magnitude = in2 < 0 ? -(int64_t) in2 : (int64_t) in2;
    const int32_t coef = envelope < magnitude ? attackCoef : releaseCoef;
    if ((((magnitude - envelope) * coef) >> 30) != 0)
        return false;
    gainIndex = jx ? kUnityGain : (envelope < 0 ? 0 : std::min (1024, envelope >> 15));
    const int32_t gain = jx ? kOneQ24 : companderTable[gainIndex];
    const int32_t v = saturate (((int64_t) gain * in2) >> 24);

    // Each tick then writes v into a bucket that holds v. A chain that holds v throughout averages over a
    // sample to (v × total) >> 16, where total, the sample's 2^16 split at its n ticks and each part
    // truncated, lies in [2^16 − n, 2^16]; with at most 513 ticks a sample (the period, floor(2^48 / rate),
    // is at least 2^23), that is v itself for −127 ≤ v ≤ 0. (Input filters resting on silence rest at or
    // below zero.) The expander then divides v by the held gain: the same in every sample when each bucket
    // holds the gain the ticks write, and of no matter for v = 0.
    if (v > 0 || v < -127)
        return false;
    const bool sameGains = v != 0 && ! jx;
    int32_t y = v;
    if (sameGains)
        y = (int32_t) expanderDivisor[gainIndex].divideTowardZero ((int64_t) v * kOneQ24);

    // Each line holds v, and its output filters rest on what it then gives.
    for (const Line* l : { &lineA, &lineB })
    {
        const LineState& s = l->state;
        if (s.previousInput != v || s.heldOutput != v || (sameGains && s.heldGain != gainIndex)
            || onePoleStep (s.out1, y, filterCoef) != 0 || onePoleStep (s.out2, s.out1, filterCoef) != 0
            || onePoleStep (s.out3, s.out2, filterCoef) != 0)
            return false;
    }

    if (! isSilent (left, right, count))
        return false;
    int32_t any = 0;
    for (int i = 0; i < kBuckets; ++i)
        any |= (lineA.samples[i] ^ v) | (lineB.samples[i] ^ v);
    if (sameGains)
        for (int i = 0; i < kBuckets; ++i)
            any |= (lineA.gains[i] ^ gainIndex) | (lineB.gains[i] ^ gainIndex);
    return any == 0;
}

void Chorus::processIdle (int32_t* left, int32_t* right, int count, const Targets& t, int gainIndex) noexcept
{
    // As processFull with its input, envelope, buckets and filters at rest: the buckets are written with the
    // value they hold and with the compressor gain, the outputs are the resting filters' through the wet
    // level, and only the LFO and the clocks move.
    const int64_t w = ((int64_t) (jx ? kJxWetGain : kJunoWetGain) * wet) >> 24;
    const int32_t outLeft = (int32_t) ((w * lineA.state.out3) >> 24);
    const int32_t outRight = (int32_t) ((w * lineB.state.out3) >> 24);
    const uint64_t numerator = clockNumerator;
    const uint16_t gain = (uint16_t) gainIndex;

    uint32_t ph = phase;
    LineState a = lineA.state, b = lineB.state;
    auto clock = [numerator, gain] (Line& line, LineState& s, int32_t d)
    {
        bucketClock::run (s.clockPhase, numerator, d,
                          [&] (uint64_t, uint64_t)
                          {
                              s.heldGain = line.gains[s.writeIndex];
                              line.gains[s.writeIndex] = gain;
                              s.writeIndex = (s.writeIndex + 1) & (kBuckets - 1);
                          });
    };
    for (int n = 0; n < count; ++n)
    {
        ph += t.increment;
        const Sweep sw = sweepAt (ph, jx, minDelay, maxDelay);
        clock (lineA, a, sw.centre + sw.sweep);
        clock (lineB, b, sw.centre - sw.sweep);
        left[n] = outLeft;
        right[n] = outRight;
    }
    phase = ph;
    lineA.state = a;
    lineB.state = b;
}
