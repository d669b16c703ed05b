/*
 * Decimates stereo by two with a half-band FIR: design builds the Q30 coefficients of the odd
 * offsets and checks whether the folded form applies. process pushes two samples per channel into
 * doubled circular histories, then filters around the sample half the taps back. The centre tap
 * 0.5 is applied apart from the coefficient table.
 */
#include "HalfbandDecimator.h"

#include "FixedPoint.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
}

double HalfbandDecimator::besselI0 (double z)
{
    double sum = 1.0;
    double factorial = 1.0;
    for (int k = 1; k <= 39; ++k)
    {
        factorial *= k;
        // Each term is (z/2)^k / k!, squared into the series term (z/2)^2k / (k!)^2.
        const double term = std::pow (z / 2.0, k) / factorial;
        sum += term * term;
    }
    return sum;
}

void HalfbandDecimator::design (int taps, double beta)
{
    if (taps > kMaxTaps)
        taps = kMaxTaps;
    numTaps = taps;
    half = taps / 2;
    numCoefs = 0;
    const double i0Beta = besselI0 (beta);
    for (int i = -half; i <= half; ++i)
    {
        // Even offsets other than the centre are zero in a half-band filter and are not stored;
        // taps 7 gives offsets −3, −1, 1, 3.
        if ((i & 1) == 0)
            continue;
        const double x = i * kPi / 2.0;
        const double r = (double) i / half;
        const double i0 = besselI0 (beta * std::sqrt (1.0 - r * r));
        // 0.5 sinc(iπ/2) times the Kaiser window, in Q30.
        coefs[numCoefs] = fx::round32 (0.5 * std::sin (x) / x * i0 / i0Beta * 1073741824.0);
        offsets[numCoefs] = i;
        ++numCoefs;
    }
    for (int j = 0; j < 2 * kMaxTaps; ++j)
        historyL[j] = historyR[j] = 0;
    write = 0;

    // The window and the sinc are even, so the coefficients are too; the folded filter relies on it.
    folded = numCoefs % 2 == 0;
    for (int j = 0; j < numCoefs && folded; ++j)
        folded = coefs[j] == coefs[numCoefs - 1 - j] && offsets[j] == -offsets[numCoefs - 1 - j]
                 && offsets[j] == 2 * (j - numCoefs / 2) + 1;
}

int32_t HalfbandDecimator::coefficientAt (int offset) const noexcept
{
    if (offset == 0)
        return 1 << 29;
    for (int j = 0; j < numCoefs; ++j)
        if (offsets[j] == offset)
            return coefs[j];
    return 0;
}

void HalfbandDecimator::push (int32_t l, int32_t r) noexcept
{
    // Each sample is written twice, numTaps apart, so any window of numTaps ending at the newest
    // sample is contiguous.
    historyL[write] = historyL[write + numTaps] = l;
    historyR[write] = historyR[write + numTaps] = r;
    if (++write >= numTaps)
        write = 0;
}

int32_t HalfbandDecimator::filter (const int32_t* history, int centre, const int32_t* coefs, const int32_t* offsets,
                                   int count) noexcept
{
    int64_t acc = (int64_t) history[centre] * (1 << 29);
    // The tap at offset i reads the sample i positions older than the centre.
    for (int j = 0; j < count; ++j)
        acc += (int64_t) coefs[j] * history[centre - offsets[j]];
    return fx::clamp32 (acc >> 30);
}

void HalfbandDecimator::filterFolded (int centre, int32_t& outL, int32_t& outR) const noexcept
{
    // h_i = h_−i: the two samples at ±i share one product. The 64-bit sums wrap exactly as the sums of
    // the single products do, so the results are the same. Both channels share the coefficient loads.
    const int pairs = numCoefs / 2;
    const int32_t* h = coefs + pairs; // h of the offsets 1, 3, 5, …
    const int32_t* l = historyL + centre;
    const int32_t* r = historyR + centre;
    // Unsigned sums make the wrap-around defined.
    uint64_t accL = (uint64_t) ((int64_t) l[0] * (1 << 29));
    uint64_t accR = (uint64_t) ((int64_t) r[0] * (1 << 29));
    for (int p = 0; p < pairs; ++p)
    {
        const int i = 2 * p + 1;
        const int64_t c = h[p];
        accL += (uint64_t) (c * ((int64_t) l[-i] + l[i]));
        accR += (uint64_t) (c * ((int64_t) r[-i] + r[i]));
    }
    outL = fx::clamp32 ((int64_t) accL >> 30);
    outR = fx::clamp32 ((int64_t) accR >> 30);
}

void HalfbandDecimator::process (const int32_t* inL, const int32_t* inR, int32_t* outL, int32_t* outR,
                                 int count) noexcept
{
    // Silence until design has run.
    if (numTaps <= 0)
    {
        for (int n = 0; n < count; ++n)
            outL[n] = outR[n] = 0;
        return;
    }
    for (int n = 0; n < count; ++n)
    {
        push (inL[2 * n], inR[2 * n]);
        push (inL[2 * n + 1], inR[2 * n + 1]);
        // The newest sample sits at numTaps + write − 1; with 2·half = numTaps − 1 the window runs
        // from write to numTaps + write − 1, inside the doubled buffer.
        const int centre = numTaps + write - half - 1;
        if (folded)
        {
            filterFolded (centre, outL[n], outR[n]);
        }
        else
        {
            outL[n] = filter (historyL, centre, coefs, offsets, numCoefs);
            outR[n] = filter (historyR, centre, coefs, offsets, numCoefs);
        }
    }
}
