#pragma once
// The half-band decimators' dot products written over a lane type (Lanes.h): N taps per vector, each
// product of a coefficient and a sample exact in its 64-bit lane. The sums wrap in 64 bits as the plain
// code's do, in whatever order, so every form gives the same bits. Included only by the files of the vector
// forms, between the target pragmas of their instruction set.

#include "dsp/FixedPoint.h"
#include "vector/Lanes.h"

#include <cstdint>

namespace decimatorlanes
{
namespace
{
// For each of count output samples n: the centre sample × 2^29 plus the taps from sample n on × their
// coefficients, shifted and saturated to 32 bits (HalfbandDecimator's dotStereo).
template <class L>
void dots (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR, const int32_t* centreL,
           const int32_t* centreR, int32_t* outL, int32_t* outR, int count) noexcept
{
    const int whole = numCoefs - numCoefs % L::N;
    for (int n = 0; n < count; ++n)
    {
        const int32_t* windowL = tapsL + n;
        const int32_t* windowR = tapsR + n;
        auto accL = L::zero(), accR = L::zero();
        for (int j = 0; j < whole; j += L::N)
        {
            const auto c = L::load (coefs + j);
            accL = L::add (accL, L::mul (c, L::load (windowL + j)));
            accR = L::add (accR, L::mul (c, L::load (windowR + j)));
        }
        uint64_t sumL = (uint64_t) ((int64_t) centreL[n] * (1 << 29)) + (uint64_t) L::sum (accL);
        uint64_t sumR = (uint64_t) ((int64_t) centreR[n] * (1 << 29)) + (uint64_t) L::sum (accR);
        for (int j = whole; j < numCoefs; ++j)
        {
            sumL += (uint64_t) ((int64_t) coefs[j] * windowL[j]);
            sumR += (uint64_t) ((int64_t) coefs[j] * windowR[j]);
        }
        outL[n] = fx::clamp32 ((int64_t) sumL >> 30);
        outR[n] = fx::clamp32 ((int64_t) sumR >> 30);
    }
}
} // namespace
} // namespace decimatorlanes
