#pragma once
// One-pole coefficient tables that depend on the sample rate, rebuilt whenever the rate or the
// oversampling factor changes.

#include <cstdint>

namespace rates
{
constexpr int kEnvCoefSize = 6145;    // time constants 2^(i/256 − 16) s, 256 steps per doubling
constexpr int kCutoffCoefSize = 2401; // 15 Hz × 2^(i/192), 1/16 semitone steps over 150 semitones

// Entry i: coefficient of a one-pole with time constant 2^(i/256 − 16) seconds at rate.
void fillEnvCoefTable (int32_t* table, double rate);
// Entry i: coefficient for the cutoff 15 Hz × 2^(i/192), clipped at 0.4 × osRate, at osRate.
void fillCutoffCoefTable (int32_t* table, double osRate);
} // namespace rates

// Q30 coefficient of a one-pole low-pass at f Hz (clipped at 0.49 × rate).
int32_t onePoleCoefficient (double f, double rate);

// Q30 coefficient of a one-pole with time constant seconds at rate.
int32_t timeConstantCoefficient (double seconds, double rate);
