/*
 * Turns user envelope parameters into one-pole coefficients: times become log2 indices at 256
 * steps per doubling, are shifted by key follow and tolerance, and are then looked up in the
 * clamped coefficient table.
 */
#include "voice/Envelope.h"

#include "ParamCurves.h"
#include "dsp/FixedPoint.h"

#include <cmath>

namespace
{
constexpr int32_t kGateAttackIndex = 1695;  // 1.5 ms
constexpr int32_t kGateReleaseIndex = 2057; // 4.0 ms
} // namespace

int32_t envelopeKeyShift (float keyFollow, int32_t pitch) noexcept
{
    const int64_t amount = (int32_t) ((double) keyFollow * 256.0);
    // Full key follow gives an amount of 256, and pitch is Q16 semitones, so note 84 at full
    // follow is 24 semitones above 60 (1572864) and gives a shift of 256, one halving of every
    // time.
    return (int32_t) ((amount * ((int64_t) pitch - 60 * 65536)) / 1572864);
}

int32_t attackTimeIndex (float attack) noexcept
{
    const float t = curve::attackSecondsF (attack);
    // Each doubling of the time adds 256 to the index; 1.466 s is index 0.
    return fx::round32 (std::log2 ((double) t / 1.466) * 256.0);
}

int32_t decayTimeIndex (float time) noexcept
{
    const double t = curve::envSeconds ((double) time);
    // For decay and release, 3.5 s is index 0.
    return fx::round32 (std::log2 (t / 3.5) * 256.0);
}

EnvelopeTimes envelopeTimes (float a, float d, float s, float r) noexcept
{
    // Sustain 1.0 becomes 2^30, the Q30 one.
    return { attackTimeIndex (a), decayTimeIndex (d), decayTimeIndex (r), fx::round32 ((double) s * 1073741824.0) };
}

void setEnvelopeCoefficients (Envelope& env, const int32_t* table, int size, const EnvelopeTimes& times, float key,
                              int32_t pitch, int32_t toleranceSteps) noexcept
{
    const int64_t shift = envelopeKeyShift (key, pitch);
    // Adding 4096 moves the signed index into the table, and envCoefAt clamps whatever still falls
    // outside it.
    env.attackCoef = envCoefAt (table, size, (int64_t) times.attack - shift + 4096 + toleranceSteps);
    env.decayCoef = envCoefAt (table, size, (int64_t) times.decay - shift + 4096 + toleranceSteps);
    env.releaseCoef = envCoefAt (table, size, (int64_t) times.release - shift + 4096 + toleranceSteps);
    env.sustain = times.sustain;
}

void setEnvelopeCoefficients (Envelope& env, const int32_t* table, int size, float a, float d, float s, float r,
                              float key, int32_t pitch, int32_t toleranceSteps) noexcept
{
    setEnvelopeCoefficients (env, table, size, envelopeTimes (a, d, s, r), key, pitch, toleranceSteps);
}

void setGateEnvelopeCoefficients (Envelope& env, const int32_t* table, int size) noexcept
{
    env.attackCoef = envCoefAt (table, size, kGateAttackIndex);
    env.decayCoef = env.attackCoef;
    env.releaseCoef = envCoefAt (table, size, kGateReleaseIndex);
    env.sustain = fx::kOneQ30;
}
