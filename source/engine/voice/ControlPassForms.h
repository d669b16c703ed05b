#pragma once
// The vector forms of the chunk render's control pass (ControlLanes.h), each to be called only where the
// processor has its instruction set (CpuFeatures.h). They return false, having done nothing, when the
// block parameters lie beyond what they compute exactly; the plain pass runs then.

#include "BlockParams.h"
#include "Voice.h"
#include "VoiceRender.h"

bool controlPassAvx2 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept;
bool controlPassAvx512 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept;
