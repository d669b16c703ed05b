#pragma once
// The voice's signal path: oscillators, mixer, filters and amplifier, driven by the voice render of the
// engine frame once per chunk, once per control step and once per run of sub-samples.

#include <cstdint>

struct Voice;
struct BlockParams;

// Once per chunk: velocity factors of the DCO pitch envelope, the DCO-2 level and the filter envelope,
// and the amplifier's velocity gain.
void voiceChunkStart (Voice& v, const BlockParams& bp);

// Once per control step, after the frame has stepped envelopes, LFO, portamento and drift: pitch sums
// and phase increments, pulse width, mixer levels, cutoff and the amplifier's gain target.
void voiceControlStep (Voice& v, const BlockParams& bp);

// The factor sub-samples of one control step, added into mixL[0..factor-1] and mixR[0..factor-1].
void voiceSubSamples (Voice& v, const BlockParams& bp, int32_t* mixL, int32_t* mixR, int factor);

// The oscillator, mixer, filter and amplifier fields of the block parameters, from the smoothed
// parameter values (indexed by parameter), the oversampling factor and the host rate.
void fillOscFilterParams (BlockParams& bp, const float* smoothed, int factor, double rate);
