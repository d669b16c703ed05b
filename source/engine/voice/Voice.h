#pragma once
// The record of one voice: note bookkeeping, envelopes, LFO, portamento, drift and tolerance (kept by
// the engine frame), followed by the oscillator, filter and amplifier state of the voice's signal path.

#include "voice/Envelope.h"
#include "voice/Filters.h"
#include "voice/Oscillator.h"

#include <cstdint>

struct Voice
{
    // ---- note, envelopes, LFO, pitch, drift and tolerance (engine frame) ----
    int32_t slot = 0;           // 0 … 63, fixed at construction
    int32_t note = 60;          // the key
    uint8_t channel = 0;        // the key's MIDI channel (0 … 15) where notes are told apart by channel (MPE)
    int32_t velocity = 1 << 24; // Q24, after the velocity curve
    uint8_t gate = 0;           // key (or arpeggiator) holds the note
    uint8_t active = 0;         // voice is rendered
    uint8_t sustained = 0;      // key released while the pedal was down
    uint64_t serial = 0;        // note-on counter at the last start; 0 after being stolen
    int32_t panLeft = 1 << 24;  // Q24 unison stereo gains
    int32_t panRight = 1 << 24;
    int32_t unisonDetune = 0;       // Q16 semitones
    int32_t unisonGain = 1 << 24;   // Q24
    int32_t pitch = 60 << 16;       // Q16 semitones, moved by portamento
    int32_t targetPitch = 60 << 16; // Q16 semitones
    Envelope env1, env2, gateEnv;
    uint32_t lfoPhase = 0;           // voice LFO (KEY SYNC and VOICE modes)
    int32_t lfoHeld = 0;             // Q24 sample-and-hold value of the voice LFO
    int32_t samplesSinceTrigger = 0; // saturates at 2^31 − 1
    int32_t ampGain = 0;             // Q24 amplifier gain reached at the end of the previous control step
    int32_t tolCutoff = 0;           // Q24 (±1) fixed tolerance values
    int32_t tolPitch = 0;
    int32_t tolEnv = 0;
    int32_t tolPw = 0;
    int32_t driftSlow[3] = { 0, 0, 0 };   // Q24 slow wander: common, DCO-1, DCO-2
    int32_t driftTarget[3] = { 0, 0, 0 }; // Q24
    int32_t jitter = 0;                   // Q24
    int32_t driftCountdown = 0;           // samples until new drift targets
    uint32_t random = 0;                  // xorshift32 state: voice LFO, drift, jitter, noise
    int32_t levelTrim = 1 << 24;          // Q24 per-slot-and-note level offset

    // Values of the present control step, read by the signal path.
    int32_t env1Out = 0;     // Q24 ENV-1 output
    int32_t env2Out = 0;     // Q24 ENV-2 output
    int32_t gateOut = 0;     // Q24 gate envelope output
    int32_t lfoRaw = 0;      // Q24 undelayed LFO value (mod-wheel vibrato and wah)
    int32_t lfoDelayed = 0;  // Q24 LFO value after the LFO delay (DCO, PWM and VCF depths)
    int32_t commonDrift = 0; // Q16 semitones, both DCOs (and 4 × into the cutoff)
    int32_t dco1Drift = 0;   // Q16 semitones
    int32_t dco2Drift = 0;   // Q16 semitones

    // Offsets of the present chunk: the tolerance (from the tolerance amount) and, in pitch and cutoff, the
    // note's own expression (per-note bend, pressure and timbre).
    int32_t pitchOffset = 0;  // Q16 semitones, both DCOs
    int32_t cutoffOffset = 0; // Q16 semitones
    int32_t pwTolerance = 0;  // Q24, added to the pulse-width control
    int32_t envTolerance = 0; // steps of the time-coefficient table

    // ---- oscillators, mixer, filters and amplifier (voice signal path) ----
    Oscillator dco1, dco2, sub; // free-running phases, never reset by a note or by prepare
    int32_t subCount = 0;       // DCO-1 wraps counted by the sub oscillator's divider
    int32_t hpfState = 0;       // Q24 low-pass state of the high-pass filter
    int32_t boostState = 0;     // Q24 low-pass state of the bass boost
    Ladder ladder;              // VCF stages; ladder.clear() on prepare

    // Velocity factors of the present chunk (Q24).
    int32_t pitchEnvVelocity = 1 << 24;  // scales the DCO pitch envelope
    int32_t mixEnvVelocity = 1 << 24;    // scales the DCO-2 mixer level
    int32_t filterEnvVelocity = 1 << 24; // scales the filter envelope
    int32_t velocityGain = 1 << 24;      // amplifier gain of the velocity

    // Control values of the present control step.
    uint32_t inc1 = 0;                  // DCO-1 phase increment
    uint32_t inc2 = 0;                  // DCO-2 phase increment
    uint32_t pwThreshold = 0x80000000u; // pulse-width threshold in phase units (both DCOs)
    int32_t dco2Level = 0;              // Q24 DCO-2 mixer level after envelope and velocity
    int32_t cutoffCoef = 0;             // Q30 VCF coefficient
    int32_t ampTarget = 0;              // Q24 amplifier gain at the end of the control step
};
