// The control pass in its AVX2 form (four voices per vector).

#include "ControlPassForms.h"

#include "CpuFeatures.h"

#if VELMOR_HAS_AVX2_DISPATCH

// What the lanes' code calls, compiled for every processor.
#include "BlockParams.h"
#include "Drift.h"
#include "DspTables.h"
#include "Envelope.h"
#include "FixedPoint.h"
#include "Lfo.h"
#include "Oscillator.h"
#include "Voice.h"
#include "VoiceControl.h"
#include "VoiceRender.h"

#include <immintrin.h>

#include <cstdint>

VELMOR_TARGET_BEGIN (VELMOR_ISA_AVX2)

#include "LanesAvx2.h"

#include "ControlLanes.h"

bool controlPassAvx2 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    if (! controllanes::lanesApply (bp))
        return false;
    controllanes::controlPass<lanes::Avx2> (voices, m, bp, g, j, count);
    return true;
}

VELMOR_TARGET_END

#else

bool controlPassAvx2 (Voice* const*, int, const BlockParams&, GroupScratch&, int, int) noexcept
{
    return false;
}

#endif
