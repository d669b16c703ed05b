/*
 * Turns the rate settings into a per-sample phase increment and runs the LFO shared in GLOBAL
 * mode. syncTo nudges its phase toward the host song position, and fill advances it once per
 * sample, storing each value in the buffer.
 */
#include "dsp/Lfo.h"

#include "ParamCurves.h"
#include "dsp/DspTables.h"

#include <cmath>

namespace lfo
{
float beatsPerCycle (int division) noexcept
{
    static const float beats[11] = { 16.0f, 8.0f,        4.0f,  2.0f,        1.0f,  2.0f / 3.0f,
                                     0.5f,  1.0f / 3.0f, 0.25f, 1.0f / 6.0f, 0.125f };
    if (division < 0)
        division = 0;
    if (division > 10)
        division = 10;
    return beats[division];
}

uint32_t increment (bool sync, float rate, int division, double tempo, double sampleRate) noexcept
{
    double f;
    if (sync)
        f = tempo / 60.0 / (double) beatsPerCycle (division);
    else
        f = (double) curve::lfoHzF (rate);
    // Cycles per sample × 2^32. For example, 1 Hz at 48000 Hz gives 89478.49, rounded to 89478.
    return (uint32_t) fx::roundHalfAway (f / sampleRate * 4294967296.0);
}
} // namespace lfo

void GlobalLfo::syncTo (double songPosition, float beats) noexcept
{
    const double x = std::fmod (songPosition / (double) beats, 1.0);
    // The difference wraps modulo 2^32 and is read as signed, so err is the shorter way round the
    // cycle. Dividing by 20 closes 5 %.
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
