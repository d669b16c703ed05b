#pragma once
// The chunk render of the active voices, in three passes that keep each voice's arithmetic and the order
// of its random draws exactly as a sub-sample-by-sub-sample render would:
//   1. control: per host-rate step the envelopes, LFO, portamento, drift and the control values (pitch
//      increments, pulse width, DCO-2 level, cutoff, gain ramp), then the noise draws of the step's
//      sub-samples, which share the voice's random state with the drift; up to eight voices step side by
//      side, in vectors where the processor has them (ControlLanes.h);
//   2. oscillators: DCO-1, DCO-2 and the sub of every sub-sample (a step in which nothing happens at once,
//      see OscillatorRun.h), plus the noise, into the mixer sum;
//   3. output: HPF, bass boost, VCF and amplifier of the group's voices side by side, summed into the
//      oversampled mix buffers. The values this pass reads are laid out voice by voice within each
//      sub-sample, so that it can also run on four or eight voices per vector instruction (OutputLanes.h).
// Each vector form is written once over a lane type (Lanes.h) and compiled for AVX2 and AVX-512; the plain
// code of each pass is the readable reference they are tested against.

#include "BlockParams.h"
#include "Voice.h"

#include <cstdint>

// Control values of one voice for one chunk, left by the control pass for the oscillator pass.
struct VoiceChunk
{
    static constexpr int kMaxSteps = 32;
    static constexpr int kMaxSubSamples = 4 * kMaxSteps;

    // DCO-2 level of each host-rate step.
    int32_t dco2Level[kMaxSteps];

    // Per sub-sample: the increments and pulse-width threshold of its step.
    uint32_t inc1[kMaxSubSamples];
    uint32_t inc2[kMaxSubSamples];
    uint32_t pwThreshold[kMaxSubSamples];
};

// Scratch of the oscillator pass, which runs one voice at a time.
struct OscillatorScratch
{
    static constexpr int kMaxSubSamples = VoiceChunk::kMaxSubSamples;

    // Oscillator outputs and wrap fractions (Q24).
    int32_t d1[kMaxSubSamples];
    int32_t d2[kMaxSubSamples];
    int32_t sub[kMaxSubSamples];
    int32_t wrap1[kMaxSubSamples];
    int32_t wrap2[kMaxSubSamples];
    uint32_t work[kMaxSubSamples];      // modulated DCO-2 or sub increments
    uint32_t threshold[kMaxSubSamples]; // the sub's pulse threshold
    int32_t subReset[kMaxSubSamples];
};

// Voices rendered side by side in the output pass.
constexpr int kVoiceGroup = 16;

// Scratch of a voice group for one chunk: the control values of the voices whose control passes run side
// by side, the oscillator pass's scratch, and what the later passes read, one row per sub-sample (or step)
// with voice j of the group at index j of the row. Rows are as long as the group needs (1, 2, 4, 8 or 16
// voices), so that a small group's values stay close together.
struct GroupScratch
{
    static constexpr int kRows = VoiceChunk::kMaxSubSamples;
    static constexpr int kSideBySide = 8; // voices whose control passes run step by step side by side

    VoiceChunk chunk[kSideBySide];
    OscillatorScratch oscillators;
    int lanes = kVoiceGroup;

    // Row length for a group of n voices.
    static int lanesFor (int n) noexcept { return n <= 2 ? n : (n <= 4 ? 4 : (n <= 8 ? 8 : kVoiceGroup)); }

    int32_t* mix (int i) noexcept { return mixValues + i * lanes; }       // mixer sum (Q24) of sub-sample i
    int32_t* gain (int i) noexcept { return gainValues + i * lanes; }     // amplifier gain (Q24) of sub-sample i
    int32_t* cutoff (int k) noexcept { return cutoffValues + k * lanes; } // VCF coefficient (Q30) of step k
    int32_t* noise (int i) noexcept { return noiseValues + i * lanes; }   // noise and noise floor (Q24)
    const int32_t* mix (int i) const noexcept { return mixValues + i * lanes; }
    const int32_t* gain (int i) const noexcept { return gainValues + i * lanes; }
    const int32_t* cutoff (int k) const noexcept { return cutoffValues + k * lanes; }

private:
    int32_t mixValues[kRows * kVoiceGroup];
    int32_t gainValues[kRows * kVoiceGroup];
    int32_t cutoffValues[VoiceChunk::kMaxSteps * kVoiceGroup];
    int32_t noiseValues[kRows * kVoiceGroup];
};

// Renders count host-rate steps (1 … 32) of n voices (1 … kVoiceGroup) whose chunk setup is done, adding
// their output into mixL and mixR (factor × count sub-samples).
void renderVoiceGroup (Voice* const* voices, int n, GroupScratch& scratch, const BlockParams& bp, int32_t* mixL,
                       int32_t* mixR, int count) noexcept;
