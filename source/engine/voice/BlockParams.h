#pragma once
// Values derived once per chunk from the smoothed parameters and handed to every voice.

#include "voice/Envelope.h"

#include <cstdint>

struct BlockParams
{
    // ---- frame: rate, tables, controllers, drift, tolerance, portamento, envelopes, LFO ----
    int factor = 4;            // oversampling factor, 2 or 4
    int rate = 48000;          // host rate as an int
    int64_t baseIncrement = 0; // 440 Hz at the oversampled rate, 40 fraction bits
    const int32_t* envCoefTable = nullptr;
    int envCoefSize = 0;
    const int32_t* cutoffCoefTable = nullptr;
    int cutoffCoefSize = 0;

    int32_t bend = 0;            // Q16 semitones
    int32_t bendToVcf = 0;       // Q16 semitones
    int32_t vibratoDepth = 0;    // Q16 semitones
    int32_t wheelToVcf = 0;      // Q16 semitones
    int32_t driftAmount = 0;     // Q24
    int32_t toleranceAmount = 0; // Q24

    int32_t glideCoef = 1 << 30; // Q30
    int32_t glideRate = 0;       // Q16 semitones per control step; 0 for exponential glide

    float e1a = 0, e1d = 0, e1s = 0, e1r = 0, e1key = 0;
    float e2a = 0, e2d = 0, e2s = 0, e2r = 0, e2key = 0;
    EnvelopeTimes e1Times, e2Times; // from e1a … e1r and e2a … e2r

    int lfoWave = 0;                    // 0 TRI, 1 SINE, 2 SQUARE, 3 SAW UP, 4 SAW DN, 5 RANDOM
    int lfoMode = 0;                    // 0 GLOBAL, 1 KEY SYNC, 2 VOICE
    uint32_t lfoIncrement = 0;          // phase increment per host-rate sample
    int32_t lfoDelay = 0;               // host-rate samples
    const int32_t* globalLfo = nullptr; // this chunk's global LFO values

    bool ampFollowsGate = false; // amplitude envelope is the gate envelope (VCA mode GATE)

    // ---- oscillators, mixer, filters and amplifier (voice signal path) ----
    int wave1 = 0, wave2 = 0;                   // 0 SAW, 1 PULSE, 2 SQUARE, 3 SAW+PLS, 4 TRI, 5 NOISE
    int32_t dco1Offset = 0;                     // Q16 semitones: tune and range
    int32_t dco2Offset = 0;                     // Q16 semitones: tune, range and fine tune
    int32_t dco1LfoDepth = 0, dco2LfoDepth = 0; // Q16 semitones at full LFO
    int32_t dco1EnvDepth = 0, dco2EnvDepth = 0; // Q16 semitones at full envelope, signed
    int32_t pitchEnvDynamics = 0;               // Q24
    int pitchEnvSource = 0;                     // 0 ENV-1, 1 ENV-2
    int xmodMode = 0;                           // 0 OFF, 1 SYNC 1, 2 SYNC 2, 3 X-MOD, 4 RING
    int32_t xmodDepth = 0;                      // Q24
    int32_t pulseWidth = 0;                     // Q24
    int32_t pwmDepth = 0;                       // Q24
    int pwmSource = 0;                          // 0 LFO, 1 MAN, 2 ENV-1, 3 ENV-2
    int32_t levelD1 = 1 << 24, levelD2 = 0, levelSub = 0, levelNoise = 0; // Q24 mixer levels
    int32_t mixEnvAmount = 0;                                             // Q24, −1 … +1
    int32_t mixDynamics = 0;                                              // Q24
    int mixEnvSource = 0;                                                 // 0 ENV-1, 1 ENV-2
    int subType = 0; // 0 SQR −1, 1 SQR −2, 2 PLS −1, 3 SAW −1

    int32_t hpfCoef = 0;             // Q30
    int32_t boostAmount = 0;         // Q24
    int32_t boostCoef = 0;           // Q30
    int32_t cutoff = 0;              // Q16 semitones above 15 Hz
    int32_t resonance = 0;           // Q24 ladder feedback
    int32_t resonanceComp = 1 << 24; // Q24 level compensation of the resonance
    int32_t vcfEnvDepth = 0;         // Q16 semitones, signed
    int vcfEnvSource = 0;            // 0 ENV-1, 1 ENV-2
    int32_t vcfLfoDepth = 0;         // Q16 semitones
    int32_t keyFollow = 0;           // Q24, 0 … 1.5
    int32_t filterDynamics = 0;      // Q24
    bool twelveDb = false;           // VCF output tap at stage 2
    int32_t driveIn = 0;             // Q24
    int32_t driveOut = 0;            // Q24
    int32_t vcaLevel = 0;            // Q24
    int32_t vcaDynamics = 0;         // attenuation in 1/256 dB at zero velocity
};
