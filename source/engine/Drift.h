#pragma once
// Analog variation of a voice: slow random pitch wander with jitter (drift), and the fixed per-voice
// component tolerance of cutoff, pitch, envelope times and pulse width.

#include <cstdint>

struct Voice;
struct BlockParams;

// One control step of the voice's drift: new targets every 0.25 … 1.25 s, slow values and jitter
// moving toward them, and the resulting common, DCO-1 and DCO-2 pitch offsets stored in the voice.
void driftStep (Voice& v, const BlockParams& bp) noexcept;

// The voice's tolerance offsets for the tolerance amount V (Q24), stored in the voice.
void applyTolerance (Voice& v, int32_t V) noexcept;

// The fixed random values of a voice, drawn from its slot's seed at construction.
struct VoiceSeeds
{
    int32_t tolCutoff, tolPitch, tolEnv, tolPw;   // Q24, ±1
    uint32_t dco1Phase, dco2Phase;
    uint32_t dco1Noise, dco2Noise;                // never 0
    int32_t dco1Curvature, dco2Curvature;         // Q24 saw curvature, 0.035 ± 0.0156
    uint32_t random;                              // the voice's random state and LFO phase
};

VoiceSeeds voiceSeeds (int slot) noexcept;
