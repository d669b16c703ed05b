/*
 * Builds every shared table once, each entry a sample of a PortableMath function or of one of the
 * two residual polynomials, scaled and rounded half away from zero. get returns one static
 * instance, so the private constructor runs only on the first call.
 */
#include "dsp/DspTables.h"

#include "PortableMath.h"
#include "dsp/FixedPoint.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTanh004 = 0.03997868031116357;
constexpr double kTanh002 = 0.019997333759930933;
} // namespace

const DspTables& DspTables::get()
{
    static const DspTables tables; // built once, under the language's initialisation guard
    return tables;
}

double DspTables::stepResidual (double x)
{
    // The residual is zero outside (−2, 2). Just left of 0 it tends to +0.5 (2.75/6 + 1/24) and
    // just right of 0 to −0.5, a jump of −1 at the step.
    if (x <= -2.0 || x >= 2.0)
        return 0.0;
    if (x < -1.0)
    {
        const double u = x + 2.0;
        return u * u * u * u / 24.0;
    }
    if (x < 0.0)
        return (4.0 * x - 2.0 * x * x * x - 0.75 * x * x * x * x + 2.75) / 6.0 + 1.0 / 24.0;
    if (x < 1.0)
        return -((2.0 * x * x * x - 4.0 * x - 0.75 * x * x * x * x + 2.75) / 6.0 + 1.0 / 24.0);
    const double u = 2.0 - x;
    return -(u * u * u * u / 24.0);
}

double DspTables::rampResidual (double x)
{
    if (x <= -2.0 || x >= 2.0)
        return 0.0;
    // Even in x. At x = 0 it gives 1/120 + 0.225, and at |x| = 1 both pieces give 1/120, so it is
    // continuous there.
    const double a = std::fabs (x);
    if (a > 1.0)
    {
        const double u = 2.0 - a;
        return u * u * u * u * u / 120.0;
    }
    return (2.0 * x * x - 0.5 * x * x * x * x + 0.15 * a * a * a * a * a - 2.75 * a) / 6.0 + 1.0 / 120.0 - a / 24.0
        + 0.225;
}

DspTables::DspTables()
{
    // Unsigned because j = 4096 gives 2^31, one above INT32_MAX.
    for (int j = 0; j < kExpSize; ++j)
        expTable[j] = (uint32_t) fx::roundHalfAway (pmath::exp2 (j / 4096.0) * 1073741824.0);

    for (int j = 0; j < kTanhSize; ++j)
    {
        // j = 0 gives u = −8 and j = 4096 gives +8, the range tableLookup clips to. Subtracting
        // tanh(0.04) and tanh(0.02) makes j = 2048 (u = 0) read zero in the shifted shapes.
        const double u = (j - 2048) / 256.0;
        tanhTable[j] = fx::round32 (pmath::tanh (u) * 16777216.0);
        tanhAsymTable[j] = fx::round32 ((pmath::tanh (u + 0.04) - kTanh004) * 16777216.0);
        tanhSoftTable[j] = fx::round32 ((pmath::tanh (0.85 * u + 0.02) - kTanh002) / 0.85 * 16777216.0);
    }
    // The extra entry repeats the last, so a pair read there stays in bounds with zero slope.
    tanhTable[kTanhSize] = tanhTable[kTanhSize - 1];
    tanhAsymTable[kTanhSize] = tanhAsymTable[kTanhSize - 1];
    tanhSoftTable[kTanhSize] = tanhSoftTable[kTanhSize - 1];

    // k = 1024 repeats a full cycle, so the LFO's read of t[k + 1] at k = 1023 stays in range.
    for (int k = 0; k < kSineSize; ++k)
        sineTable[k] = fx::round32 (pmath::sin (2.0 * kPi * k / 1024.0) * 16777216.0);

    for (int l = 0; l < 4; ++l)
    {
        for (int k = 0; k < kResidualSize; ++k)
        {
            // The four rows cover the support (−2, 2), and entry 1024 of row l has the same x as
            // entry 0 of row l + 1.
            const double x = l + k / 1024.0 - 2.0;
            blepTable[l][k] = fx::round32 (stepResidual (x) * 16777216.0);
            blampTable[l][k] = fx::round32 (rampResidual (x) * 16777216.0);
        }
    }
}
