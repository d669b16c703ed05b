#pragma once
// The filter chain of one voice for one sub-sample: HPF, bass boost, VCF (the ladder) and the amplifier with
// its output saturation, on the filter states copied out of the voice while a chunk renders.

#include "voice/Amplifier.h"
#include "voice/BlockParams.h"
#include "voice/Filters.h"

#include <cstdint>

// The filter states of a voice, copied out of the voice while a chunk renders.
struct FilterState
{
    int32_t hpf;
    int32_t boost;
    Ladder ladder;
};

// HPF, bass boost, VCF and amplifier with output saturation for one sub-sample of the mixer sum h: the
// voice's output before the pan.
inline int32_t filterAndAmplify (FilterState& f, const BlockParams& bp, const LadderSettings& ladder, int32_t h,
                                 int32_t cutoffCoef, int32_t gain) noexcept
{
    h = highPass (f.hpf, h, bp.hpfCoef);
    const int32_t x = bassBoost (f.boost, h, bp.boostAmount, bp.boostCoef);
    const int32_t y = ladderStep (f.ladder, ladder, x, cutoffCoef);
    return amplifierOut (y, bp.resonanceComp, bp.driveOut, gain);
}
