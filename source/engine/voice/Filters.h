#pragma once
// The voice's filters, run per oversampled sub-sample: the one-pole high-pass, the low-shelf bass boost
// and the four-stage transistor-ladder low-pass (VCF) with its asymmetric input stage and a resonance
// feedback always taken from the fourth stage.

#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"

#include <cstdint>

// State of the ladder: the four stages, their saturated copies (tanh of each stage, from the previous
// sub-sample) and the stage-4 value of the sub-sample before the last.
struct Ladder
{
    int32_t s[4] = { 0, 0, 0, 0 }; // Q24
    int32_t t[4] = { 0, 0, 0, 0 }; // Q24
    int32_t prevS4 = 0;            // Q24

    void clear() noexcept { *this = Ladder(); }
};

// Settings of the ladder for one chunk.
struct LadderSettings
{
    int32_t driveIn = 0;   // Q24 gain into the input stage
    int32_t resonance = 0; // Q24 feedback gain from stage 4
    bool twelveDb = false; // output tap at stage 2 instead of stage 4
};

// One-pole high-pass: state follows h by the Q30 coefficient; returns h minus the state.
inline int32_t highPass (int32_t& state, int32_t h, int32_t coef) noexcept;

// Low shelf: a one-pole low-pass of h (Q30 coefficient) added back with a Q24 amount.
inline int32_t bassBoost (int32_t& state, int32_t h, int32_t amount, int32_t coef) noexcept;

// One sub-sample of the ladder at the Q30 cutoff coefficient g; returns the output tap.
inline int32_t ladderStep (Ladder& ladder, const LadderSettings& settings, int32_t x, int32_t g) noexcept;

// The ladder's input stage for one sub-sample of x: the drive minus the resonance feedback, which averages the
// last two stage-4 values, through the asymmetric tanh. Returns the input of stage 1.
inline int32_t ladderInput (Ladder& ladder, const LadderSettings& settings, int32_t x) noexcept;

// The input stage of a ladder without resonance (settings.resonance 0): the driven x alone through the
// asymmetric tanh, which is what ladderInput returns then, whatever the stages hold.
inline int32_t ladderInputWithoutFeedback (const LadderSettings& settings, int32_t x) noexcept;

// One of the four stages: its state s moves toward its input by the Q30 coefficient g, less its saturated copy
// t (the tanh of s from the sub-sample before), and t follows s. Stage k's input is stage k − 1's new t.
inline void ladderStage (int32_t& s, int32_t& t, int32_t in, int32_t g) noexcept;

// Q30 coefficient of a cutoff sum c (Q16 semitones above 15 Hz) from the cutoff coefficient table
// (1/16-semitone steps), clamped to the table.
inline int32_t cutoffCoefficient (int64_t c, const int32_t* table, int size) noexcept;

// ---- definitions: inlined into the voice render ----

inline int32_t highPass (int32_t& state, int32_t h, int32_t coef) noexcept
{
    fx::onePole (state, h, coef);
    return (int32_t) ((int64_t) h - state);
}

inline int32_t bassBoost (int32_t& state, int32_t h, int32_t amount, int32_t coef) noexcept
{
    fx::onePole (state, h, coef);
    return (int32_t) ((int64_t) h + fx::mulQ24 (amount, state));
}

inline int32_t ladderInput (Ladder& ladder, const LadderSettings& settings, int32_t x) noexcept
{
    const int32_t s4 = ladder.s[3];
    const int32_t driven = (int32_t) fx::mulQ24 (settings.driveIn, x);
    const int32_t feedback = (int32_t) fx::mulQ24 (settings.resonance, (int64_t) (s4 >> 1) + (ladder.prevS4 >> 1));
    ladder.prevS4 = s4;
    const int32_t u = fx::clamp32 ((int64_t) driven - feedback);
    return tableLookup (dspTables.tanhAsymTable, u);
}

inline int32_t ladderInputWithoutFeedback (const LadderSettings& settings, int32_t x) noexcept
{
    return tableLookup (dspTables.tanhAsymTable, (int32_t) fx::mulQ24 (settings.driveIn, x));
}

inline void ladderStage (int32_t& s, int32_t& t, int32_t in, int32_t g) noexcept
{
    s = (int32_t) (s + fx::mulQ30 ((int64_t) in - t, g));
    t = tableLookup (dspTables.tanhTable, s);
}

inline int32_t ladderStep (Ladder& ladder, const LadderSettings& settings, int32_t x, int32_t g) noexcept
{
    // The input stage, then four stages, each moving toward the tanh of its input.
    const int32_t in = ladderInput (ladder, settings, x);
    ladderStage (ladder.s[0], ladder.t[0], in, g);
    ladderStage (ladder.s[1], ladder.t[1], ladder.t[0], g);
    ladderStage (ladder.s[2], ladder.t[2], ladder.t[1], g);
    ladderStage (ladder.s[3], ladder.t[3], ladder.t[2], g);
    return settings.twelveDb ? ladder.s[1] : ladder.s[3];
}

inline int32_t cutoffCoefficient (int64_t c, const int32_t* table, int size) noexcept
{
    int64_t k;
    if (c > 9830655)
        k = 38400;
    else if (c < 256)
        return table[0];
    else
        k = c >> 8;
    const int64_t j = k >> 4;
    if (j < size - 1)
        return (int32_t) (table[j] + (((k & 15) * ((int64_t) table[j + 1] - table[j])) >> 4));
    return table[size - 1];
}
