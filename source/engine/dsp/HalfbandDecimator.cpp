#include "dsp/HalfbandDecimator.h"

#include "dsp/FixedPoint.h"
#include "vector/VectorForms.h"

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
        if ((i & 1) == 0)
            continue;
        const double x = i * kPi / 2.0;
        const double r = (double) i / half;
        const double i0 = besselI0 (beta * std::sqrt (1.0 - r * r));
        coefs[numCoefs] = fx::round32 (0.5 * std::sin (x) / x * i0 / i0Beta * 1073741824.0);
        offsets[numCoefs] = i;
        ++numCoefs;
    }
    // The taps meet one phase of the input (the later sample of each pair when half is odd), the centre
    // the other; the centre sample lies centreDelay samples of its phase behind the newest.
    tapsOnOddInputs = (half & 1) != 0;
    centreDelay = tapsOnOddInputs ? (half - 1) / 2 : half / 2;
    for (int j = 0; j < kLine; ++j)
        tapsL[j] = tapsR[j] = centreL[j] = centreR[j] = 0;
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

namespace
{
// The two channels' sums of the centre sample × 2^29 and the taps × their window, wrapping in 64 bits,
// shifted and saturated to 32 bits. Integer sums in any order, so every compiled form agrees (the vector
// forms: DecimatorLanes.h).
void dotStereo (const int32_t* coefs, const int32_t* windowL, const int32_t* windowR, int count, int32_t centreL,
                int32_t centreR, int32_t& outL, int32_t& outR) noexcept
{
    uint64_t accL = (uint64_t) ((int64_t) centreL * (1 << 29));
    uint64_t accR = (uint64_t) ((int64_t) centreR * (1 << 29));
    for (int j = 0; j < count; ++j)
    {
        accL += (uint64_t) ((int64_t) coefs[j] * windowL[j]);
        accR += (uint64_t) ((int64_t) coefs[j] * windowR[j]);
    }
    outL = fx::clamp32 ((int64_t) accL >> 30);
    outR = fx::clamp32 ((int64_t) accR >> 30);
}
} // namespace

void HalfbandDecimator::processBlock (const int32_t* inL, const int32_t* inR, int32_t* outL, int32_t* outR,
                                      int count) noexcept
{
    // The taps' phase keeps numCoefs − 1 samples before the block, the centre's phase centreDelay.
    const int keepTaps = numCoefs > 0 ? numCoefs - 1 : 0;
    const int first = tapsOnOddInputs ? 1 : 0; // which sample of each input pair meets the taps
    for (int n = 0; n < count; ++n)
    {
        tapsL[keepTaps + n] = inL[2 * n + first];
        tapsR[keepTaps + n] = inR[2 * n + first];
        centreL[centreDelay + n] = inL[2 * n + 1 - first];
        centreR[centreDelay + n] = inR[2 * n + 1 - first];
    }
    if (const VectorForm* f = vectorforms::chosen(); f != nullptr)
        f->decimatorDots (coefs, numCoefs, tapsL, tapsR, centreL, centreR, outL, outR, count);
    else
        for (int n = 0; n < count; ++n)
            dotStereo (coefs, tapsL + n, tapsR + n, numCoefs, centreL[n], centreR[n], outL[n], outR[n]);
    for (int j = 0; j < keepTaps; ++j)
    {
        tapsL[j] = tapsL[count + j];
        tapsR[j] = tapsR[count + j];
    }
    for (int j = 0; j < centreDelay; ++j)
    {
        centreL[j] = centreL[count + j];
        centreR[j] = centreR[count + j];
    }
}

void HalfbandDecimator::process (const int32_t* inL, const int32_t* inR, int32_t* outL, int32_t* outR,
                                 int count) noexcept
{
    if (numTaps <= 0)
    {
        for (int n = 0; n < count; ++n)
            outL[n] = outR[n] = 0;
        return;
    }
    for (int done = 0; done < count; done += kBlock)
    {
        const int n = count - done < kBlock ? count - done : kBlock;
        processBlock (inL + 2 * done, inR + 2 * done, outL + done, outR + done, n);
    }
}
