// Each parameter curve against its inverse: the value a quantity is read back as is the value that gave it,
// across the whole range, and the ends of each range are where the panel says they are.
#include "ParamCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Pairs a curve from a normalized value v in [0, 1] to a quantity with the inverse that reads the
// quantity back as v.
struct CurveCase
{
    const char* name;
    float (*forward) (float);
    float (*inverse) (float);
    float atZero, atOne; // the quantity at v = 0 and v = 1
};

// Each row gives the quantity the panel shows at both ends of the curve's range.
const CurveCase kCurves[] = {
    { "envelope time", curve::envSecondsF, curve::envValueF, 0.0015f, 12.0f },
    { "attack time", curve::attackSecondsF, curve::attackValueF, 0.0008f, 8.0f },
    { "LFO rate", curve::lfoHzF, curve::lfoValueF, 0.05f, 30.0f },
    { "cutoff", curve::cutoffHzF, curve::cutoffValueF, 15.0f, 19352.4f },
    { "HPF", curve::hpfHzF, curve::hpfValueF, 18.0f, 1323.5f },
    { "glide time", curve::glideSecondsF, curve::glideValueF, 0.004f, 3.004f },
    { "LFO delay", curve::lfoDelaySecondsF, curve::lfoDelayValueF, 0.0f, 5.0f },
    { "master gain", curve::masterGainF, curve::masterValueF, 0.0f, 1.6f },
};
} // namespace

TEST (ParamCurves, EachInverseReadsBackTheValueThatGaveTheQuantity)
{
    for (const CurveCase& c : kCurves)
    {
        // The absolute 1e-7 keeps a nonzero margin for the rows whose atZero is 0 (LFO delay,
        // master gain), where a purely relative margin would demand exact equality.
        EXPECT_NEAR (c.forward (0.0f), c.atZero, c.atZero * 1e-5f + 1e-7f) << c.name;
        // Only a relative margin is needed here, as every atOne in the table is nonzero.
        EXPECT_NEAR (c.forward (1.0f), c.atOne, c.atOne * 2e-4f) << c.name;
        for (int i = 1; i <= 100; ++i)
        {
            // v runs 0.01 to 1.00 in steps of 0.01; the zero end is left to the exact check after
            // the loop.
            const float v = (float) i / 100.0f;
            EXPECT_NEAR (c.inverse (c.forward (v)), v, 2e-5f) << c.name << " at " << v;
        }
        // Exact, not near: the quantity at the bottom of the range must read back as exactly 0.
        EXPECT_EQ (c.inverse (c.atZero), 0.0f) << c.name << ": the floor reads as 0";
    }
}

TEST (ParamCurves, DoubleFormsAgreeWithTheSingleForms)
{
    for (int i = 0; i <= 100; ++i)
    {
        const float v = (float) i / 100.0f;
        EXPECT_NEAR (curve::envSeconds (v), curve::envSecondsF (v), curve::envSeconds (v) * 1e-6) << v;
        EXPECT_NEAR (curve::attackSeconds (v), curve::attackSecondsF (v), curve::attackSeconds (v) * 1e-6) << v;
        EXPECT_NEAR (curve::hpfHz (v), curve::hpfHzF (v), curve::hpfHz (v) * 1e-6) << v;
        // Cutoff semitones are counted above 15 Hz, the cutoff's floor, so v = 0 gives 15 Hz and 0
        // semitones.
        EXPECT_NEAR (curve::cutoffSemitones (v), 12.0 * std::log2 (curve::cutoffHzF (v) / 15.0), 1e-4) << v;
        // The double forms are checked against their own inverse within 1e-9; the LFO round trip
        // below goes through the float form and gets 1e-6.
        EXPECT_NEAR (curve::envValue (curve::envSeconds (v)), v, 1e-9) << v;
        EXPECT_NEAR (curve::attackValue (curve::attackSeconds (v)), v, 1e-9) << v;
        EXPECT_NEAR (curve::lfoValue (curve::lfoHzF (v)), v, 1e-6) << v;
        // The floor of the HPF curve reading as 0 is already checked on its float form in the test
        // above.
        if (v > 0.0f)
            EXPECT_NEAR (curve::hpfValue (curve::hpfHz (v)), v, 1e-6) << v;
    }
}
