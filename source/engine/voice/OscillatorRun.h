#pragma once
// The oscillator over the sub-samples of one control step at once, where nothing happens in them: no wrap,
// no pulse edge, no sync reset. The step's increment and threshold hold for all its sub-samples, so the
// phases follow by addition, the naive values need no corrections, and the correction queue moves on by the
// whole run in one go. The result is the same as stepping the sub-samples one by one.

#include "voice/Oscillator.h"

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

// One control step of an oscillator: the factor sub-samples from out and wraps at the step's increment and
// threshold, free-running or hard-synced to the master wrap fractions sync (nullptr: free); at once where
// nothing happens in the step, else sub-sample by sub-sample.
template <int W, int factor>
inline void oscillatorStepRun (Oscillator& o, uint32_t increment, uint32_t threshold, const int32_t* sync, int32_t* out,
                               int32_t* wraps) noexcept
{
    bool resets = false;
    if (sync != nullptr)
        for (int m = 0; m < factor; ++m)
            resets = resets || sync[m] >= 0;
    if (W >= 0 && ! resets && quietRun<W, factor> (o, increment, threshold, out, wraps))
        return;
    for (int m = 0; m < factor; ++m)
    {
        out[m] = sync == nullptr ? oscillatorStep (o, increment, W, threshold)
                                 : syncedStep (o, increment, W, threshold, sync[m]);
        wraps[m] = o.wrapFraction;
    }
}

// The same with the waveform chosen at run time.
template <int factor>
inline void oscillatorStepRunOf (int waveform, Oscillator& o, uint32_t increment, uint32_t threshold,
                                 const int32_t* sync, int32_t* out, int32_t* wraps) noexcept
{
    switch (waveform)
    {
        case wave::saw: oscillatorStepRun<wave::saw, factor> (o, increment, threshold, sync, out, wraps); break;
        case wave::pulse: oscillatorStepRun<wave::pulse, factor> (o, increment, threshold, sync, out, wraps); break;
        case wave::square: oscillatorStepRun<wave::square, factor> (o, increment, threshold, sync, out, wraps); break;
        case wave::sawPulse:
            oscillatorStepRun<wave::sawPulse, factor> (o, increment, threshold, sync, out, wraps);
            break;
        case wave::tri: oscillatorStepRun<wave::tri, factor> (o, increment, threshold, sync, out, wraps); break;
        case wave::noise: oscillatorStepRun<wave::noise, factor> (o, increment, threshold, sync, out, wraps); break;
        default: oscillatorStepRun<-1, factor> (o, increment, threshold, sync, out, wraps); break;
    }
}
