#pragma once
// Whether the vector forms apply to a chunk: for each voice stage, the one test of the range within which
// its vector form computes the plain form's integers exactly. The caller asks it before it runs a vector
// form (VectorForms.h) and runs the plain form otherwise; the output is the same either way.

#include "voice/BlockParams.h"
#include "voice/Drift.h"
#include "voice/Envelope.h"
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

// One-pole coefficients and the values the control step's one-poles and gain products start from: within
// these the differences and products the lanes form fit their 32-bit halves, and stay so through a chunk (a
// one-pole with a coefficient of at most 1.0 moves only between its state and its target).
constexpr int32_t kControlLimit = 1 << 30;
constexpr int32_t kGainLimit = 1 << 26;
constexpr int32_t kLevelLimit = 1 << 24;

// The control step of m voices: the block parameters and the voices' states lie within what the lanes
// compute exactly.
inline bool control (Voice* const* voices, int m, const BlockParams& bp) noexcept
{
    auto coefficient = [] (int32_t c) { return c >= 0 && c <= kControlLimit; };
    auto within = [] (int32_t v, int32_t limit) { return v >= -limit && v <= limit; };
    auto envelope = [&] (const Envelope& e)
    {
        return e.level >= 0 && e.level <= kControlLimit && e.sustain >= 0 && e.sustain <= kControlLimit
            && coefficient (e.attackCoef) && coefficient (e.decayCoef) && coefficient (e.releaseCoef);
    };
    if (! (bp.baseIncrement >= 0 && (bp.baseIncrement >> 8) <= kLow32 && bp.cutoffCoefSize >= 2
           && coefficient (bp.glideCoef) && coefficient (driftSlowCoefficient (bp))
           && coefficient (driftJitterCoefficient (bp)) && within (bp.vcaLevel, kLevelLimit)))
        return false;
    for (int j = 0; j < m; ++j)
    {
        const Voice& v = *voices[j];
        bool inside = envelope (v.env1) && envelope (v.env2) && envelope (v.gateEnv) && within (v.pitch, kControlLimit)
            && within (v.targetPitch, kControlLimit) && within (v.jitter, kControlLimit)
            && within (v.velocityGain, kGainLimit) && within (v.unisonGain, kGainLimit)
            && within (v.levelTrim, kGainLimit);
        for (int i = 0; i < 3; ++i)
            inside = inside && within (v.driftSlow[i], kControlLimit) && within (v.driftTarget[i], kControlLimit);
        if (! inside)
            return false;
    }
    return true;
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
