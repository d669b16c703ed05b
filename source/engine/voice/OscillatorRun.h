#pragma once
// The oscillator over the sub-samples of one control step at once, where nothing happens in them: no wrap,
// no pulse edge, no sync reset. The step's increment and threshold hold for all its sub-samples, so the
// phases follow by addition, the naive values need no corrections, and the correction queue moves on by the
// whole run in one go. The result is the same as stepping the sub-samples one by one.

#include "Oscillator.h"

#include <cstdint>

// Steps the oscillator through the factor (2 or 4) sub-samples of one control step with the increment and
// threshold of that step, writing their outputs and wrap fractions (−1), and returns true; returns false
// and leaves everything untouched when the run would cross an event, or for the NOISE waveform.
template <int W, int factor>
inline bool quietRun (Oscillator& osc, uint32_t increment, uint32_t threshold, int32_t* out, int32_t* wraps) noexcept
{
    using namespace oscdetail;
    if (W == wave::noise)
        return false;
    const int64_t n = increment < kMinIncrement ? kMinIncrement : increment;
    const int64_t end = (int64_t) osc.phase + factor * n;
    // The phase only grows within the run, so the run crosses an event exactly when one of its steps does.
    if (crossesEvent (osc.phase, end, W, threshold))
        return false;

    int32_t v[factor];
    for (int m = 0; m < factor; ++m)
        v[m] = naiveWave (osc, (uint32_t) ((int64_t) osc.phase + (m + 1) * n), W, threshold);

    // The queue after the run: each step outputs slot 0, moves the slots on, and enters its naive value
    // into slot 1; all additions wrap at 32 bits as the single steps' do.
    int32_t* q = osc.queue;
    auto add = [] (int32_t a, int32_t b) { return (int32_t) ((uint32_t) a + (uint32_t) b); };
    if (factor == 4)
    {
        out[0] = q[0];
        out[1] = q[1];
        out[2] = add (q[2], v[0]);
        out[3] = add (q[3], v[1]);
        q[0] = v[2];
        q[1] = v[3];
    }
    else
    {
        out[0] = q[0];
        out[1] = q[1];
        q[0] = add (q[2], v[0]);
        q[1] = add (q[3], v[1]);
    }
    q[2] = q[3] = 0;
    for (int m = 0; m < factor; ++m)
        wraps[m] = -1;
    osc.wrapFraction = -1;
    osc.lastOutput = out[factor - 1];
    osc.phase = (uint32_t) end;
    return true;
}
