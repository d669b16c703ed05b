#pragma once
// The voice's filters, run per oversampled sub-sample: the one-pole high-pass, the low-shelf bass boost
// and the four-stage transistor-ladder low-pass (VCF) with its asymmetric input stage and a resonance
// feedback always taken from the fourth stage.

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
    int32_t driveIn = 0;       // Q24 gain into the input stage
    int32_t resonance = 0;     // Q24 feedback gain from stage 4
    bool twelveDb = false;     // output tap at stage 2 instead of stage 4
};

// One-pole high-pass: state follows h by the Q30 coefficient; returns h minus the state.
int32_t highPass (int32_t& state, int32_t h, int32_t coef) noexcept;

// Low shelf: a one-pole low-pass of h (Q30 coefficient) added back with a Q24 amount.
int32_t bassBoost (int32_t& state, int32_t h, int32_t amount, int32_t coef) noexcept;

// One sub-sample of the ladder at the Q30 cutoff coefficient g; returns the output tap.
int32_t ladderStep (Ladder& ladder, const LadderSettings& settings, int32_t x, int32_t g) noexcept;

// Q30 coefficient of a cutoff sum c (Q16 semitones above 15 Hz) from the cutoff coefficient table
// (1/16-semitone steps), clamped to the table.
int32_t cutoffCoefficient (int64_t c, const int32_t* table, int size) noexcept;
