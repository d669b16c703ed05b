/*
 * LFO helpers on a 32-bit phase that wraps once per cycle, with Q24 outputs in −1 … +1: increment
 * turns a free rate or a tempo division into the per-sample phase step, value shapes a phase into
 * a wave, and delayed fades a value in. GlobalLfo steps one shared phase into a buffer, and syncTo
 * pulls that phase toward the song position.
 */
#include "Lfo.h"

#include "DspTables.h"

#include <cmath>

namespace lfo
{
float beatsPerCycle (int division) noexcept
{
    // Beats per cycle; a division outside 0 … 10 is clamped to the nearer end.
    static const float beats[11] = { 16.0f, 8.0f, 4.0f, 2.0f, 1.0f, 2.0f / 3.0f,
                                     0.5f, 1.0f / 3.0f, 0.25f, 1.0f / 6.0f, 0.125f };
    if (division < 0)
        division = 0;
    if (division > 10)
        division = 10;
    return beats[division];
}

int32_t value (int wave, uint32_t phase, int32_t held) noexcept
{
    switch (wave)
    {
        case tri:
            // Rises from −1 to +1 over the first half (phase/64 reaches 2^25 at the midpoint) and
            // falls back over the second.
            return phase < 0x80000000u ? (int32_t) (phase / 64) - (1 << 24) : 3 * (1 << 24) - (int32_t) (phase / 64);
        case sine:
        {
            const int32_t* t = DspTables::get().sineTable;
            const uint32_t k = phase >> 22;
            // The top 10 bits pick a table entry, and the table is read up to entry 1024; the next
            // 16 bits interpolate linearly toward the following entry.
            return (int32_t) (t[k] + (((int64_t) ((phase >> 6) & 0xffff) * (t[k + 1] - t[k])) >> 16));
        }
        case square:
            return phase < 0x80000000u ? (1 << 24) : -(1 << 24);
        case sawUp:
            return (int32_t) (phase / 128) - (1 << 24);
        case sawDown:
            return (1 << 24) - (int32_t) (phase / 128);
        case random:
            return held;
        default:
            return 0;
    }
}

int32_t delayed (int32_t value, int32_t n, int32_t delaySamples) noexcept
{
    if (delaySamples < 1)
        return value;
    const int32_t h = delaySamples >> 1;
    if (n <= h)
        return 0;
    int64_t ramp = 1 << 24;
    if (h != 0)
    {
        // Silent for the first half of the delay, then a linear ramp over the second half: with
        // 100 samples, n = 75 gives a ramp of 0.5.
        ramp = (((int64_t) n - h) << 24) / h;
        if (ramp > (1 << 24))
            ramp = 1 << 24;
    }
    return (int32_t) (((int64_t) value * ramp) >> 24);
}

uint32_t increment (bool sync, float rate, int division, double tempo, double sampleRate) noexcept
{
    double f;
    if (sync)
        f = tempo / 60.0 / (double) beatsPerCycle (division);
    else
        f = (double) (powf (600.0f, rate) * 0.05f);
    // Cycles per second over the sample rate, scaled by 2^32; for example, 120 BPM at one beat per
    // cycle is 2 Hz, and a free rate of 0 … 1 spans 0.05 … 30 Hz.
    return (uint32_t) fx::roundHalfAway (f / sampleRate * 4294967296.0);
}
} // namespace lfo

void GlobalLfo::syncTo (double songPosition, float beats) noexcept
{
    const double x = std::fmod (songPosition / (double) beats, 1.0);
    // The wrapped difference is read as signed, so the phase takes the short way round; each call
    // closes a twentieth of it.
    const int32_t err = (int32_t) (uint32_t) ((int64_t) (x * 4294967296.0) - (int64_t) phase);
    phase += (uint32_t) (err / 20);
}

void GlobalLfo::fill (int wave, uint32_t increment, int count) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        lfo::advance (phase, held, random, increment);
        buffer[n] = lfo::value (wave, phase, held);
    }
}
