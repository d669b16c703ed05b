#include "Oscillator.h"

#include "DspTables.h"
#include "FixedPoint.h"

namespace
{
// The shared tables, built before the first voice renders.
const DspTables& tables = DspTables::get();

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
void addCorrections (Oscillator& osc, int64_t a, int64_t e, int64_t n, int waveform, uint32_t threshold,
                     int64_t z) noexcept
{
    const auto* blep = tables.blepTable;
    const auto* blamp = tables.blampTable;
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
} // namespace

uint32_t pitchToIncrement (int32_t pitch, int64_t baseIncrement) noexcept
{
    const int32_t b = (int32_t) (((int64_t) pitch - 69 * 65536) / 12);
    const int32_t o = b >> 16;
    const int32_t f = b - o * 65536;
    const int32_t i = f >> 4;
    const uint32_t e0 = tables.expTable[i];
    const uint32_t e1 = tables.expTable[i + 1];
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

uint32_t pulseThreshold (int64_t control) noexcept
{
    const int64_t c = control < 0 ? 0 : (control > fx::kOneQ24 ? fx::kOneQ24 : control);
    return (uint32_t) (0x800000 - ((c * 7801405) >> 24)) << 8;
}

int32_t naiveWave (const Oscillator& osc, uint32_t phase, int waveform, uint32_t threshold) noexcept
{
    switch (waveform)
    {
        case wave::saw:
        {
            const int64_t r = (int64_t) (phase / 128) - fx::kOneQ24;
            return (int32_t) (r + (((((r * r) >> 24) - 5592405) * osc.sawCurvature) >> 24));
        }
        case wave::pulse:
            return (phase < threshold ? (1 << 25) : 0) - (int32_t) (threshold / 128);
        case wave::square:
            return phase < 0x80000000u ? fx::kOneQ24 : -fx::kOneQ24;
        case wave::sawPulse:
        {
            const int64_t sum = (int64_t) naiveWave (osc, phase, wave::pulse, threshold)
                                + naiveWave (osc, phase, wave::saw, threshold);
            return (int32_t) fx::mulQ24 (sum, kSawPulseGain);
        }
        case wave::tri:
            return phase < 0x80000000u ? fx::kOneQ24 - (int32_t) (phase / 64)
                                       : (int32_t) (phase / 64) - 3 * fx::kOneQ24;
        default: // NOISE is drawn by the step itself
            return 0;
    }
}

void addResidual (Oscillator& osc, const int32_t (*table)[1025], int32_t amplitude, int64_t position) noexcept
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

int32_t oscillatorStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold) noexcept
{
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

int32_t syncedStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold,
                    int32_t masterWrap) noexcept
{
    if (waveform == wave::noise || masterWrap < 0)
        return oscillatorStep (osc, increment, waveform, threshold);

    osc.wrapFraction = -1;
    const int64_t n = increment < kMinIncrement ? kMinIncrement : increment;
    const int64_t s = masterWrap;

    // The master wrapped s/65536 samples before this sample point; the slave resets to phase 0 then.
    const int64_t h = (int64_t) osc.phase + (((0x10000 - s) * n) >> 16);
    addCorrections (osc, osc.phase, h, n, waveform, threshold, s);
    if (h >= kCycle)
        osc.wrapFraction = (int32_t) (s + (((h - kCycle) << 16) / n));

    const int32_t jump = naiveWave (osc, 0, waveform, threshold) - naiveWave (osc, (uint32_t) h, waveform, threshold);
    if (jump != 0)
        addResidual (osc, tables.blepTable, jump, s);
    if (waveform == wave::tri && (h & 0x80000000) != 0)
    {
        // the reset cuts a rising slope: the slope turns from rising back to falling
        const int32_t bend = (int32_t) (-2 * (n >> 6));
        if (bend != 0)
            addResidual (osc, tables.blampTable, bend, s);
    }

    const int64_t restart = (n * s) >> 16;
    addCorrections (osc, 0, restart, n, waveform, threshold, 0);
    osc.phase = (uint32_t) restart;
    return shiftQueue (osc, naiveWave (osc, osc.phase, waveform, threshold));
}
