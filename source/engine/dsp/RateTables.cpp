/*
 * Computes Q30 one-pole coefficients as (1 − e^(−step)) × 2^30, rounded half away from zero. The
 * table fillers sample them on logarithmic grids of time constants or cutoffs.
 */
#include "dsp/RateTables.h"

#include "dsp/FixedPoint.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kOneQ30 = 1073741824.0;
} // namespace

namespace rates
{
void fillEnvCoefTable (int32_t* table, double rate)
{
    // Entry 4096 is a time constant of 2^0 = 1 s.
    for (int i = 0; i < kEnvCoefSize; ++i)
        table[i] = fx::round32 ((1.0 - std::exp (-1.0 / (std::pow (2.0, i / 256.0 - 16.0) * rate))) * kOneQ30);
}

void fillCutoffCoefTable (int32_t* table, double osRate)
{
    for (int i = 0; i < kCutoffCoefSize; ++i)
    {
        // Entry 192 is 30 Hz. The clip at 0.4 × osRate keeps the highest entries equal.
        const double f = std::min (15.0 * std::pow (2.0, i / 192.0), 0.4 * osRate);
        table[i] = fx::round32 ((1.0 - std::exp (-2.0 * kPi * f / osRate)) * kOneQ30);
    }
}
} // namespace rates

int32_t onePoleCoefficient (double f, double rate)
{
    return fx::round32 ((1.0 - std::exp (-2.0 * kPi * std::min (f, 0.49 * rate) / rate)) * kOneQ30);
}

int32_t timeConstantCoefficient (double seconds, double rate)
{
    return fx::round32 ((1.0 - std::exp (-1.0 / (seconds * rate))) * kOneQ30);
}
