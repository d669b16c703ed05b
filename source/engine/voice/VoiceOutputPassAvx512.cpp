// The output pass in its AVX-512 form (eight voices per vector).

#include "VoiceOutputPass.h"

#include "CpuFeatures.h"

#if VELMOR_HAS_AVX2_DISPATCH

// What the lanes' code calls, compiled for every processor.
#include "Amplifier.h"
#include "BlockParams.h"
#include "DspTables.h"
#include "FilterChain.h"
#include "Voice.h"
#include "VoiceRender.h"

#include <immintrin.h>

#include <cstdint>

VELMOR_TARGET_BEGIN (VELMOR_ISA_AVX512)

// GCC 12's AVX-512 intrinsics start some results from an undefined vector, which its own analysis then
// reports as (possibly) uninitialised.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "LanesAvx512.h"

#include "OutputLanes.h"

bool voiceOutputPassAvx512 (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                            int32_t* mixR, int count) noexcept
{
    return outputlanes::outputPass<lanes::Avx512> (voices, n, g, bp, mixL, mixR, count);
}

VELMOR_TARGET_END

#else

bool voiceOutputPassAvx512 (Voice* const*, int, GroupScratch&, const BlockParams&, int32_t*, int32_t*, int) noexcept
{
    return false;
}

#endif
