#pragma once
// The LFO: six waves from a 32-bit phase, the global LFO filled once per chunk, the per-voice LFO of
// the KEY SYNC and VOICE modes, and the delay that fades the LFO in after each trigger.

#include <cstdint>

namespace lfo
{
enum Wave : int
{
    tri = 0,
    sine = 1,
    square = 2,
    sawUp = 3,
    sawDown = 4,
    random = 5
};
enum Mode : int
{
    global = 0,
    keySync = 1,
    voice = 2
};

// Quarter notes per LFO cycle of a sync division index (clamped to 0 … 10).
float beatsPerCycle (int division) noexcept;

// Q24 value of a wave at a phase; RANDOM returns the held value.
inline int32_t value (int wave, uint32_t phase, int32_t held) noexcept;

// Advances a phase by one step; on a wrap draws a new held value from the random state.
inline void advance (uint32_t& phase, int32_t& held, uint32_t& randomState, uint32_t increment) noexcept;

// The LFO value after the delay of delaySamples, n samples after the trigger.
inline int32_t delayed (int32_t value, int32_t n, int32_t delaySamples) noexcept;

// Phase increment per host-rate sample for the rate parameter (free) or the tempo and division (sync).
uint32_t increment (bool sync, float rate, int division, double tempo, double sampleRate) noexcept;
} // namespace lfo

// The one LFO all voices share in GLOBAL mode.
struct GlobalLfo
{
    static constexpr int kMaxChunk = 32;

    uint32_t phase = 0;
    int32_t held = 0;             // Q24 sample-and-hold value
    uint32_t random = 0x1d872b41; // xorshift32 state (also the arpeggiator's random draws)
    int32_t buffer[kMaxChunk] {}; // this chunk's values

    // Host sync: closes 5 % of the distance to the bar-aligned phase of the song position.
    void syncTo (double songPosition, float beats) noexcept;
    // Fills count values of the buffer.
    void fill (int wave, uint32_t increment, int count) noexcept;
};

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

inline void lfo::advance (uint32_t& phase, int32_t& held, uint32_t& randomState, uint32_t increment) noexcept
{
    phase += increment;
    if (phase < increment)
        held = fx::drawToQ24 (fx::xorshift32 (randomState));
}

inline int32_t lfo::value (int wave, uint32_t phase, int32_t held) noexcept
{
    switch (wave)
    {
        case lfo::tri:
            return phase < 0x80000000u ? (int32_t) (phase / 64) - (1 << 24) : 3 * (1 << 24) - (int32_t) (phase / 64);
        case lfo::sine:
        {
            const int32_t* t = dspTables.sineTable;
            const uint32_t k = phase >> 22;
            return (int32_t) (t[k] + (((int64_t) ((phase >> 6) & 0xffff) * (t[k + 1] - t[k])) >> 16));
        }
        case lfo::square: return phase < 0x80000000u ? (1 << 24) : -(1 << 24);
        case lfo::sawUp: return (int32_t) (phase / 128) - (1 << 24);
        case lfo::sawDown: return (1 << 24) - (int32_t) (phase / 128);
        case lfo::random: return held;
        default: return 0;
    }
}

inline int32_t lfo::delayed (int32_t value, int32_t n, int32_t delaySamples) noexcept
{
    if (delaySamples < 1)
        return value;
    const int32_t h = delaySamples >> 1;
    if (n <= h)
        return 0;
    int64_t ramp = 1 << 24;
    if (h != 0)
    {
        ramp = (((int64_t) n - h) << 24) / h;
        if (ramp > (1 << 24))
            ramp = 1 << 24;
    }
    return (int32_t) (((int64_t) value * ramp) >> 24);
}
