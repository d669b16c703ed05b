#include "voice/VoiceRender.h"

#include "voice/VoiceOutputPass.h"

#include "dsp/FixedPoint.h"
#include "dsp/Lfo.h"
#include "vector/VectorForms.h"
#include "voice/Drift.h"
#include "voice/Mixer.h"
#include "voice/NoiseDraws.h"
#include "voice/OscillatorRun.h"
#include "voice/Portamento.h"
#include "voice/VoiceControl.h"

namespace
{
// Pass 1: the voice's control step (VoiceControl.h), kept for the later passes; then the noise draws of the
// step's sub-samples.
struct ControlContext : VoiceStepContext
{
    int factor;
    int32_t levelNoise;

    explicit ControlContext (const BlockParams& bp) noexcept
        : VoiceStepContext (bp), factor (bp.factor), levelNoise (bp.levelNoise)
    {
    }
};

// Control step k of voice j of the group.
inline void controlStep (Voice& v, const BlockParams& bp, const ControlContext& x, GroupScratch& g, int j,
                         int k) noexcept
{
    const int factor = x.factor;
    voiceStep (v, bp, x, k);
    g.inc1 (k)[j] = v.inc1;
    g.inc2 (k)[j] = v.inc2;
    g.pwThreshold (k)[j] = v.pwThreshold;
    g.dco2Level (k)[j] = v.dco2Level;
    g.cutoff (k)[j] = v.cutoffCoef;
    // The amplifier's gain ramps from the previous step's target to this one across the sub-samples.
    if (factor == 4)
        for (int m = 1; m <= 4; ++m)
            g.gain (k * 4 + m - 1)[j] = interpolatedGain (v.ampGain, v.ampTarget, m, 4);
    else
        for (int m = 1; m <= 2; ++m)
            g.gain (k * 2 + m - 1)[j] = interpolatedGain (v.ampGain, v.ampTarget, m, 2);
    v.ampGain = v.ampTarget;
}

// The control pass of m voices (1 … kSideBySide) from voice j of the group, step by step side by side:
// after each step the noise of its sub-samples, drawn for all of them together.
void controlPass (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    // Two voices or more step side by side in vectors where the processor has them.
    if (const VectorForm* f = vectorforms::chosen();
        f != nullptr && m > 1 && f->controlPass (voices, m, bp, g, j, count))
        return;
    const ControlContext x (bp);
    uint32_t* states[GroupScratch::kSideBySide];
    for (int b = 0; b < m; ++b)
        states[b] = &voices[b]->random;
    for (int k = 0; k < count; ++k)
    {
        for (int b = 0; b < m; ++b)
            controlStep (*voices[b], bp, x, g, j + b, k);
        drawNoise (states, m, x.levelNoise, x.factor, g.noise (k * x.factor) + j, g.lanes);
    }
}

// One oscillator over the n sub-samples of the chunk, free-running, or hard-synced to the master wrap
// fractions sync (sync == nullptr: free), with the waveform and the oversampling factor constants of the
// loop. The increments come one per step (inc[k × stride], perStep) or one per sub-sample (inc[i]); the
// thresholds one per step (threshold[k × thresholdStride]). Where they hold for whole control steps, the
// steps in which nothing happens run at once.
struct Increments
{
    const uint32_t* inc;
    int stride;   // between the steps' increments
    bool perStep; // else one per sub-sample
    const uint32_t* threshold;
    int thresholdStride;
};

template <int W, int factor>
void runOscillator (Oscillator& osc, const Increments& x, const int32_t* sync, int32_t* out, int32_t* wraps,
                    int n) noexcept
{
    Oscillator o = osc;
    for (int k = 0, first = 0; first < n; ++k, first += factor)
    {
        const uint32_t threshold = x.threshold[k * x.thresholdStride];
        if (x.perStep)
        {
            oscillatorStepRun<W, factor> (o, x.inc[k * x.stride], threshold, sync == nullptr ? nullptr : sync + first,
                                          out + first, wraps + first);
            continue;
        }
        for (int i = first; i < first + factor; ++i)
        {
            out[i] = sync == nullptr ? oscillatorStep (o, x.inc[i], W, threshold)
                                     : syncedStep (o, x.inc[i], W, threshold, sync[i]);
            wraps[i] = o.wrapFraction;
        }
    }
    osc = o;
}

template <int factor>
void runOscillatorOf (int waveform, Oscillator& osc, const Increments& x, const int32_t* sync, int32_t* out,
                      int32_t* wraps, int n) noexcept
{
    switch (waveform)
    {
        case wave::saw: runOscillator<wave::saw, factor> (osc, x, sync, out, wraps, n); break;
        case wave::pulse: runOscillator<wave::pulse, factor> (osc, x, sync, out, wraps, n); break;
        case wave::square: runOscillator<wave::square, factor> (osc, x, sync, out, wraps, n); break;
        case wave::sawPulse: runOscillator<wave::sawPulse, factor> (osc, x, sync, out, wraps, n); break;
        case wave::tri: runOscillator<wave::tri, factor> (osc, x, sync, out, wraps, n); break;
        case wave::noise: runOscillator<wave::noise, factor> (osc, x, sync, out, wraps, n); break;
        default: runOscillator<-1, factor> (osc, x, sync, out, wraps, n); break;
    }
}

// The oscillator at the chunk's factor.
void runOscillator (const BlockParams& bp, int waveform, Oscillator& osc, const Increments& x, const int32_t* sync,
                    int32_t* out, int32_t* wraps, int n) noexcept
{
    if (bp.factor == 4)
        runOscillatorOf<4> (waveform, osc, x, sync, out, wraps, n);
    else
        runOscillatorOf<2> (waveform, osc, x, sync, out, wraps, n);
}

// Pass 2: each oscillator over all sub-samples of the chunk in turn (the coupling of the cross-
// modulation modes and of the sub runs one way only, from the oscillator run first), then the mixer sum.
void oscillatorPass (Voice& v, const BlockParams& bp, GroupScratch& g, int j, int count) noexcept
{
    OscillatorScratch& o = g.oscillators;
    using namespace mixdetail;
    const int n = bp.factor * count;
    const int mode = bp.xmodMode;
    const int lanes = g.lanes;
    const Increments inc1 { g.inc1 (0) + j, lanes, true, g.pwThreshold (0) + j, lanes };
    const Increments inc2 { g.inc2 (0) + j, lanes, true, g.pwThreshold (0) + j, lanes };
    bool dco2Runs = true;
    switch (mode)
    {
        case xmod::sync1:
            runOscillator (bp, bp.wave1, v.dco1, inc1, nullptr, o.d1, o.wrap1, n);
            runOscillator (bp, bp.wave2, v.dco2, inc2, o.wrap1, o.d2, o.wrap2, n);
            break;
        case xmod::sync2:
            runOscillator (bp, bp.wave2, v.dco2, inc2, nullptr, o.d2, o.wrap2, n);
            runOscillator (bp, bp.wave1, v.dco1, inc1, o.wrap2, o.d1, o.wrap1, n);
            break;
        case xmod::crossMod:
        {
            runOscillator (bp, bp.wave1, v.dco1, inc1, nullptr, o.d1, o.wrap1, n);
            for (int i = 0; i < n; ++i)
                o.work[i] = modulatedIncrement (o.d1[i], bp.xmodDepth, g.inc2 (i / bp.factor)[j]);
            const Increments modulated { o.work, 1, false, g.pwThreshold (0) + j, lanes };
            runOscillator (bp, bp.wave2, v.dco2, modulated, nullptr, o.d2, o.wrap2, n);
            break;
        }
        case xmod::ring:
            runOscillator (bp, bp.wave1, v.dco1, inc1, nullptr, o.d1, o.wrap1, n);
            runOscillator (bp, bp.wave2, v.dco2, inc2, nullptr, o.d2, o.wrap2, n);
            break;
        default:
            runOscillator (bp, bp.wave1, v.dco1, inc1, nullptr, o.d1, o.wrap1, n);
            dco2Runs = dco2Audible (bp);
            if (dco2Runs)
                runOscillator (bp, bp.wave2, v.dco2, inc2, nullptr, o.d2, o.wrap2, n);
            break;
    }

    // The sub: its divider counts DCO-1's wraps whether it sounds or not.
    const int32_t division = subDivision (bp.subType);
    for (int i = 0; i < n; ++i)
        o.subReset[i] = subDivider (v.subCount, o.wrap1[i], division);
    const bool subRuns = bp.levelSub > 0;
    if (subRuns)
    {
        // The sub's increments, one per step; its wrap fractions, which nothing reads, take DCO-2's place.
        for (int k = 0; k < count; ++k)
            o.work[k] = subIncrement (g.inc1 (k)[j], division);
        static const uint32_t threshold = kSubThreshold;
        const Increments sub { o.work, 1, true, &threshold, 0 };
        runOscillator (bp, subWaveform (bp.subType), v.sub, sub, o.subReset, o.sub, o.wrap2, n);
    }

    // The mixer sum of each sub-sample (the levels in registers: the stores into the rows could otherwise
    // be taken for stores into the block parameters).
    const int factor = bp.factor;
    const int32_t depth = bp.xmodDepth, level1 = bp.levelD1, levelSub = subRuns ? bp.levelSub : 0;
    int32_t* mix = g.mix (0) + j;
    const int32_t* noise = g.noise (0) + j;
    if (mode != xmod::ring && ! dco2Runs && ! subRuns)
    {
        // DCO-1 alone: the sum below without its terms of 0.
        for (int i = 0; i < n; ++i)
            mix[i * lanes] = (int32_t) (fx::mulQ24 (o.d1[i], level1) + noise[i * lanes]);
        return;
    }
    for (int k = 0; k < count; ++k)
    {
        const int32_t level2 = g.dco2Level (k)[j];
        for (int i = k * factor; i < (k + 1) * factor; ++i)
        {
            int64_t h;
            if (mode == xmod::ring)
                h = ringPart (o.d1[i], o.d2[i], depth, level2);
            else
                h = dco2Runs ? fx::mulQ24 (level2, o.d2[i]) : 0;
            h += fx::mulQ24 (o.d1[i], level1) + fx::mulQ24 (subRuns ? o.sub[i] : 0, levelSub);
            mix[i * lanes] = (int32_t) (h + noise[i * lanes]);
        }
    }
}

} // namespace

void renderVoiceGroup (Voice* const* voices, int n, GroupScratch& scratch, const BlockParams& bp, int32_t* mixL,
                       int32_t* mixR, int count) noexcept
{
    if (count < 1)
        return;
    scratch.lanes = GroupScratch::lanesFor (n);
    for (int j = 0; j < n; j += GroupScratch::kSideBySide)
    {
        const int m = n - j < GroupScratch::kSideBySide ? n - j : GroupScratch::kSideBySide;
        controlPass (voices + j, m, bp, scratch, j, count);
        if (const VectorForm* f = vectorforms::chosen();
            f != nullptr && m > 1 && f->oscillatorPass (voices + j, m, bp, scratch, j, count))
            continue;
        for (int b = 0; b < m; ++b)
            oscillatorPass (*voices[j + b], bp, scratch, j + b, count);
    }
    voiceOutputPass (voices, n, scratch, bp, mixL, mixR, count);
}
