#pragma once
// The oscillator pass with X-MOD OFF written over a lane type (Lanes.h): DCO-1, DCO-2 and the sub of N
// voices step by step, then their mixer sums. In a step in which nothing happens to any of a voice's
// oscillators (no wrap, no pulse edge, no reset of the sub: quietRun's case) its lane runs the step at once
// in the vector; a voice with such an event runs that step in the plain code (oscillatorStepRun), from the
// same state. Each lane leaves exactly what the plain pass leaves for its voice. Included only by the files
// of the vector forms, between the target pragmas of their instruction set.

#include "dsp/FixedPoint.h"
#include "vector/CpuFeatures.h"
#include "vector/Lanes.h"
#include "voice/BlockParams.h"
#include "voice/Mixer.h"
#include "voice/Oscillator.h"
#include "voice/OscillatorRun.h"
#include "voice/Voice.h"
#include "voice/VoiceRender.h"

#include <cstdint>

namespace oscillatorlanes
{
namespace
{
// The moving state of one oscillator of N voices, kept in memory between the steps so that a voice's
// plain step can take it up.
template <class L>
struct OscillatorState
{
    alignas (64) int64_t phase[L::N], q0[L::N], q1[L::N], q2[L::N], q3[L::N], wrap[L::N], last[L::N];
    typename L::V curvature;

    void load (Voice* const* voices, int count, Oscillator Voice::*which) noexcept
    {
        // Lanes without a voice run on the first voice's state, and are never taken back.
        for (int j = 0; j < L::N; ++j)
            give (j, j < count ? voices[j]->*which : voices[0]->*which);
        curvature = lanes::fromRecords<L> (voices, count, [which] (const Voice& v) { return (v.*which).sawCurvature; });
    }

    void store (Voice* const* voices, int count, Oscillator Voice::*which) const noexcept
    {
        for (int j = 0; j < count; ++j)
            take (j, voices[j]->*which);
    }

    // Lane j's state into an oscillator (its other fields are the voice's own) and back.
    void take (int j, Oscillator& o) const noexcept
    {
        o.phase = (uint32_t) phase[j];
        o.queue[0] = (int32_t) q0[j];
        o.queue[1] = (int32_t) q1[j];
        o.queue[2] = (int32_t) q2[j];
        o.queue[3] = (int32_t) q3[j];
        o.wrapFraction = (int32_t) wrap[j];
        o.lastOutput = (int32_t) last[j];
    }
    void give (int j, const Oscillator& o) noexcept
    {
        phase[j] = o.phase;
        q0[j] = o.queue[0];
        q1[j] = o.queue[1];
        q2[j] = o.queue[2];
        q3[j] = o.queue[3];
        wrap[j] = o.wrapFraction;
        last[j] = o.lastOutput;
    }
};

template <class L>
struct Run
{
    using V = typename L::V;
    using M = typename L::M;

    // naiveWave of each lane.
    VELMOR_LANE_INLINE static V naive (int waveform, V phase, V threshold, V curvature)
    {
        switch (waveform)
        {
            case wave::saw:
            {
                // The bend fits 32 bits and the result is taken to them: only the products' low halves count.
                const V r = L::sub (L::template srl<7> (phase), L::splat (fx::kOneQ24));
                const V bend = L::sub (L::template srl<24> (L::mul (r, r)), L::splat (5592405));
                return L::sext32 (L::add (r, L::template srl<24> (L::mul (bend, curvature))));
            }
            case wave::pulse:
                return L::sub (L::select (L::lt (phase, threshold), L::splat (1 << 25), L::zero()),
                               L::template srl<7> (threshold));
            case wave::square:
                return L::select (L::lt (phase, L::splat (0x80000000ll)), L::splat (fx::kOneQ24),
                                  L::splat (-fx::kOneQ24));
            case wave::sawPulse:
            {
                const V sum = L::add (naive (wave::pulse, phase, threshold, curvature),
                                      naive (wave::saw, phase, threshold, curvature));
                return L::sext32 (L::template srl<24> (L::mul (sum, L::splat (oscdetail::kSawPulseGain))));
            }
            default: // TRI
            {
                const V p = L::template srl<6> (phase);
                return L::select (L::lt (phase, L::splat (0x80000000ll)), L::sub (L::splat (fx::kOneQ24), p),
                                  L::sub (p, L::splat (3 * fx::kOneQ24)));
            }
        }
    }

    // The lanes whose step from phase with increment n (already raised to the least increment) crosses an
    // event of the waveform (crossesEvent).
    VELMOR_LANE_INLINE static M event (int waveform, V phase, V end, V threshold)
    {
        const M wraps = L::gt (end, L::splat (0xffffffffll));
        if (waveform == wave::saw)
            return wraps;
        const V g = waveform == wave::pulse || waveform == wave::sawPulse ? threshold : L::splat (0x80000000ll);
        return L::orm (wraps, L::andm (L::lt (phase, g), L::notm (L::gt (g, end))));
    }

    // quietRun of every lane over one step: the outputs into out (factor rows of N), the state moved on.
    template <int factor>
    VELMOR_LANE_INLINE static void quiet (OscillatorState<L>& s, int waveform, V n, V threshold, int32_t (*out)[L::N])
    {
        const V phase = L::load64 (s.phase);
        V v[factor];
        V p = phase;
        for (int m = 0; m < factor; ++m)
        {
            p = L::add (p, n);
            v[m] = naive (waveform, p, threshold, s.curvature);
        }
        const V q0 = L::load64 (s.q0), q1 = L::load64 (s.q1), q2 = L::load64 (s.q2), q3 = L::load64 (s.q3);
        L::store (out[0], q0);
        L::store (out[1], q1);
        if (factor == 4)
        {
            const V o3 = L::sext32 (L::add (q3, v[1]));
            L::store (out[2], L::add (q2, v[0]));
            L::store (out[3], o3);
            L::store64 (s.q0, v[2]);
            L::store64 (s.q1, v[3]);
            L::store64 (s.last, o3);
        }
        else
        {
            L::store64 (s.q0, L::sext32 (L::add (q2, v[0])));
            L::store64 (s.q1, L::sext32 (L::add (q3, v[1])));
            L::store64 (s.last, q1);
        }
        L::store64 (s.q2, L::zero());
        L::store64 (s.q3, L::zero());
        L::store64 (s.wrap, L::splat (-1));
        L::store64 (s.phase, p);
    }

    // The increment the oscillator runs at (raised to the least increment) and where it ends.
    VELMOR_LANE_INLINE static V atLeast (V inc) { return L::maxv (inc, L::splat (kMinIncrement)); }
};

// The pass over count voices (1 … N) from voice j of the group.
template <class L, int factor>
void oscillatorBlock (Voice* const* voices, int count, const BlockParams& bp, GroupScratch& g, int j,
                      int steps) noexcept
{
    using R = Run<L>;
    using V = typename L::V;
    using M = typename L::M;
    const bool dco2Runs = mixdetail::dco2Audible (bp);
    const bool subRuns = bp.levelSub > 0;
    const int32_t division = mixdetail::subDivision (bp.subType);
    const int subWave = mixdetail::subWaveform (bp.subType);
    const int subShift = division == 4 ? 2 : 1;

    OscillatorState<L> dco1, dco2, sub;
    dco2.curvature = sub.curvature = L::zero(); // unread while they do not run
    dco1.load (voices, count, &Voice::dco1);
    if (dco2Runs)
        dco2.load (voices, count, &Voice::dco2);
    if (subRuns)
        sub.load (voices, count, &Voice::sub);
    const M active = L::firstLanes (count);
    const V level1 = L::splat (bp.levelD1), levelSub = L::splat (subRuns ? bp.levelSub : 0);

    alignas (64) int32_t out1[factor][L::N], out2[factor][L::N], outSub[factor][L::N];
    for (int m = 0; m < factor; ++m)
        for (int b = 0; b < L::N; ++b)
            out2[m][b] = outSub[m][b] = 0;

    for (int k = 0; k < steps; ++k)
    {
        const V inc1 = R::atLeast (L::loadFirstU (g.inc1 (k) + j, count));
        const V inc2 = R::atLeast (L::loadFirstU (g.inc2 (k) + j, count));
        const V subInc = R::atLeast (L::srlv (L::loadFirstU (g.inc1 (k) + j, count), L::splat (subShift)));
        const V threshold = L::loadFirstU (g.pwThreshold (k) + j, count);
        const V subThreshold = L::splat (mixdetail::kSubThreshold);

        // The voices with an event in this step. A reset of the sub follows a wrap of DCO-1.
        const V phase1 = L::load64 (dco1.phase);
        M events =
            R::event (bp.wave1, phase1, L::add (phase1, L::template shl < factor == 4 ? 2 : 1 > (inc1)), threshold);
        if (dco2Runs)
        {
            const V phase2 = L::load64 (dco2.phase);
            events = L::orm (events,
                             R::event (bp.wave2, phase2,
                                       L::add (phase2, L::template shl < factor == 4 ? 2 : 1 > (inc2)), threshold));
        }
        if (subRuns)
        {
            const V phase3 = L::load64 (sub.phase);
            events =
                L::orm (events,
                        R::event (subWave, phase3, L::add (phase3, L::template shl < factor == 4 ? 2 : 1 > (subInc)),
                                  subThreshold));
        }
        events = L::andm (events, active);

        // The voices with an event run the step in the plain code, from the state before it.
        Oscillator taken1, taken2, takenSub;
        alignas (64) int32_t plain1[L::N][factor], plain2[L::N][factor], plainSub[L::N][factor];
        const bool anyEvent = L::any (events);
        if (anyEvent)
        {
            const lanes::Unpacked<L> i1 (inc1), i2 (inc2), is (subInc), t (threshold);
            for (int b = 0; b < count; ++b)
            {
                if (! L::lane (events, b))
                    continue;
                Voice& v = *voices[b];
                int32_t wraps[factor], resets[factor], scratch[factor];
                taken1 = v.dco1;
                dco1.take (b, taken1);
                oscillatorStepRunOf<factor> (bp.wave1, taken1, (uint32_t) i1[b], (uint32_t) t[b], nullptr, plain1[b],
                                             wraps);
                if (dco2Runs)
                {
                    taken2 = v.dco2;
                    dco2.take (b, taken2);
                    oscillatorStepRunOf<factor> (bp.wave2, taken2, (uint32_t) i2[b], (uint32_t) t[b], nullptr,
                                                 plain2[b], scratch);
                }
                for (int m = 0; m < factor; ++m)
                    resets[m] = mixdetail::subDivider (v.subCount, wraps[m], division);
                if (subRuns)
                {
                    takenSub = v.sub;
                    sub.take (b, takenSub);
                    oscillatorStepRunOf<factor> (subWave, takenSub, (uint32_t) is[b], mixdetail::kSubThreshold, resets,
                                                 plainSub[b], scratch);
                }
                // Kept apart until the vectors below have moved every lane on.
                v.dco1 = taken1;
                if (dco2Runs)
                    v.dco2 = taken2;
                if (subRuns)
                    v.sub = takenSub;
            }
        }

        // Every lane at once; the lanes with an event take their plain results back afterwards.
        R::template quiet<factor> (dco1, bp.wave1, inc1, threshold, out1);
        if (dco2Runs)
            R::template quiet<factor> (dco2, bp.wave2, inc2, threshold, out2);
        if (subRuns)
            R::template quiet<factor> (sub, subWave, subInc, subThreshold, outSub);
        if (anyEvent)
            for (int b = 0; b < count; ++b)
            {
                if (! L::lane (events, b))
                    continue;
                const Voice& v = *voices[b];
                dco1.give (b, v.dco1);
                if (dco2Runs)
                    dco2.give (b, v.dco2);
                if (subRuns)
                    sub.give (b, v.sub);
                for (int m = 0; m < factor; ++m)
                {
                    out1[m][b] = plain1[b][m];
                    if (dco2Runs)
                        out2[m][b] = plain2[b][m];
                    if (subRuns)
                        outSub[m][b] = plainSub[b][m];
                }
            }

        // The mixer sums of the step's sub-samples, taken to 32 bits: only the low halves of the products count.
        const V level2 = L::loadFirst (g.dco2Level (k) + j, count);
        for (int m = 0; m < factor; ++m)
        {
            const int i = k * factor + m;
            V h = L::add (L::template srl<24> (L::mul (level2, L::load (out2[m]))),
                          L::template srl<24> (L::mul (L::load (out1[m]), level1)));
            h = L::add (h, L::template srl<24> (L::mul (L::load (outSub[m]), levelSub)));
            L::storeFirst (g.mix (i) + j, L::add (h, L::loadFirst (g.noise (i) + j, count)), count);
        }
    }

    dco1.store (voices, count, &Voice::dco1);
    if (dco2Runs)
        dco2.store (voices, count, &Voice::dco2);
    if (subRuns)
        sub.store (voices, count, &Voice::sub);
}

// The pass of m voices, N at a time, where the oscillator scope holds (VectorScope.h).
template <class L>
void oscillatorPass (Voice* const* voices, int m, const BlockParams& bp, GroupScratch& g, int j, int steps) noexcept
{
    for (int b = 0; b < m; b += L::N)
    {
        const int count = m - b < L::N ? m - b : L::N;
        if (bp.factor == 4)
            oscillatorBlock<L, 4> (voices + b, count, bp, g, j + b, steps);
        else
            oscillatorBlock<L, 2> (voices + b, count, bp, g, j + b, steps);
    }
}
} // namespace
} // namespace oscillatorlanes
