#pragma once
// The voice's phase-accumulator oscillators (DCO-1, DCO-2, sub oscillator). Their steps and slope breaks
// are smoothed by band-limited step and ramp residuals queued ahead of the naive samples, so every
// oscillator's output lags its phase by two samples.

#include <cstdint>

struct Oscillator
{
    uint32_t phase = 0;                  // 2^32 = one cycle
    int32_t queue[4] = { 0, 0, 0, 0 };   // Q24 corrections; queue[0] is output next
    int32_t wrapFraction = -1;           // Q16 samples past the wrap in the last step, −1 without a wrap
    int32_t lastOutput = 0;              // Q24 value returned by the last step
    int32_t sawCurvature = 0;            // Q24 bend k of the SAW shape
    uint32_t noiseState = 0x1d872b41;    // xorshift32 state of the NOISE waveform
};

namespace wave
{
// The order of the DCO waveform choices.
enum : int { saw = 0, pulse = 1, square = 2, sawPulse = 3, tri = 4, noise = 5 };
}

// Upper bound of any phase increment: 0.45 cycles per oversampled sample.
constexpr uint32_t kMaxIncrement = 1932735283u;
// Lower bound of any phase increment, in phase units per sample.
constexpr uint32_t kMinIncrement = 16u;

// Phase increment at the oversampled rate of a pitch in Q16 semitones (note 69 = 440 Hz), given the
// increment of 440 Hz with 40 fraction bits; clamped to [kMinIncrement, kMaxIncrement].
uint32_t pitchToIncrement (int32_t pitch, int64_t baseIncrement) noexcept;

// Pulse-width threshold in phase units of a Q24 width control: 0 gives a 50 % pulse, 1.0 a 3.5 % pulse.
// The control is clamped to [0, 1.0].
uint32_t pulseThreshold (int64_t control) noexcept;

// The uncorrected Q24 value of a waveform at a phase (threshold: pulse-width threshold in phase units).
int32_t naiveWave (const Oscillator& osc, uint32_t phase, int waveform, uint32_t threshold) noexcept;

// Adds a residual (4 segments × 1025 entries) of a Q24 amplitude into the correction queue, for a
// discontinuity that lies position/65536 samples before queue slot 2 (position clamped to 0 … 0xffff).
void addResidual (Oscillator& osc, const int32_t (*table)[1025], int32_t amplitude, int64_t position) noexcept;

// One free-running step; returns the Q24 output.
int32_t oscillatorStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold) noexcept;

// One step hard-synced to a master whose wrap fraction of this same sample is masterWrap (−1: no wrap).
int32_t syncedStep (Oscillator& osc, uint32_t increment, int waveform, uint32_t threshold,
                    int32_t masterWrap) noexcept;
