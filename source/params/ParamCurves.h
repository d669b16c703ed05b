#pragma once
// The curves from a parameter's value (0 … 1) to what it sets (seconds, hertz, semitones, a gain), each in
// one place with its inverse: the engine, the value texts and their parsing, the envelope graph and the SysEx
// importer all reckon with these. The results feed output bits and stored values, so where a caller's bits
// depend on the precision or on the function used, that form is written here as its own function (the F
// forms in single precision, the others in double), and none may be rewritten in another equivalent form.

#include "PortableMath.h"

#include <cmath>

namespace curve
{
// ---- Envelope decay and release: 1.5 ms · 8000^v (1.5 ms … 12 s) ----
constexpr double kEnvShortest = 0.0015;
constexpr double kEnvRange = 8000.0;
constexpr double kEnvLogRange = 8.987196820661973; // ln 8000

inline double envSeconds (double v)
{
    return std::pow (kEnvRange, v) * kEnvShortest;
}
inline float envSecondsF (float v)
{
    return std::pow ((float) kEnvRange, v) * (float) kEnvShortest;
}
inline float envValueF (float seconds)
{
    return seconds > (float) kEnvShortest ? pmath::log (seconds / (float) kEnvShortest) / (float) kEnvLogRange : 0.0f;
}
inline double envValue (double seconds)
{
    return seconds > kEnvShortest ? std::log (seconds / kEnvShortest) / kEnvLogRange : 0.0;
}

// ---- Envelope attack: 0.8 ms · 10000^v (0.8 ms … 8 s) ----
constexpr double kAttackShortest = 0.0008;
constexpr double kAttackRange = 10000.0;
constexpr double kAttackLogRange = 9.210340371976184; // ln 10000

inline double attackSeconds (double v)
{
    return std::pow (kAttackRange, v) * kAttackShortest;
}
inline float attackSecondsF (float v)
{
    return std::pow ((float) kAttackRange, v) * (float) kAttackShortest;
}
inline float attackValueF (float seconds)
{
    return seconds > (float) kAttackShortest ? pmath::log (seconds / (float) kAttackShortest) / (float) kAttackLogRange
                                             : 0.0f;
}

// The importer's inverse, in double precision: log10 (t / 0.8 ms) / 4 with the project's own logarithm, so
// that the imported value does not depend on the platform.
inline double attackValue (double seconds)
{
    return seconds > kAttackShortest ? pmath::log10Wide (seconds / kAttackShortest).hi * 0.25 : 0.0;
}

// ---- LFO rate: 0.05 Hz · 600^v (0.05 … 30 Hz) ----
constexpr double kLfoSlowest = 0.05;
constexpr double kLfoRange = 600.0;
constexpr double kLfoLogRange = 6.396929655216146; // ln 600

inline float lfoHzF (float v)
{
    return std::pow ((float) kLfoRange, v) * (float) kLfoSlowest;
}
inline float lfoValueF (float hz)
{
    return hz > (float) kLfoSlowest ? pmath::log (hz / (float) kLfoSlowest) / (float) kLfoLogRange : 0.0f;
}
inline double lfoValue (double hz)
{
    return hz > kLfoSlowest ? std::log (hz / kLfoSlowest) / kLfoLogRange : 0.0;
}

// ---- VCF cutoff: 124 semitones above 15 Hz (15 Hz … 19.4 kHz) ----
constexpr double kCutoffLowest = 15.0;
constexpr double kCutoffSemitones = 124.0;

inline double cutoffSemitones (float v)
{
    return (double) v * kCutoffSemitones;
}
inline float cutoffHzF (float v)
{
    return (float) kCutoffLowest * std::exp2 ((float) kCutoffSemitones * v / 12.0f);
}
inline float cutoffValueF (float hz)
{
    return hz > (float) kCutoffLowest ? pmath::log2 (hz / (float) kCutoffLowest) * 12.0f / (float) kCutoffSemitones
                                      : 0.0f;
}

// ---- HPF corner: 18 Hz · 2^(6.2 v) (18 Hz … 1.3 kHz) ----
constexpr double kHpfLowest = 18.0;
constexpr float kHpfOctaves = 6.2f;

// The engine's corner, and the text's (the same curve through exp2 rather than a power of two).
inline double hpfHz (float v)
{
    return kHpfLowest * (double) powf (2.0f, kHpfOctaves * v);
}
inline float hpfHzF (float v)
{
    return (float) kHpfLowest * std::exp2 (kHpfOctaves * v);
}
inline float hpfValueF (float hz)
{
    return hz > (float) kHpfLowest ? pmath::log2 (hz / (float) kHpfLowest) / kHpfOctaves : 0.0f;
}
// The importer's inverse, in double precision with the octaves as a double (6.2, not the float 6.2f).
inline double hpfValue (double hz)
{
    return std::log2 (hz / kHpfLowest) / 6.2;
}

// ---- Glide time: 3 s · v³ + 4 ms ----
inline float glideSecondsF (float v)
{
    return 3.0f * v * v * v + 0.004f;
}
inline float glideValueF (float seconds)
{
    return seconds - 0.004f > 0.0f ? pmath::cbrt ((seconds - 0.004f) / 3.0f) : 0.0f;
}

// ---- LFO delay: 5 s · v² ----
inline double lfoDelaySeconds (double v)
{
    return 5.0 * v * v;
}
inline float lfoDelaySecondsF (float v)
{
    return 5.0f * v * v;
}
inline float lfoDelayValueF (float seconds)
{
    return seconds > 0.0f ? std::sqrt (seconds / 5.0f) : 0.0f;
}

// ---- Master level: a gain of 1.6 v² ----
inline float masterGainF (float v)
{
    return 1.6f * v * v;
}
inline float masterValueF (float gain)
{
    return std::sqrt (gain / 1.6f);
}
} // namespace curve
