// The run of one control step's sub-samples at once against the same sub-samples stepped one by one.

#include "dsp/FixedPoint.h"
#include "voice/Oscillator.h"
#include "voice/OscillatorRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// For 4000 random oscillator states, runs quietRun on one copy and single oscillatorStep calls on
// another. A refused run must leave the oscillator untouched and hide an event. An accepted run
// must match every sub-sample's output and wrap fraction, and end in the same state.
template <int W, int factor>
void checkRuns (const char* name)
{
    // A fixed seed makes each failing trial reproducible; each xorshift32 call advances it.
    uint32_t random = 0x2545f491u;
    int quiet = 0, refused = 0;
    for (int trial = 0; trial < 4000; ++trial)
    {
        Oscillator a;
        a.phase = fx::xorshift32 (random);
        // The top 24 random bits minus 2^23 give a curvature from −2^23 to 2^23 − 1.
        a.sawCurvature = (int32_t) (fx::xorshift32 (random) >> 8) - (1 << 23);
        for (int l = 0; l < 4; ++l)
            a.queue[l] = (int32_t) fx::xorshift32 (random);
        // 77 is a marker that shows whether a refused run wrote the wrap fraction.
        a.wrapFraction = 77;
        // Increments from below the minimum to large ones, so that runs near every event are met.
        const uint32_t increment = trial % 7 == 0 ? 5u : (fx::xorshift32 (random) >> (trial % 5 + 3));
        const uint32_t threshold = fx::xorshift32 (random);
        Oscillator b = a;

        int32_t outRun[4] = {}, wrapsRun[4] = {};
        const bool ran = quietRun<W, factor> (a, increment, threshold, outRun, wrapsRun);
        if (! ran)
        {
            ++refused;
            EXPECT_EQ (a.phase, b.phase) << name << ": a refused run changed the oscillator";
            EXPECT_EQ (a.wrapFraction, 77) << name;
            // A refused run must hold an event: one of its single steps wraps or crosses the pulse edge.
            bool event = false;
            for (int m = 0; m < factor; ++m)
            {
                // This is the same floor oscillatorStep applies, so the event test uses the
                // distance the step really moves.
                const int64_t n = increment < kMinIncrement ? kMinIncrement : increment;
                // The crossing is checked on the phase before each step, which is why it comes
                // ahead of oscillatorStep.
                event = event || oscdetail::crossesEvent (b.phase, (int64_t) b.phase + n, W, threshold);
                oscillatorStep (b, increment, W, threshold);
            }
            EXPECT_TRUE (event || W == wave::noise) << name << " refused a quiet run, trial " << trial;
            continue;
        }
        ++quiet;
        for (int m = 0; m < factor; ++m)
        {
            const int32_t out = oscillatorStep (b, increment, W, threshold);
            ASSERT_EQ (outRun[m], out) << name << ", trial " << trial << ", sub-sample " << m;
            // wrapsRun[m] must equal the wrap fraction left by the m-th single step.
            ASSERT_EQ (wrapsRun[m], b.wrapFraction) << name << ", trial " << trial;
        }
        ASSERT_EQ (a.phase, b.phase) << name << ", trial " << trial;
        for (int l = 0; l < 4; ++l)
            ASSERT_EQ (a.queue[l], b.queue[l]) << name << ", trial " << trial << ", slot " << l;
        ASSERT_EQ (a.lastOutput, b.lastOutput) << name;
        ASSERT_EQ (a.wrapFraction, b.wrapFraction) << name;
    }
    // Both counts above 100 show that the random inputs reach both branches; noise must refuse
    // every run.
    if (W != wave::noise)
    {
        EXPECT_GT (quiet, 100) << name;
        EXPECT_GT (refused, 100) << name;
    }
    else
    {
        EXPECT_EQ (quiet, 0) << name;
    }
}

template <int factor>
void checkAllWaves()
{
    const std::string f = " at factor " + std::to_string (factor);
    checkRuns<wave::saw, factor> (("saw" + f).c_str());
    checkRuns<wave::pulse, factor> (("pulse" + f).c_str());
    checkRuns<wave::square, factor> (("square" + f).c_str());
    checkRuns<wave::sawPulse, factor> (("saw+pulse" + f).c_str());
    checkRuns<wave::tri, factor> (("triangle" + f).c_str());
    checkRuns<wave::noise, factor> (("noise" + f).c_str());
}

TEST (OscillatorRun, QuietRunsMatchSingleStepsAndEventsAreRefused)
{
    // Each waveform is checked at factors 2 and 4.
    checkAllWaves<2>();
    checkAllWaves<4>();
}
} // namespace
