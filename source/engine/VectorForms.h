#pragma once
// The entry points of the engine's vector forms: each stage written once over the lane type (Lanes.h), in
// an AVX2 form (VectorFormAvx2.cpp) and an AVX-512 form (VectorFormAvx512.cpp). Each is to be called only
// where the processor has its instruction set (CpuFeatures.h); where it returns false it has done nothing,
// because what it was given lies beyond what it computes exactly, and the plain code runs instead.

#include "BlockParams.h"
#include "Voice.h"
#include "VoiceRender.h"

#include <cstdint>

// The control pass of m voices from voice j of the group (VoiceRender.cpp, ControlLanes.h).
bool controlPassAvx2 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept;
bool controlPassAvx512 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept;

// The oscillator pass with X-MOD OFF of m voices from voice j of the group (VoiceRender.cpp,
// OscillatorLanes.h).
bool oscillatorPassAvx2 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j,
                         int count) noexcept;
bool oscillatorPassAvx512 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j,
                           int count) noexcept;

// The output pass of a group whose rows hold at least as many lanes as the form's vectors, 4 or 8
// (VoiceOutputPass.h, OutputLanes.h).
bool voiceOutputPassAvx2 (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                          int32_t* mixR, int count) noexcept;
bool voiceOutputPassAvx512 (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                            int32_t* mixR, int count) noexcept;

// The half-band decimators' dot products of count output samples (HalfbandDecimator.cpp, DecimatorLanes.h).
void decimatorDotsAvx2 (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR,
                        const int32_t* centreL, const int32_t* centreR, int32_t* outL, int32_t* outR,
                        int count) noexcept;
void decimatorDotsAvx512 (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR,
                          const int32_t* centreL, const int32_t* centreR, int32_t* outL, int32_t* outR,
                          int count) noexcept;
