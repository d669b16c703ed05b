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

#include "voice/BlockParams.h"
#include "voice/Voice.h"

#include <cstdint>

// The longest chunk: host-rate steps, and sub-samples at 4x.
constexpr int kMaxChunkSteps = 32;
constexpr int kMaxChunkSubSamples = 4 * kMaxChunkSteps;

// Scratch of the oscillator pass, which runs one voice at a time.
struct OscillatorScratch
{
    static constexpr int kMaxSubSamples = kMaxChunkSubSamples;

    // Oscillator outputs and wrap fractions (Q24).
    int32_t d1[kMaxSubSamples];
    int32_t d2[kMaxSubSamples];
    int32_t sub[kMaxSubSamples];
    int32_t wrap1[kMaxSubSamples];
    int32_t wrap2[kMaxSubSamples];
    uint32_t work[kMaxSubSamples]; // modulated DCO-2 increments (per sub-sample) or the sub's (per step)
    int32_t subReset[kMaxSubSamples];
};

// Voices rendered side by side in the output pass.
constexpr int kVoiceGroup = 16;

// Scratch of a voice group for one chunk: the oscillator pass's scratch, and what the control pass leaves
// for the later passes, one row per sub-sample (or step) with voice j of the group at index j of the row.
// Rows are as long as the group needs (1, 2, 4, 8 or 16 voices), so that a small group's values stay close
// together.
struct GroupScratch
{
    static constexpr int kRows = kMaxChunkSubSamples;
    static constexpr int kSideBySide = 8; // voices whose control passes run step by step side by side

    OscillatorScratch oscillators;
    int lanes = kVoiceGroup;

    // Row length for a group of n voices.
    static int lanesFor (int n) noexcept { return n <= 2 ? n : (n <= 4 ? 4 : (n <= 8 ? 8 : kVoiceGroup)); }

    int32_t* mix (int i) noexcept { return mixValues + i * lanes; }       // mixer sum (Q24) of sub-sample i
    int32_t* gain (int i) noexcept { return gainValues + i * lanes; }     // amplifier gain (Q24) of sub-sample i
    int32_t* cutoff (int k) noexcept { return cutoffValues + k * lanes; } // VCF coefficient (Q30) of step k
    int32_t* noise (int i) noexcept { return noiseValues + i * lanes; }   // noise and noise floor (Q24)
    // Of step k: the DCO increments, the pulse-width threshold (both DCOs) and the DCO-2 level (Q24).
    uint32_t* inc1 (int k) noexcept { return inc1Values + k * lanes; }
    uint32_t* inc2 (int k) noexcept { return inc2Values + k * lanes; }
    uint32_t* pwThreshold (int k) noexcept { return thresholdValues + k * lanes; }
    int32_t* dco2Level (int k) noexcept { return levelValues + k * lanes; }
    const int32_t* mix (int i) const noexcept { return mixValues + i * lanes; }
    const int32_t* gain (int i) const noexcept { return gainValues + i * lanes; }
    const int32_t* cutoff (int k) const noexcept { return cutoffValues + k * lanes; }

private:
    int32_t mixValues[kRows * kVoiceGroup];
    int32_t gainValues[kRows * kVoiceGroup];
    int32_t cutoffValues[kMaxChunkSteps * kVoiceGroup];
    int32_t noiseValues[kRows * kVoiceGroup];
    uint32_t inc1Values[kMaxChunkSteps * kVoiceGroup];
    uint32_t inc2Values[kMaxChunkSteps * kVoiceGroup];
    uint32_t thresholdValues[kMaxChunkSteps * kVoiceGroup];
    int32_t levelValues[kMaxChunkSteps * kVoiceGroup];
};

// Renders count host-rate steps (1 … 32) of n voices (1 … kVoiceGroup) whose chunk setup is done, adding
// their output into mixL and mixR (factor × count sub-samples).
void renderVoiceGroup (Voice* const* voices, int n, GroupScratch& scratch, const BlockParams& bp, int32_t* mixL,
                       int32_t* mixR, int count) noexcept;
