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
// coefficients, shifted and saturated to 32 bits (HalfbandDecimator's dotStereo). The lanes hold N consecutive
// output samples, so that each coefficient meets N windows at once and no sum crosses the lanes. The last
// vector's lanes beyond count read samples the line holds beyond the block (it is long enough) and are not
// stored.
template <class L>
void dots (const int32_t* coefs, int numCoefs, const int32_t* tapsL, const int32_t* tapsR, const int32_t* centreL,
           const int32_t* centreR, int32_t* outL, int32_t* outR, int count) noexcept
{
    using V = typename L::V;
    const V centreWeight = L::splat (1 << 29);
    const V lowest = L::splat (INT32_MIN), highest = L::splat (INT32_MAX);
    for (int n = 0; n < count; n += L::N)
    {
        V accL = L::mul (L::load (centreL + n), centreWeight);
        V accR = L::mul (L::load (centreR + n), centreWeight);
        for (int j = 0; j < numCoefs; ++j)
        {
            const V c = L::splat (coefs[j]);
            accL = L::add (accL, L::mul (c, L::load (tapsL + n + j)));
            accR = L::add (accR, L::mul (c, L::load (tapsR + n + j)));
        }
        const int lanes = count - n < L::N ? count - n : L::N;
        L::storeFirst (outL + n, L::minv (L::maxv (L::template sra<30> (accL), lowest), highest), lanes);
        L::storeFirst (outR + n, L::minv (L::maxv (L::template sra<30> (accR), lowest), highest), lanes);
    }
}
} // namespace
} // namespace decimatorlanes
