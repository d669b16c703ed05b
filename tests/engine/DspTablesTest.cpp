#include "PortableMath.h"
#include "dsp/DspTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
int64_t q (double v, double scale)
{
    return std::llround (v * scale);
}

const double kQ24 = 16777216.0;
const double kQ30 = 1073741824.0;

TEST (DspTables, ExpTableFollowsPowerOfTwo)
{
    const DspTables& t = DspTables::get();
    EXPECT_EQ (t.expTable[0], 1u << 30);
    EXPECT_EQ (t.expTable[4096], 1u << 31);
    EXPECT_EQ (t.expTable[2048], (uint32_t) q (std::sqrt (2.0), kQ30));
    for (int j : { 1, 77, 1000, 3333, 4095 })
        EXPECT_EQ (t.expTable[j], (uint32_t) q (std::exp2 (j / 4096.0), kQ30)) << j;
}

TEST (DspTables, TanhFamilyEntries)
{
    const DspTables& t = DspTables::get();
    for (int j : { 0, 1, 1000, 2047, 2048, 2049, 3000, 4095, 4096 })
    {
        const double u = (j - 2048) / 256.0;
        EXPECT_EQ (t.tanhTable[j], q (std::tanh (u), kQ24)) << j;
        EXPECT_EQ (t.tanhAsymTable[j], q (std::tanh (u + 0.04) - std::tanh (0.04), kQ24)) << j;
        EXPECT_EQ (t.tanhSoftTable[j], q ((std::tanh (0.85 * u + 0.02) - std::tanh (0.02)) / 0.85, kQ24)) << j;
    }
    // Both offset tables pass through 0 at u = 0.
    EXPECT_EQ (t.tanhTable[2048], 0);
    EXPECT_EQ (t.tanhAsymTable[2048], 0);
    EXPECT_EQ (t.tanhSoftTable[2048], 0);
    EXPECT_EQ (t.tanhTable[4096], -t.tanhTable[0]);
}

// A table entry and how far the exact value it rounds lies from the nearest rounding boundary (in units of
// the entry's last bit): an entry whose value lies at distance d from the boundary comes out the same from
// any function whose error, times the table's scale, stays below d.
struct Rounded
{
    int64_t entry;
    double clearance;
};

Rounded roundExact (DoubleDouble v)
{
    const double n = std::round (v.hi);
    const double rest = (v.hi - n) + v.lo; // exact but for the last bit of lo: |v.hi − n| ≤ 1/2
    const int64_t entry = (int64_t) n + (rest > 0.5 ? 1 : (rest < -0.5 ? -1 : 0));
    const double fraction = rest > 0.5 ? rest - 1.0 : (rest < -0.5 ? rest + 1.0 : rest);
    return { entry, 0.5 - std::fabs (fraction) };
}

// Every entry of the exponential, tanh and sine tables equals its exact value (computed in double-double
// arithmetic from the same double arguments) rounded, and lies clear of a rounding boundary by more than any
// C library's error could bridge: entries of up to 2^31 by 1e-5 of their last bit (40 ulps of the double
// product), the others by 1e-6 (above 250 ulps of 1.0 before the scaling by 2^24). So no platform's tanh,
// exp2 or sin could build other tables, and the project's own functions build these on all of them.
TEST (DspTables, EntriesAreTheirExactValuesRoundedAndClearOfBoundaries)
{
    const DspTables& t = DspTables::get();
    const DoubleDouble tanh004 = pmath::tanhWide (0.04);
    const DoubleDouble tanh002 = pmath::tanhWide (0.02);
    struct Worst
    {
        const char* table;
        double margin;
        double clearance = 1.0;
        int at = -1;
    };
    Worst worst[] = { { "expTable", 1e-5 },
                      { "tanhTable", 1e-6 },
                      { "tanhAsymTable", 1e-6 },
                      { "tanhSoftTable", 1e-6 },
                      { "sineTable", 1e-6 } };
    const auto check = [&worst] (int table, int index, int64_t entry, DoubleDouble exact)
    {
        const Rounded r = roundExact (exact);
        EXPECT_EQ (entry, r.entry) << worst[table].table << "[" << index << "]";
        if (r.clearance < worst[table].clearance)
        {
            worst[table].clearance = r.clearance;
            worst[table].at = index;
        }
    };

    for (int j = 0; j < DspTables::kExpSize; ++j)
        check (0, j, t.expTable[j], dd::scale (pmath::exp2Wide (j / 4096.0), kQ30));
    for (int j = 0; j < DspTables::kTanhSize; ++j)
    {
        const double u = (j - 2048) / 256.0;
        check (1, j, t.tanhTable[j], dd::scale (pmath::tanhWide (u), kQ24));
        check (2, j, t.tanhAsymTable[j], dd::scale (dd::sub (pmath::tanhWide (u + 0.04), tanh004), kQ24));
        check (3, j, t.tanhSoftTable[j],
               dd::scale (dd::div (dd::sub (pmath::tanhWide (0.85 * u + 0.02), tanh002), 0.85), kQ24));
    }
    for (int k = 0; k < DspTables::kSineSize; ++k)
        check (4, k, t.sineTable[k], dd::scale (pmath::sinWide (2.0 * M_PI * k / 1024.0), kQ24));

    for (const Worst& w : worst)
        EXPECT_GT (w.clearance, w.margin)
            << w.table << "[" << w.at << "] lies " << w.clearance << " of its last bit from a rounding boundary";
}

TEST (DspTables, SineTableCoversOneCycle)
{
    const DspTables& t = DspTables::get();
    EXPECT_EQ (t.sineTable[0], 0);
    EXPECT_EQ (t.sineTable[256], 1 << 24);
    EXPECT_EQ (t.sineTable[768], -(1 << 24));
    EXPECT_EQ (t.sineTable[1024], 0);
    EXPECT_EQ (t.sineTable[100], q (std::sin (2.0 * M_PI * 100 / 1024.0), kQ24));
}

TEST (DspTables, StepResidualIsBandLimitedUnitStepMinusStep)
{
    const DspTables& t = DspTables::get();
    EXPECT_EQ (t.blepTable[0][0], 0);                    // x = −2
    EXPECT_EQ (t.blepTable[3][1024], 0);                 // x = 2
    EXPECT_EQ (t.blepTable[1][0], q (1.0 / 24.0, kQ24)); // x = −1 from both formulas
    EXPECT_EQ (t.blepTable[0][1024], t.blepTable[1][0]);
    EXPECT_EQ (
        t.blepTable[1][1023],
        q ((4 * -1.0 / 1024 - 2 * std::pow (-1.0 / 1024, 3) - 0.75 * std::pow (1.0 / 1024, 4) + 2.75) / 6 + 1.0 / 24,
           kQ24));
    EXPECT_EQ (t.blepTable[2][0], -(1 << 23)); // x = 0: the residual jumps from +0.5 to −0.5
    EXPECT_EQ (t.blepTable[1][1024], -(1 << 23));
    EXPECT_EQ (t.blepTable[3][512], q (-std::pow (0.5, 4) / 24, kQ24)); // x = 1.5
    // Odd symmetry around the step: R1(−x) = −R1(x).
    for (int k : { 1, 100, 500, 1023 })
        EXPECT_EQ (t.blepTable[0][k], -t.blepTable[3][1024 - k]) << k;
}

TEST (DspTables, RampResidualIsSymmetric)
{
    const DspTables& t = DspTables::get();
    EXPECT_EQ (t.blampTable[0][0], 0);
    EXPECT_EQ (t.blampTable[3][1024], 0);
    const double centre = 1.0 / 120.0 + 0.225;
    EXPECT_EQ (t.blampTable[2][0], q (centre, kQ24));
    EXPECT_EQ (t.blampTable[0][512], q (std::pow (0.5, 5) / 120.0, kQ24)); // x = −1.5
    for (int k : { 3, 256, 700, 1024 })
        EXPECT_EQ (t.blampTable[1][k], t.blampTable[2][1024 - k]) << k;
    // Continuous at |x| = 1.
    EXPECT_EQ (t.blampTable[1][0], q (1.0 / 120.0, kQ24));
    EXPECT_EQ (t.blampTable[3][0], t.blampTable[1][0]);
}

TEST (TableLookup, InterpolatesAndClipsAtEight)
{
    const int32_t* tanh = DspTables::get().tanhTable;
    EXPECT_EQ (tableLookup (tanh, 0), tanh[2048]);
    EXPECT_EQ (tableLookup (tanh, 1 << 16), tanh[2049]);
    EXPECT_EQ (tableLookup (tanh, (1 << 16) + (1 << 15)), tanh[2049] + ((tanh[2050] - tanh[2049]) >> 1));
    EXPECT_EQ (tableLookup (tanh, -0x8000000), tanh[0]);
    EXPECT_EQ (tableLookup (tanh, INT32_MIN), tanh[0]);
    EXPECT_EQ (tableLookup (tanh, INT32_MAX), tanh[4096]);
    EXPECT_EQ (tableLookup (tanh, 0x7ffffff),
               tanh[4095] + (int32_t) (((int64_t) (tanh[4096] - tanh[4095]) * 0xffff) >> 16));
    // A negative input between entries interpolates upward from the entry below.
    const int32_t x = -(3 << 16) - 100;
    const int i = (x + 0x8000000) >> 16;
    EXPECT_EQ (i, 2044);
    EXPECT_EQ (tableLookup (tanh, x), tanh[i] + (int32_t) (((int64_t) (tanh[i + 1] - tanh[i]) * (x & 0xffff)) >> 16));
    // Between entries the interpolation stays close to the function itself.
    EXPECT_NEAR (tableLookup (tanh, 1 << 20), std::tanh (1.0 / 16.0) * 16777216.0, 4.0);
    EXPECT_NEAR (tableLookup (tanh, -(5 << 22) + 12345), std::tanh ((-(5 << 22) + 12345) / 16777216.0) * 16777216.0,
                 20.0);
}

TEST (DspTables, BuiltOnceForAllThreads)
{
    const DspTables* seen[4] = {};
    std::thread threads[4];
    for (int i = 0; i < 4; ++i)
        threads[i] = std::thread ([&seen, i] { seen[i] = &DspTables::get(); });
    for (auto& th : threads)
        th.join();
    for (auto* p : seen)
        EXPECT_EQ (p, &DspTables::get());
}
} // namespace
