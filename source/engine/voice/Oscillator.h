#pragma once
// The voice's phase-accumulator oscillators (DCO-1, DCO-2, sub oscillator). Their steps and slope breaks
// are smoothed by band-limited step and ramp residuals queued ahead of the naive samples, so every
// oscillator's output lags its phase by two samples.

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

#include <cstdint>

struct Oscillator
{
    uint32_t phase = 0;                // 2^32 = one cycle
    int32_t queue[4] = { 0, 0, 0, 0 }; // Q24 corrections; queue[0] is output next
    int32_t wrapFraction = -1;         // Q16 samples past the wrap in the last step, −1 without a wrap
    int32_t lastOutput = 0;            // Q24 value returned by the last step
    int32_t sawCurvature = 0;          // Q24 bend k of the SAW shape
    uint32_t noiseState = 0x1d872b41;  // xorshift32 state of the NOISE waveform
};

namespace wave
{
// The order of the DCO waveform choices.
enum : int
{
    saw = 0,
    pulse = 1,
    square = 2,
    sawPulse = 3,
    tri = 4,
    noise = 5
};
} // namespace wave

// Upper bound of any phase increment: 0.45 cycles per oversampled sample.
constexpr uint32_t kMaxIncrement = 1932735283u;
// Lower bound of any phase increment, in phase units per sample.
constexpr uint32_t kMinIncrement = 16u;

// Phase increment at the oversampled rate of a pitch in Q16 semitones (note 69 = 440 Hz), given the
// increment of 440 Hz with 40 fraction bits; clamped to [kMinIncrement, kMaxIncrement].
inline uint32_t pitchToIncrement (int32_t pitch, int64_t baseIncrement) noexcept;

// Pulse-width threshold in phase units of a Q24 width control: 0 gives a 50 % pulse, 1.0 a 3.5 % pulse.
// The control is clamped to [0, 1.0].
inline uint32_t pulseThreshold (int64_t control) noexcept;

// The uncorrected Q24 value of a waveform at a phase (threshold: pulse-width threshold in phase units).
inline int32_t naiveWave (const Oscillator& osc, uint32_t phase, int waveform, uint32_t threshold) noexcept;

// Adds a residual (4 segments × 1025 entries) of a Q24 amplitude into the correction queue, for a
// discontinuity that lies position/65536 samples before queue slot 2 (position clamped to 0 … 0xffff).
inline void addResidual (Oscillator& osc, const int32_t (*table)[1025], int32_t amplitude, int64_t position) noexcept;

// One free-running step; returns the Q24 output.
inline int32_t oscillatorStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold) noexcept;

// One step hard-synced to a master whose wrap fraction of this same sample is masterWrap (−1: no wrap).
inline int32_t syncedStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold,
                           int32_t masterWrap) noexcept;

// ---- definitions: inlined into the voice render ----

namespace oscdetail
{
constexpr int64_t kCycle = int64_t (1) << 32;
constexpr int64_t kHalfCycle = int64_t (1) << 31;
constexpr int32_t kTwo = 2 << 24;            // Q24 2.0, the height of a full-swing step
constexpr int32_t kSawPulseGain = 10401874;  // Q24 0.62, the mix of SAW+PLS
constexpr int32_t kSawPulseStep = -20803748; // Q24 −1.24, the pulse edge of SAW+PLS

// Time since an event at phase c, in Q16 samples, for a step that ended at phase e with increment n.
inline int64_t sinceEvent (int64_t e, int64_t c, int64_t n, int64_t z) noexcept
{
    return ((e - c) << 16) / n + z;
}

// Slope break of the curved SAW at its wrap: the ramp's curvature makes the slope fall by 4k.
inline int32_t sawBendAmplitude (int32_t k, int64_t n) noexcept
{
    return (int32_t) (((int64_t) k * -4 * (n / 128)) >> 24);
}

// Residuals for the discontinuities of a waveform crossed between the old phase a and the new phase e
// (a 64-bit sum that may pass 2^32), with increment n and extra time offset z (Q16 samples).
inline void addCorrections (Oscillator& osc, int64_t a, int64_t e, int64_t n, int waveform, uint32_t threshold,
                            int64_t z) noexcept
{
    const auto* blep = dspTables.blepTable;
    const auto* blamp = dspTables.blampTable;
    const bool wrapped = e >= kCycle;
    const int64_t atWrap = wrapped ? sinceEvent (e, kCycle, n, z) : 0;
    const int32_t k = osc.sawCurvature;

    switch (waveform)
    {
        case wave::saw:
            if (wrapped)
            {
                addResidual (osc, blep, -kTwo, atWrap);
                if (k != 0)
                    addResidual (osc, blamp, sawBendAmplitude (k, n), atWrap);
            }
            break;

        case wave::pulse:
        case wave::square:
        {
            const int64_t g = waveform == wave::pulse ? (int64_t) threshold : kHalfCycle;
            if (a < g && g <= e)
                addResidual (osc, blep, -kTwo, sinceEvent (e, g, n, z));
            if (wrapped)
            {
                addResidual (osc, blep, kTwo, atWrap);
                if (e >= g + kCycle)
                    addResidual (osc, blep, -kTwo, sinceEvent (e, g + kCycle, n, z));
            }
            break;
        }

        case wave::sawPulse:
        {
            const int64_t t = threshold;
            if (a < t && t <= e)
                addResidual (osc, blep, kSawPulseStep, sinceEvent (e, t, n, z));
            if (e >= t + kCycle)
                addResidual (osc, blep, kSawPulseStep, sinceEvent (e, t + kCycle, n, z));
            if (wrapped && k != 0)
                addResidual (osc, blamp, (int32_t) fx::mulQ24 (sawBendAmplitude (k, n), kSawPulseGain), atWrap);
            break;
        }

        case wave::tri:
        {
            const int32_t bend = (int32_t) (n / 32);
            if (a < kHalfCycle && kHalfCycle <= e)
                addResidual (osc, blamp, bend, sinceEvent (e, kHalfCycle, n, z));
            if (wrapped)
            {
                addResidual (osc, blamp, -bend, atWrap);
                if (e >= 3 * kHalfCycle)
                    addResidual (osc, blamp, bend, sinceEvent (e, 3 * kHalfCycle, n, z));
            }
            break;
        }

        default: // NOISE has no corrections
            break;
    }
}

// Whether the phase run from a to e crosses a discontinuity of the waveform: the wrap, or the pulse
// edge (pulse width threshold for PULSE and SAW+PLS, half a cycle for SQUARE and TRI). addCorrections
// adds nothing when this is false, so the step skips it.
inline bool crossesEvent (int64_t a, int64_t e, int waveform, uint32_t threshold) noexcept
{
    if (e >= kCycle)
        return true;
    if (waveform == wave::saw)
        return false;
    const int64_t g = waveform == wave::pulse || waveform == wave::sawPulse ? (int64_t) threshold : kHalfCycle;
    return a < g && g <= e;
}

// Moves the queue on by one sample, entering the naive value v two samples ahead of the output.
inline int32_t shiftQueue (Oscillator& osc, int32_t v) noexcept
{
    const int32_t out = osc.queue[0];
    osc.queue[0] = osc.queue[1];
    osc.queue[1] = (int32_t) ((int64_t) osc.queue[2] + v);
    osc.queue[2] = osc.queue[3];
    osc.queue[3] = 0;
    osc.lastOutput = out;
    return out;
}

// Two draws of the oscillator's own generator, within ±0.75.
inline int32_t noiseValue (Oscillator& osc) noexcept
{
    uint32_t r1 = fx::xorshift32 (osc.noiseState);
    uint32_t r2 = r1;
    fx::xorshift32 (r2);
    osc.noiseState = r2;
    return (((int32_t) r1) >> 8) + (((int32_t) r2) >> 9);
}
} // namespace oscdetail

inline uint32_t pitchToIncrement (int32_t pitch, int64_t baseIncrement) noexcept
{
    const int32_t b = (int32_t) (((int64_t) pitch - 69 * 65536) / 12);
    const int32_t o = b >> 16;
    const int32_t f = b - o * 65536;
    const int32_t i = f >> 4;
    const uint32_t e0 = dspTables.expTable[i];
    const uint32_t e1 = dspTables.expTable[i + 1];
    const uint32_t m = e0 + (uint32_t) ((((int64_t) e1 - (int64_t) e0) * (f & 15)) >> 4);
    uint64_t x = (uint64_t) m * (uint64_t) (baseIncrement >> 8);
    if (o > 5)
        x <<= 5;
    else if (o < 0)
    {
        if (o < -40)
            return kMinIncrement;
        x >>= -o;
    }
    else
        x <<= o;
    x >>= 30;
    if (x < kMinIncrement)
        return kMinIncrement;
    if (x > kMaxIncrement)
        return kMaxIncrement;
    return (uint32_t) x;
}

inline uint32_t pulseThreshold (int64_t control) noexcept
{
    const int64_t c = control < 0 ? 0 : (control > fx::kOneQ24 ? fx::kOneQ24 : control);
    return (uint32_t) (0x800000 - ((c * 7801405) >> 24)) << 8;
}

inline int32_t naiveWave (const Oscillator& osc, uint32_t phase, int waveform, uint32_t threshold) noexcept
{
    using namespace oscdetail;
    switch (waveform)
    {
        case wave::saw:
        {
            const int64_t r = (int64_t) (phase / 128) - fx::kOneQ24;
            return (int32_t) (r + (((((r * r) >> 24) - 5592405) * osc.sawCurvature) >> 24));
        }
        case wave::pulse: return (phase < threshold ? (1 << 25) : 0) - (int32_t) (threshold / 128);
        case wave::square: return phase < 0x80000000u ? fx::kOneQ24 : -fx::kOneQ24;
        case wave::sawPulse:
        {
            const int64_t sum =
                (int64_t) naiveWave (osc, phase, wave::pulse, threshold) + naiveWave (osc, phase, wave::saw, threshold);
            return (int32_t) fx::mulQ24 (sum, kSawPulseGain);
        }
        case wave::tri:
            return phase < 0x80000000u ? fx::kOneQ24 - (int32_t) (phase / 64)
                                       : (int32_t) (phase / 64) - 3 * fx::kOneQ24;
        default: // NOISE is drawn by the step itself
            return 0;
    }
}

inline void addResidual (Oscillator& osc, const int32_t (*table)[1025], int32_t amplitude, int64_t position) noexcept
{
    const int32_t t = (int32_t) (position < 0 ? 0 : (position > 0xffff ? 0xffff : position));
    const int32_t j = t >> 6;
    const int32_t frac = t & 63;
    for (int l = 0; l < 4; ++l)
    {
        const int32_t v = table[l][j] + ((frac * (table[l][j + 1] - table[l][j])) >> 6);
        osc.queue[l] = (int32_t) (osc.queue[l] + fx::mulQ24 (amplitude, v));
    }
}

inline int32_t oscillatorStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold) noexcept
{
    using namespace oscdetail;
    osc.wrapFraction = -1;
    const int64_t n = increment < kMinIncrement ? kMinIncrement : increment;
    const int64_t e = (int64_t) osc.phase + n;
    int32_t v;
    if (waveform == wave::noise)
    {
        if (e >= kCycle)
            osc.wrapFraction = 0;
        osc.phase = (uint32_t) e;
        v = noiseValue (osc);
    }
    else
    {
        if (crossesEvent (osc.phase, e, waveform, threshold))
            addCorrections (osc, osc.phase, e, n, waveform, threshold, 0);
        if (e >= kCycle)
        {
            const int64_t w = ((e - kCycle) << 16) / n;
            osc.wrapFraction = (int32_t) (w < 0xffff ? w : 0xffff);
        }
        osc.phase = (uint32_t) e;
        v = naiveWave (osc, osc.phase, waveform, threshold);
    }
    return shiftQueue (osc, v);
}

inline int32_t syncedStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold,
                           int32_t masterWrap) noexcept
{
    using namespace oscdetail;
    if (waveform == wave::noise || masterWrap < 0)
        return oscillatorStep (osc, increment, waveform, threshold);

    osc.wrapFraction = -1;
    const int64_t n = increment < kMinIncrement ? kMinIncrement : increment;
    const int64_t s = masterWrap;

    // The master wrapped s/65536 samples before this sample point; the slave resets to phase 0 then.
    const int64_t h = (int64_t) osc.phase + (((0x10000 - s) * n) >> 16);
    if (crossesEvent (osc.phase, h, waveform, threshold))
        addCorrections (osc, osc.phase, h, n, waveform, threshold, s);
    if (h >= kCycle)
        osc.wrapFraction = (int32_t) (s + (((h - kCycle) << 16) / n));

    const int32_t jump = naiveWave (osc, 0, waveform, threshold) - naiveWave (osc, (uint32_t) h, waveform, threshold);
    if (jump != 0)
        addResidual (osc, dspTables.blepTable, jump, s);
    if (waveform == wave::tri && (h & 0x80000000) != 0)
    {
        // the reset cuts a rising slope: the slope turns from rising back to falling
        const int32_t bend = (int32_t) (-2 * (n >> 6));
        if (bend != 0)
            addResidual (osc, dspTables.blampTable, bend, s);
    }

    const int64_t restart = (n * s) >> 16;
    if (crossesEvent (0, restart, waveform, threshold))
        addCorrections (osc, 0, restart, n, waveform, threshold, 0);
    osc.phase = (uint32_t) restart;
    return shiftQueue (osc, naiveWave (osc, osc.phase, waveform, threshold));
}
