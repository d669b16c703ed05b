#pragma once
// Whether the vector forms apply to a chunk: for each voice stage, the one test of the range within which
// its vector form computes the plain form's integers exactly. The caller asks it before it runs a vector
// form (VectorForms.h) and runs the plain form otherwise; the output is the same either way.

#include "voice/BlockParams.h"
#include "voice/Mixer.h"
#include "voice/Oscillator.h"
#include "voice/Voice.h"
#include "voice/VoiceRender.h"

#include <cstdint>

namespace vectorscope
{
// The largest pitch increment, shifted down by 8, that the control step's lanes hold in 32 bits.
constexpr int64_t kLow32 = 0xffffffffll;
// Sub-sample values the output pass accepts at the start of a chunk: the differences it forms then fit 32
// bits.
constexpr int32_t kOutputLimit = 1 << 29;

// The control step: the block parameters lie within what the lanes compute exactly.
inline bool control (const BlockParams& bp) noexcept
{
    return bp.baseIncrement >= 0 && (bp.baseIncrement >> 8) <= kLow32 && bp.cutoffCoefSize >= 2;
}

// The oscillators: X-MOD OFF and no NOISE waveform among the oscillators that run (a NOISE oscillator has an
// event in every step).
inline bool oscillators (const BlockParams& bp) noexcept
{
    return bp.xmodMode == xmod::off && bp.wave1 >= wave::saw && bp.wave1 < wave::noise
        && (! mixdetail::dco2Audible (bp) || (bp.wave2 >= wave::saw && bp.wave2 < wave::noise));
}

// The filters and amplifier of n voices: the chunk's mixer sums and the voices' starting filter states
// lie within ±kOutputLimit.
inline bool output (Voice* const* voices, int n, const GroupScratch& g, int subSamples) noexcept
{
    auto inside = [] (int32_t v) { return v > -kOutputLimit && v < kOutputLimit; };
    for (int j = 0; j < n; ++j)
        if (! inside (voices[j]->hpfState) || ! inside (voices[j]->boostState))
            return false;
    // The rows' lanes beside the last voice are not the chunk's (the pass sets them to silence).
    int32_t low = 0, high = 0;
    const int32_t* mix = g.mix (0);
    if (n == g.lanes)
        for (int i = 0; i < subSamples * n; ++i)
        {
            low = mix[i] < low ? mix[i] : low;
            high = mix[i] > high ? mix[i] : high;
        }
    else
        for (int i = 0; i < subSamples; ++i)
            for (int j = 0; j < n; ++j)
            {
                const int32_t v = mix[i * g.lanes + j];
                low = v < low ? v : low;
                high = v > high ? v : high;
            }
    return inside (low) && inside (high);
}
} // namespace vectorscope
