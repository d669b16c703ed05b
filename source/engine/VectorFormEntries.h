// The entry points of one vector form (VectorForms.h), written once for every form: the form's file defines
// VELMOR_FORM (the lane type's name: Avx2, Avx512), VELMOR_FORM_ISA (its instruction set) and
// VELMOR_FORM_LANES (the lane type's header), then includes this file. No include guard: each form's file
// includes it once.

#include "VectorForms.h"

#include "CpuFeatures.h"

#define VELMOR_JOIN_(a, b) a##b
#define VELMOR_JOIN(a, b) VELMOR_JOIN_ (a, b)
#define VELMOR_ENTRY(name) VELMOR_JOIN (name, VELMOR_FORM)

#if VELMOR_HAS_AVX2_DISPATCH

// Everything the stages call from the plain code, included first so that it is compiled for every
// processor; only what follows the target pragma is compiled for the form's instruction set.
#include "Amplifier.h"
#include "BlockParams.h"
#include "Drift.h"
#include "DspTables.h"
#include "Envelope.h"
#include "FilterChain.h"
#include "FixedPoint.h"
#include "Lfo.h"
#include "Mixer.h"
#include "Oscillator.h"
#include "OscillatorRun.h"
#include "Voice.h"
#include "VoiceControl.h"
#include "VoiceRender.h"

#include <immintrin.h>

#include <cstdint>

VELMOR_TARGET_BEGIN (VELMOR_FORM_ISA)

// GCC 12's AVX-512 intrinsics start some results from an undefined vector, which its own analysis then
// reports as (possibly) uninitialised.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include VELMOR_FORM_LANES

#include "ControlLanes.h"
#include "DecimatorLanes.h"
#include "OscillatorLanes.h"
#include "OutputLanes.h"

bool VELMOR_ENTRY (controlPass) (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j,
                                 int count) noexcept
{
    if (! controllanes::lanesApply (bp))
        return false;
    controllanes::controlPass<lanes::VELMOR_FORM> (voices, m, bp, g, j, count);
    return true;
}

bool VELMOR_ENTRY (oscillatorPass) (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j,
                                    int count) noexcept
{
    return oscillatorlanes::oscillatorPass<lanes::VELMOR_FORM> (voices, m, bp, g, j, count);
}

bool VELMOR_ENTRY (voiceOutputPass) (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                                     int32_t* mixR, int count) noexcept
{
    return outputlanes::outputPass<lanes::VELMOR_FORM> (voices, n, g, bp, mixL, mixR, count);
}

void VELMOR_ENTRY (decimatorDots) (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR,
                                   const int32_t* centreL, const int32_t* centreR, int32_t* outL, int32_t* outR,
                                   int count) noexcept
{
    decimatorlanes::dots<lanes::VELMOR_FORM> (coefs, numCoefs, tapsL, tapsR, centreL, centreR, outL, outR, count);
}

VELMOR_TARGET_END

#else

// Without the instruction sets the forms are never called; they only have to exist.
bool VELMOR_ENTRY (controlPass) (Voice* const*, int, const BlockParams&, GroupScratch&, int, int) noexcept
{
    return false;
}
bool VELMOR_ENTRY (oscillatorPass) (Voice* const*, int, const BlockParams&, GroupScratch&, int, int) noexcept
{
    return false;
}
bool VELMOR_ENTRY (voiceOutputPass) (Voice* const*, int, GroupScratch&, const BlockParams&, int32_t*, int32_t*,
                                     int) noexcept
{
    return false;
}
void VELMOR_ENTRY (decimatorDots) (const int32_t*, int, const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                                   int32_t*, int32_t*, int) noexcept
{
}

#endif
