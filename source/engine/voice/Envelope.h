#pragma once
// The exponential (RC-style) ADSR envelope of a voice, stepped once per host-rate sample.
// Three per voice: ENV-1, ENV-2 and the fixed fast gate envelope of the amplifier's GATE mode.

#include "dsp/FixedPoint.h"

#include <cstdint>

struct BlockParams;

struct Envelope
{
    enum Stage : int32_t
    {
        idle = 0,
        attack = 1,
        decaySustain = 2,
        releasing = 3
    };

    int32_t stage = idle;
    int32_t level = 0;      // Q30, 0 … 1.0
    int32_t attackCoef = 0; // Q30 one-pole coefficients
    int32_t decayCoef = 0;
    int32_t releaseCoef = 0;
    int32_t sustain = 0; // Q30

    static constexpr int32_t kAttackTarget = 1395864371; // 1.3 in Q30: the RC attack overshoots toward it
    static constexpr int32_t kReleaseFloor = 4096;       // 2^−18: below this a release ends

    // One control step; returns the output level >> 6 (Q24, 0 … 1.0).
    int32_t step() noexcept;
    // Attack from the present level.
    void retrigger() noexcept { stage = attack; }
    // Release unless idle.
    void release() noexcept
    {
        if (stage != idle)
            stage = releasing;
    }
    // Idle at level 0.
    void silence() noexcept
    {
        stage = idle;
        level = 0;
    }
    int32_t output() const noexcept { return level >> 6; }
};

// Offset of the envelope times in steps of the time-coefficient table for a key-follow amount and a
// pitch (Q16 semitones): every time halves for each 24 semitones above note 60 at full key follow.
int32_t envelopeKeyShift (float keyFollow, int32_t pitch) noexcept;

// Index into the time-coefficient table of an attack (parameter 0 … 1), before key shift and tolerance.
int32_t attackTimeIndex (float attack) noexcept;
// Index of a decay or release time (parameter 0 … 1), before key shift and tolerance.
int32_t decayTimeIndex (float time) noexcept;

// Coefficient of the table at an index, clamped to the table.
inline int32_t envCoefAt (const int32_t* table, int size, int64_t index) noexcept;

// The time-table indices (before key shift and tolerance) and the Q30 sustain level of one user
// envelope's attack, decay, sustain and release parameters: the same for every voice of a chunk.
struct EnvelopeTimes
{
    int32_t attack = 0;
    int32_t decay = 0;
    int32_t release = 0;
    int32_t sustain = 0;
};
EnvelopeTimes envelopeTimes (float a, float d, float s, float r) noexcept;

// Sets the coefficients of one user envelope from its times, key follow, the key shift pitch and the
// tolerance offset (steps).
void setEnvelopeCoefficients (Envelope& env, const int32_t* table, int size, const EnvelopeTimes& times, float key,
                              int32_t pitch, int32_t toleranceSteps) noexcept;

// The same from the five parameters.
void setEnvelopeCoefficients (Envelope& env, const int32_t* table, int size, float a, float d, float s, float r,
                              float key, int32_t pitch, int32_t toleranceSteps) noexcept;

// The gate envelope's fixed coefficients: 1.5 ms attack and decay, 4 ms release, full sustain.
void setGateEnvelopeCoefficients (Envelope& env, const int32_t* table, int size) noexcept;

// ---- definitions: inlined into the voice render ----

inline int32_t envCoefAt (const int32_t* table, int size, int64_t index) noexcept
{
    if (size <= 0)
        return 0;
    if (index < 0)
        index = 0;
    if (index > size - 1)
        index = size - 1;
    return table[index];
}

inline int32_t Envelope::step() noexcept
{
    switch (stage)
    {
        case attack:
            fx::onePole (level, kAttackTarget, attackCoef);
            if (level > 0x3fffffff)
            {
                stage = decaySustain;
                level = fx::kOneQ30;
            }
            break;
        case decaySustain: fx::onePole (level, sustain, decayCoef); break;
        case releasing:
            fx::onePole (level, 0, releaseCoef);
            if (level < kReleaseFloor)
            {
                stage = idle;
                level = 0;
            }
            break;
        default: break;
    }
    return level >> 6;
}
