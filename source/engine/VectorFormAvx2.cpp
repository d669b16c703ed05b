// The AVX2 form of the engine's vector stages: four lanes per vector.

#include "VectorForms.h"

#include "CpuFeatures.h"

#if VELMOR_HAS_AVX2_DISPATCH

// Everything the stages call from the plain code, included first so that it is compiled for every
// processor; only what follows the target pragma is compiled for this instruction set.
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

VELMOR_TARGET_BEGIN (VELMOR_ISA_AVX2)

#include "LanesAvx2.h"

#include "ControlLanes.h"
#include "DecimatorLanes.h"
#include "OscillatorLanes.h"
#include "OutputLanes.h"

bool controlPassAvx2 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    if (! controllanes::lanesApply (bp))
        return false;
    controllanes::controlPass<lanes::Avx2> (voices, m, bp, g, j, count);
    return true;
}

bool oscillatorPassAvx2 (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    return oscillatorlanes::oscillatorPass<lanes::Avx2> (voices, m, bp, g, j, count);
}

bool voiceOutputPassAvx2 (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                          int32_t* mixR, int count) noexcept
{
    return outputlanes::outputPass<lanes::Avx2> (voices, n, g, bp, mixL, mixR, count);
}

void decimatorDotsAvx2 (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR,
                        const int32_t* centreL, const int32_t* centreR, int32_t* outL, int32_t* outR,
                        int count) noexcept
{
    decimatorlanes::dots<lanes::Avx2> (coefs, numCoefs, tapsL, tapsR, centreL, centreR, outL, outR, count);
}

VELMOR_TARGET_END

#else

bool controlPassAvx2 (Voice* const*, int, const BlockParams&, GroupScratch&, int, int) noexcept
{
    return false;
}

bool oscillatorPassAvx2 (Voice* const*, int, const BlockParams&, GroupScratch&, int, int) noexcept
{
    return false;
}

bool voiceOutputPassAvx2 (Voice* const*, int, GroupScratch&, const BlockParams&, int32_t*, int32_t*, int) noexcept
{
    return false;
}

void decimatorDotsAvx2 (const int32_t*, int, const int32_t*, const int32_t*, const int32_t*, const int32_t*, int32_t*,
                        int32_t*, int) noexcept
{
}

#endif
