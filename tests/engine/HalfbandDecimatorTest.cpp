/*
 * Checks HalfbandDecimator against an independent double-precision Kaiser-windowed half-band sinc,
 * which it holds in Q30 fixed point. Each test runs for two designs. The tests check the
 * coefficient layout, that the impulse response reproduces the taps, DC gain and Nyquist
 * rejection, saturation at the int32 limits, and that a redesign clears the filter history. Every
 * vector form must give exactly the bits of the plain form. Each output consumes two
 * interleaved-in-time input samples per channel, so inputs are always twice the output count.
 */
#include "dsp/HalfbandDecimator.h"

#include "dsp/FixedPoint.h"
#include "vector/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// I0 by its power series, evaluated independently of the decimator's own loop.
double seriesI0 (double z)
{
    double sum = 1.0;
    // Terms ((z/2)^k / k!)^2 peak near k = z/2; at z = 10, the largest value tested, they fall far
    // below double precision well before k = 39.
    for (int k = 1; k <= 39; ++k)
    {
        const double term = std::pow (z / 2.0, k) / std::tgamma (k + 1.0);
        sum += term * term;
    }
    return sum;
}

// Half-band sinc 0.5·sin(iπ/2)/(iπ/2) times the Kaiser window I0(β√(1−(i/half)²))/I0(β), scaled by
// 2^30 and rounded. Called only for odd i, so x is never zero. For example, i = 1 gives 1/π ≈
// 0.318 before the window.
int32_t expectedCoefficient (int i, int half, double beta)
{
    const double x = i * M_PI / 2.0;
    const double r = (double) i / half;
    return (int32_t) std::llround (0.5 * std::sin (x) / x * seriesI0 (beta * std::sqrt (1.0 - r * r)) / seriesI0 (beta)
                                   * 1073741824.0);
}

// One filter design under test: its total tap count and its Kaiser β.
struct Design
{
    int taps;
    double beta;
};

class DecimatorDesign : public ::testing::TestWithParam<Design>
{
protected:
    HalfbandDecimator d;
    void SetUp() override { d.design (GetParam().taps, GetParam().beta); }
};

TEST_P (DecimatorDesign, CoefficientsFollowKaiserWindowedSinc)
{
    const int half = GetParam().taps / 2;
    EXPECT_EQ (d.coefficientCount(), half + 1);
    // The centre tap is 0.5 in Q30, the half-band gain at the middle.
    EXPECT_EQ (d.coefficientAt (0), 1 << 29);
    for (int i = -half; i <= half; ++i)
    {
        if (i % 2 == 0)
        {
            if (i != 0)
                EXPECT_EQ (d.coefficientAt (i), 0) << i;
            continue;
        }
        EXPECT_NEAR (d.coefficientAt (i), expectedCoefficient (i, half, GetParam().beta), 1) << i;
        EXPECT_EQ (d.coefficientAt (i), d.coefficientAt (-i)) << i;
    }
    // Indices past the last stored tap read as zero.
    EXPECT_EQ (d.coefficientAt (half + 2), 0);
}

TEST_P (DecimatorDesign, ImpulseResponseReproducesTaps)
{
    const int half = GetParam().taps / 2;
    // With half odd, i = 2n − half runs over odd taps from −half up to half + 2, so the last
    // outputs meet zero taps past the end.
    const int outCount = half + 2;
    std::vector<int32_t> inL (2 * outCount, 0), inR (2 * outCount, 0), outL (outCount), outR (outCount);
    const int32_t A = 1 << 24;
    inL[1] = A;  // an impulse at an odd input position meets the odd taps
    inR[0] = -A; // at an even position only the centre tap
    d.process (inL.data(), inR.data(), outL.data(), outR.data(), outCount);
    for (int n = 0; n < outCount; ++n)
    {
        const int i = 2 * n - half;
        // Each output is input × tap in Q30, shifted down by 30 bits.
        EXPECT_EQ (outL[n], (int32_t) (((int64_t) A * d.coefficientAt (i)) >> 30)) << n;
        // The centre tap 2^29 halves −2^24 to −2^23, and it appears only at output half/2, which
        // is 7 for 31 taps.
        EXPECT_EQ (outR[n], n == half / 2 ? -(1 << 23) : 0) << n;
    }
}

TEST_P (DecimatorDesign, PassesDcAndRemovesNyquist)
{
    const int count = 200;
    std::vector<int32_t> dc (2 * count, 1 << 24), alt (2 * count), outL (count), outR (count);
    for (int n = 0; n < 2 * count; ++n)
        alt[n] = (n & 1) ? (1 << 24) : -(1 << 24);
    d.process (dc.data(), alt.data(), outL.data(), outR.data(), count);
    // After 200 outputs even the 127-tap design is filled, so the last output shows the settled DC
    // gain of 1 and the Nyquist residue, each within 2^12.
    EXPECT_NEAR (outL[count - 1], 1 << 24, 1 << 12);
    EXPECT_NEAR (outR[count - 1], 0, 1 << 12);
}

TEST_P (DecimatorDesign, SaturatesToThirtyTwoBits)
{
    const int count = 100;
    std::vector<int32_t> in (2 * count), outL (count), outR (count);
    // A full-scale waveform shaped to excite the filter's overshoot.
    for (int n = 0; n < 2 * count; ++n)
        in[n] = ((n / 8) & 1) ? INT32_MAX : INT32_MIN;
    d.process (in.data(), in.data(), outL.data(), outR.data(), count);
    bool hitMax = false;
    // Overshoot would exceed int32, so at least one output must sit pinned at a limit.
    for (int32_t v : outL)
        hitMax = hitMax || v == INT32_MAX || v == INT32_MIN;
    EXPECT_TRUE (hitMax);
}

TEST_P (DecimatorDesign, RedesignClearsHistory)
{
    std::vector<int32_t> loud (64, 1 << 24), quiet (64, 0), outL (32), outR (32);
    d.process (loud.data(), loud.data(), outL.data(), outR.data(), 32);
    d.design (GetParam().taps, GetParam().beta);
    // Zeros in after the redesign must give exact zeros out, which only holds if the loud history
    // was discarded.
    d.process (quiet.data(), quiet.data(), outL.data(), outR.data(), 32);
    for (int n = 0; n < 32; ++n)
        EXPECT_EQ (outL[n], 0);
}

TEST_P (DecimatorDesign, EveryFormGivesThePlainBits)
{
    // Blocks of many lengths (vectors filled, partly filled, several blocks in one call) of signals from quiet to
    // the 32-bit limits, where the sums wrap and the outputs saturate.
    const int counts[] = { 1, 7, 32, 33, 64, 100, 3, 16 };
    // The xorshift seed is fixed so every form sees the same inputs.
    uint32_t random = 0x2545f491u;
    std::vector<std::vector<int32_t>> inputs;
    for (int count : counts)
    {
        std::vector<int32_t> in (2 * (size_t) count);
        for (int32_t& x : in)
        {
            const uint32_t r = fx::xorshift32 (random);
            // One value in four keeps the full 32 bits. The rest are arithmetic-shifted right by 8
            // to 15 bits, chosen by the top three bits of r.
            x = (r & 3) == 0 ? (int32_t) r : (int32_t) r >> (8 + (int) (r >> 29));
        }
        inputs.push_back (in);
    }
    // A full-scale square wave whose overshoot saturates the outputs.
    std::vector<int32_t> square (120);
    for (size_t n = 0; n < square.size(); ++n)
        square[n] = ((n / 8) & 1) ? INT32_MAX : INT32_MIN;
    inputs.push_back (square);
    auto render = [&] (cpu::Form form)
    {
        cpu::limitForm (form);
        // One decimator serves all blocks, so history carries from one call into the next, as it
        // does in the engine.
        HalfbandDecimator dec;
        dec.design (GetParam().taps, GetParam().beta);
        std::vector<int32_t> out;
        for (const auto& in : inputs)
        {
            const int count = (int) in.size() / 2;
            std::vector<int32_t> outL ((size_t) count), outR ((size_t) count);
            // The right channel is the left reversed, so the two channels carry different data.
            std::vector<int32_t> right (in.rbegin(), in.rend());
            dec.process (in.data(), right.data(), outL.data(), outR.data(), count);
            out.insert (out.end(), outL.begin(), outL.end());
            out.insert (out.end(), outR.begin(), outR.end());
        }
        // Restores the widest form so later code is not left limited.
        cpu::limitForm (cpu::Form::avx512);
        return out;
    };
    const std::vector<int32_t> plain = render (cpu::Form::plain);
    for (cpu::Form form : { cpu::Form::avx2, cpu::Form::avx512 })
    {
        cpu::limitForm (form);
        // Limiting to a form the processor lacks leaves a lower one active, so comparing
        // cpu::form() tells whether this form is present.
        const bool available = cpu::form() == form;
        cpu::limitForm (cpu::Form::avx512);
        if (! available)
            continue;
        const std::vector<int32_t> vectors = render (form);
        ASSERT_EQ (vectors.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ (vectors[i], plain[i]) << "form " << (int) form << ", output " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Stages, DecimatorDesign, ::testing::Values (Design { 31, 8.0 }, Design { 127, 10.0 }));

TEST (HalfbandDecimator, BesselSeriesMatchesLibrary)
{
    // Relative tolerance, since I0(10) is in the thousands.
    for (double z : { 0.0, 1.0, 8.0, 10.0 })
        EXPECT_NEAR (HalfbandDecimator::besselI0 (z), seriesI0 (z), 1e-12 * seriesI0 (z)) << z;
    EXPECT_DOUBLE_EQ (HalfbandDecimator::besselI0 (0.0), 1.0);
}
} // namespace
