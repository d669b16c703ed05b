#pragma once
// Values derived once per chunk from the smoothed parameters and handed to every voice.

#include <cstdint>

struct BlockParams
{
    // ---- frame: rate, tables, controllers, drift, tolerance, portamento, envelopes, LFO ----
    int factor = 4;                     // oversampling factor, 2 or 4
    int rate = 48000;                   // host rate as an int
    int64_t baseIncrement = 0;          // 440 Hz at the oversampled rate, 40 fraction bits
    const int32_t* envCoefTable = nullptr;
    int envCoefSize = 0;
    const int32_t* cutoffCoefTable = nullptr;
    int cutoffCoefSize = 0;

    int32_t bend = 0;                   // Q16 semitones
    int32_t bendToVcf = 0;              // Q16 semitones
    int32_t vibratoDepth = 0;           // Q16 semitones
    int32_t wheelToVcf = 0;             // Q16 semitones
    int32_t driftAmount = 0;            // Q24
    int32_t toleranceAmount = 0;        // Q24

    int32_t glideCoef = 1 << 30;        // Q30
    int32_t glideRate = 0;              // Q16 semitones per control step; 0 for exponential glide

    float e1a = 0, e1d = 0, e1s = 0, e1r = 0, e1key = 0;
    float e2a = 0, e2d = 0, e2s = 0, e2r = 0, e2key = 0;

    int lfoWave = 0;                    // 0 TRI, 1 SINE, 2 SQUARE, 3 SAW UP, 4 SAW DN, 5 RANDOM
    int lfoMode = 0;                    // 0 GLOBAL, 1 KEY SYNC, 2 VOICE
    uint32_t lfoIncrement = 0;          // phase increment per host-rate sample
    int32_t lfoDelay = 0;               // host-rate samples
    const int32_t* globalLfo = nullptr; // this chunk's global LFO values

    bool ampFollowsGate = false;        // amplitude envelope is the gate envelope (VCA mode GATE)

    // ---- oscillators, mixer, filters and amplifier (voice signal path) ----
};
