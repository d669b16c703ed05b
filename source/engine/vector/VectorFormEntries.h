// The table of one vector form (VectorForms.h), written once for every form: the form's file defines
// VELMOR_FORM (the lane type's name: Avx2, Avx512), VELMOR_FORM_ID (its cpu::Form), VELMOR_FORM_ISA (its
// instruction set), VELMOR_FORM_LANES (the lane type's header) and VELMOR_FORM_NARROWER (the table of the form
// with fewer lanes, or nullptr), then includes this file. No include guard: each form's file includes it
// once. Without the instruction sets (another compiler or processor family) no form is compiled, and the
// plain code runs.

#include "vector/VectorForms.h"

#include "vector/CpuFeatures.h"

#define VELMOR_JOIN_(a, b) a##b
#define VELMOR_JOIN(a, b) VELMOR_JOIN_ (a, b)
#define VELMOR_ENTRY(name) VELMOR_JOIN (name, VELMOR_FORM)

#if VELMOR_HAS_AVX2_DISPATCH

// Everything the stages call from the plain code, included first so that it is compiled for every
// processor; only what follows the target pragma is compiled for the form's instruction set.
#include "dsp/DspTables.h"
#include "dsp/FixedPoint.h"
#include "dsp/Lfo.h"
#include "voice/Amplifier.h"
#include "voice/BlockParams.h"
#include "voice/Drift.h"
#include "voice/Envelope.h"
#include "voice/FilterChain.h"
#include "voice/Mixer.h"
#include "voice/Oscillator.h"
#include "voice/OscillatorRun.h"
#include "voice/VectorScope.h"
#include "voice/Voice.h"
#include "voice/VoiceControl.h"
#include "voice/VoiceRender.h"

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

#include "dsp/DecimatorLanes.h"
#include "voice/ControlLanes.h"
#include "voice/OscillatorLanes.h"
#include "voice/OutputLanes.h"

namespace
{
using Lanes = lanes::VELMOR_FORM;

// Each voice stage runs only where its scope holds (the test is compiled here with the form, so that it runs
// in its vectors too); false where the stage has done nothing and the plain form is to run.
bool controlPass (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    if (! vectorscope::control (voices, m, bp))
        return false;
    controllanes::controlPass<Lanes> (voices, m, bp, g, j, count);
    return true;
}

bool oscillatorPass (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    if (! vectorscope::oscillators (bp))
        return false;
    oscillatorlanes::oscillatorPass<Lanes> (voices, m, bp, g, j, count);
    return true;
}

bool outputPass (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL, int32_t* mixR,
                 int count) noexcept
{
    if (! vectorscope::output (voices, n, g, bp.factor * count))
        return false;
    outputlanes::outputPass<Lanes> (voices, n, g, bp, mixL, mixR, count);
    return true;
}
} // namespace

// The form's table: every stage compiled for its instruction set.
extern const VectorForm VELMOR_ENTRY (kVectorForm) = {
    VELMOR_FORM_ID,
    Lanes::N,
    controlPass,
    oscillatorPass,
    outputPass,
    outputlanes::ladderInputs<Lanes>,
    outputlanes::amplifiers<Lanes>,
    decimatorlanes::dots<Lanes>,
    VELMOR_FORM_NARROWER,
};

VELMOR_TARGET_END

#endif
