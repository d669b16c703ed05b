#pragma once
// The output pass of a voice group: HPF, bass boost, VCF and amplifier of each voice for every sub-sample
// of the chunk, panned and summed into the oversampled mix (32-bit sums that wrap as the mix buffers do).
// The voices run side by side; where the processor has AVX2 or AVX-512, four or eight voices share each
// vector instruction.

#include "voice/BlockParams.h"
#include "voice/Voice.h"
#include "voice/VoiceRender.h"

#include <cstdint>

// Runs the pass for the n voices of the group (n ≤ kVoiceGroup), reading the mixer sums, gains and cutoff
// coefficients the earlier passes left in scratch (the rows of unused lanes serve as the pass's own
// scratch), and leaving the filter states in the voices.
void voiceOutputPass (Voice* const* voices, int n, GroupScratch& scratch, const BlockParams& bp, int32_t* mixL,
                      int32_t* mixR, int count) noexcept;

// The same pass, one voice at a time in plain integer code.
void voiceOutputPassScalar (Voice* const* voices, int n, const GroupScratch& scratch, const BlockParams& bp,
                            int32_t* mixL, int32_t* mixR, int count) noexcept;

// Its vector forms are declared in VectorForms.h.
