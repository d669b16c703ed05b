#pragma once
// The output pass written over a lane type (Lanes.h): HPF, bass boost, VCF and amplifier of N voices per
// vector, one voice in each 64-bit lane. A lane's value is the voice's 32-bit integer in the lane's low half;
// the high half is scratch, except where a full 64-bit product is formed. Every step is the plain pass's
// integer arithmetic (FilterChain.h):
//   - a product shifted and truncated to 32 bits keeps the same low 32 bits whether the 64-bit product is
//     shifted arithmetically or logically, and sums truncated to 32 bits wrap alike;
//   - the differences the plain pass forms in 64 bits fit 32 bits here, because the pass runs only while
//     the mixer sums and the filter states it starts from lie within ±2^29 (VectorScope.h; otherwise the
//     plain pass runs);
//   - the amplifier's 64-bit chain runs in vectors while every lane's filter output lies within ±2^27, and
//     lane by lane in the plain code otherwise.
// Included only by the files of the vector forms, between the target pragmas of their instruction set.

#include "dsp/DspTables.h"
#include "vector/CpuFeatures.h"
#include "vector/Lanes.h"
#include "voice/Amplifier.h"
#include "voice/BlockParams.h"
#include "voice/Voice.h"
#include "voice/VoiceRender.h"

#include <cstdint>

namespace outputlanes
{
namespace
{
// Filter outputs the vector amplifier accepts.
constexpr int32_t kAmplifierLimit = 1 << 27;

template <class L>
struct Pass
{
    using V = typename L::V;

    // (int32) ((a × b) >> s) of the low halves.
    template <int s>
    VELMOR_LANE_INLINE static V mulShift (V a, V b)
    {
        return L::template srl<s> (L::mul (a, b));
    }

    // fx::clamp32 ((int64_t) a − b) of 32-bit a and b: the difference, or the limit it ran past.
    VELMOR_LANE_INLINE static V subSaturated (V a, V b)
    {
        const V r = L::sub (a, b);
        const auto overflow = L::negative32 (L::andv (L::xorv (a, b), L::xorv (a, r)));
        const V limit = L::xorv (L::template sra32<31> (a), L::splat (0x7fffffff));
        return L::select (overflow, limit, r);
    }

    // tableLookup of every lane. Inputs beyond ±2^27 are clamped to exactly ±2^27, where the interpolation
    // reads the first or the last entry with a zero fraction: the plain lookup's clip. Each lane reads its
    // entry and the next as one pair (the tables carry a copy of their last entry behind it).
    VELMOR_LANE_INLINE static V lookup (const int32_t* table, V x)
    {
        const V xc = L::min32 (L::max32 (x, L::splat (-0x8000000)), L::splat (0x8000000));
        const V index = L::template srl<16> (L::andv (L::add (xc, L::splat (0x8000000)), L::splat (0xffffffffll)));
        const V pair = L::gatherPairs (table, index);
        const V diff = L::sub (L::template srl<32> (pair), pair);
        const V fraction = L::andv (xc, L::splat (0xffff));
        return L::add (pair, mulShift<16> (diff, fraction));
    }

    // The filter and amplifier states of N voices.
    struct States
    {
        V hpf, boost, s0, s1, s2, s3, t0, t1, t2, t3, prev, panLeft, panRight;

        void load (Voice* const* voices, int count)
        {
            auto field = [&] (auto get) { return lanes::fromRecords<L> (voices, count, get); };
            hpf = field ([] (const Voice& v) { return v.hpfState; });
            boost = field ([] (const Voice& v) { return v.boostState; });
            s0 = field ([] (const Voice& v) { return v.ladder.s[0]; });
            s1 = field ([] (const Voice& v) { return v.ladder.s[1]; });
            s2 = field ([] (const Voice& v) { return v.ladder.s[2]; });
            s3 = field ([] (const Voice& v) { return v.ladder.s[3]; });
            t0 = field ([] (const Voice& v) { return v.ladder.t[0]; });
            t1 = field ([] (const Voice& v) { return v.ladder.t[1]; });
            t2 = field ([] (const Voice& v) { return v.ladder.t[2]; });
            t3 = field ([] (const Voice& v) { return v.ladder.t[3]; });
            prev = field ([] (const Voice& v) { return v.ladder.prevS4; });
            // Lanes without a voice have no pan: they add nothing.
            panLeft = field ([] (const Voice& v) { return v.panLeft; });
            panRight = field ([] (const Voice& v) { return v.panRight; });
        }

        void store (Voice* const* voices, int count) const
        {
            using U = lanes::Unpacked<L>;
            const U h (hpf), b (boost), a0 (s0), a1 (s1), a2 (s2), a3 (s3), b0 (t0), b1 (t1), b2 (t2), b3 (t3),
                p (prev);
            for (int j = 0; j < count; ++j)
            {
                Voice& v = *voices[j];
                v.hpfState = (int32_t) h[j];
                v.boostState = (int32_t) b[j];
                v.ladder.s[0] = (int32_t) a0[j];
                v.ladder.s[1] = (int32_t) a1[j];
                v.ladder.s[2] = (int32_t) a2[j];
                v.ladder.s[3] = (int32_t) a3[j];
                v.ladder.t[0] = (int32_t) b0[j];
                v.ladder.t[1] = (int32_t) b1[j];
                v.ladder.t[2] = (int32_t) b2[j];
                v.ladder.t[3] = (int32_t) b3[j];
                v.ladder.prevS4 = (int32_t) p[j];
            }
        }
    };

    struct Settings
    {
        V hpfCoef, boostAmount, boostCoef, driveIn, resonance, resonanceComp, driveOut;
        bool twelveDb;
    };

    // The amplifier of N lanes: resonance compensation, drive out and gain g, then the soft tanh, doubled.
    VELMOR_LANE_INLINE static V amplifier (const Settings& S, V y, V g)
    {
        const V w = mulShift<24> (mulShift<24> (y, S.resonanceComp), S.driveOut);
        // (w × g) >> 25, clamped to ±2^27 in 64 bits before its low half is taken.
        V p = L::mul (w, g);
        const V top = L::splat ((int64_t) 1 << 52);
        const V bottom = L::splat (-((int64_t) 1 << 52));
        p = L::select (L::gt (p, L::splat (((int64_t) 1 << 52) + ((1 << 25) - 1))), top, p);
        p = L::select (L::gt (bottom, p), bottom, p);
        const V o = lookup (dspTables.tanhSoftTable, L::template srl<25> (p));
        return L::add (o, o);
    }

    // True when a lane's filter output y lies beyond the vector amplifier's range.
    VELMOR_LANE_INLINE static bool amplifierOutOfRange (V y)
    {
        const V v = L::sext32 (y);
        return L::any (L::orm (L::gt (v, L::splat (kAmplifierLimit)), L::lt (v, L::splat (-kAmplifierLimit))));
    }

// One sub-sample of H groups of N lanes, stage by stage across the groups, so that the groups' long
// dependency chains run interleaved: leaves each lane's output before the pan in out.
#define EACH_GROUP _Pragma ("GCC unroll 4") for (int h = 0; h < H; ++h)

    template <int H>
    VELMOR_LANE_INLINE static void subSample (States* L_, const Settings& S, const V* x, const V* coef, const V* g,
                                              const BlockParams& bp, V* out)
    {
        // High-pass, then the bass boost's low shelf, then the ladder's input stage with the averaged
        // stage-4 feedback.
        V in[H];
        EACH_GROUP
        {
            States& s = L_[h];
            s.hpf = L::add (s.hpf, mulShift<30> (L::sub (x[h], s.hpf), S.hpfCoef));
            const V hp = L::sub (x[h], s.hpf);
            s.boost = L::add (s.boost, mulShift<30> (L::sub (hp, s.boost), S.boostCoef));
            const V b = L::add (hp, mulShift<24> (S.boostAmount, s.boost));
            const V driven = mulShift<24> (S.driveIn, b);
            const V feedback =
                mulShift<24> (S.resonance, L::add (L::template sra32<1> (s.s3), L::template sra32<1> (s.prev)));
            s.prev = s.s3;
            in[h] = subSaturated (driven, feedback);
        }
        EACH_GROUP in[h] = lookup (dspTables.tanhAsymTable, in[h]);

        // The four stages.
        const int32_t* tanh = dspTables.tanhTable;
        EACH_GROUP L_[h].s0 = L::add (L_[h].s0, mulShift<30> (L::sub (in[h], L_[h].t0), coef[h]));
        EACH_GROUP L_[h].t0 = lookup (tanh, L_[h].s0);
        EACH_GROUP L_[h].s1 = L::add (L_[h].s1, mulShift<30> (L::sub (L_[h].t0, L_[h].t1), coef[h]));
        EACH_GROUP L_[h].t1 = lookup (tanh, L_[h].s1);
        EACH_GROUP L_[h].s2 = L::add (L_[h].s2, mulShift<30> (L::sub (L_[h].t1, L_[h].t2), coef[h]));
        EACH_GROUP L_[h].t2 = lookup (tanh, L_[h].s2);
        EACH_GROUP L_[h].s3 = L::add (L_[h].s3, mulShift<30> (L::sub (L_[h].t2, L_[h].t3), coef[h]));
        EACH_GROUP L_[h].t3 = lookup (tanh, L_[h].s3);

        // The amplifier.
        EACH_GROUP
        {
            const V y = S.twelveDb ? L_[h].s1 : L_[h].s3;
            if (! amplifierOutOfRange (y))
            {
                out[h] = amplifier (S, y, g[h]);
                continue;
            }
            const lanes::Unpacked<L> ys (y), gains (g[h]);
            alignas (64) int64_t values[L::N];
            for (int j = 0; j < L::N; ++j)
                values[j] = amplifierOut ((int32_t) ys[j], bp.resonanceComp, bp.driveOut, (int32_t) gains[j]);
            out[h] = L::load64 (values);
        }
    }

#undef EACH_GROUP

    // H groups of N lanes (the voices from lane 0) side by side.
    template <int H, int factor>
    static void run (Voice* const* voices, int n, const GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                     int32_t* mixR, int count)
    {
        const Settings S { L::splat (bp.hpfCoef),   L::splat (bp.boostAmount),
                           L::splat (bp.boostCoef), L::splat (bp.driveIn),
                           L::splat (bp.resonance), L::splat (bp.resonanceComp),
                           L::splat (bp.driveOut),  bp.twelveDb };
        States states[H];
        for (int h = 0; h < H; ++h)
        {
            const int first = L::N * h;
            states[h].load (voices + first, n - first < L::N ? (n - first > 0 ? n - first : 0) : L::N);
        }

        for (int k = 0; k < count; ++k)
        {
            V coef[H];
            for (int h = 0; h < H; ++h)
                coef[h] = L::load (g.cutoff (k) + L::N * h);
            for (int i = k * factor; i < (k + 1) * factor; ++i)
            {
                V x[H], gain[H], o[H];
                for (int h = 0; h < H; ++h)
                {
                    x[h] = L::load (g.mix (i) + L::N * h);
                    gain[h] = L::load (g.gain (i) + L::N * h);
                }
                subSample<H> (states, S, x, coef, gain, bp, o);
                V left = L::zero(), right = L::zero();
                for (int h = 0; h < H; ++h)
                {
                    left = L::add (left, mulShift<24> (o[h], states[h].panLeft));
                    right = L::add (right, mulShift<24> (o[h], states[h].panRight));
                }
                // The lanes' low halves summed: the 32-bit sums of the plain pass, wrapped alike.
                const uint64_t sums = L::sum32Pair (left, right);
                mixL[i] = (int32_t) ((uint32_t) mixL[i] + (uint32_t) sums);
                mixR[i] = (int32_t) ((uint32_t) mixR[i] + (uint32_t) (sums >> 32));
            }
        }

        for (int h = 0; h < H; ++h)
        {
            const int first = L::N * h;
            if (first < n)
                states[h].store (voices + first, n - first < L::N ? n - first : L::N);
        }
    }
};

// The pass of a group whose rows hold g.lanes ≥ L::N lanes, where the output scope holds (VectorScope.h).
template <class L>
void outputPass (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL, int32_t* mixR,
                 int count) noexcept
{
    const int subSamples = bp.factor * count;
    // The lanes beside the last voice run on silence (their pan is zero, so they add nothing).
    for (int j = n; j < g.lanes; ++j)
    {
        for (int i = 0; i < subSamples; ++i)
            g.mix (i)[j] = g.gain (i)[j] = 0;
        for (int k = 0; k < count; ++k)
            g.cutoff (k)[j] = 0;
    }
    using P = Pass<L>;
    const int groups = g.lanes / L::N;
    const bool four = bp.factor == 4;
    switch (groups)
    {
        case 1:
            four ? P::template run<1, 4> (voices, n, g, bp, mixL, mixR, count)
                 : P::template run<1, 2> (voices, n, g, bp, mixL, mixR, count);
            break;
        case 2:
            four ? P::template run<2, 4> (voices, n, g, bp, mixL, mixR, count)
                 : P::template run<2, 2> (voices, n, g, bp, mixL, mixR, count);
            break;
        default:
            four ? P::template run<4, 4> (voices, n, g, bp, mixL, mixR, count)
                 : P::template run<4, 2> (voices, n, g, bp, mixL, mixR, count);
            break;
    }
}
// A lone voice without resonance (VoiceOutputPass.cpp): the lanes hold its consecutive sub-samples instead of
// voices, for the stages before and after the ladder's pipeline. The last vector of n sub-samples holds fewer.

// The ladder's input stage of n sub-samples of x (ladderInputWithoutFeedback): the driven input through the
// asymmetric tanh.
template <class L>
void ladderInputs (const int32_t* x, int32_t driveIn, int32_t* input, int n) noexcept
{
    using P = Pass<L>;
    const typename L::V drive = L::splat (driveIn);
    for (int i = 0; i < n; i += L::N)
    {
        const int lanes = n - i < L::N ? n - i : L::N;
        const typename L::V driven = P::template mulShift<24> (drive, L::loadFirst (x + i, lanes));
        L::storeFirst (input + i, P::lookup (dspTables.tanhAsymTable, driven), lanes);
    }
}

// The amplifier of n sub-samples of the ladder's output tap with their gains, panned and added into the mix
// (32-bit sums that wrap as the mix buffers do).
template <class L>
void amplifiers (const int32_t* tap, const int32_t* gain, const BlockParams& bp, int32_t panLeft, int32_t panRight,
                 int32_t* mixL, int32_t* mixR, int n) noexcept
{
    using P = Pass<L>;
    using V = typename L::V;
    const typename P::Settings S {
        L::zero(), L::zero(), L::zero(), L::zero(), L::zero(), L::splat (bp.resonanceComp), L::splat (bp.driveOut),
        false
    };
    const V left = L::splat (panLeft), right = L::splat (panRight);
    for (int i = 0; i < n; i += L::N)
    {
        const int lanes = n - i < L::N ? n - i : L::N;
        const V y = L::loadFirst (tap + i, lanes), g = L::loadFirst (gain + i, lanes);
        V o;
        if (! P::amplifierOutOfRange (y))
            o = P::amplifier (S, y, g);
        else
        {
            const lanes::Unpacked<L> ys (y), gains (g);
            alignas (64) int64_t values[L::N];
            for (int j = 0; j < L::N; ++j)
                values[j] = amplifierOut ((int32_t) ys[j], bp.resonanceComp, bp.driveOut, (int32_t) gains[j]);
            o = L::load64 (values);
        }
        L::storeFirst (mixL + i, L::add (L::loadFirst (mixL + i, lanes), P::template mulShift<24> (o, left)), lanes);
        L::storeFirst (mixR + i, L::add (L::loadFirst (mixR + i, lanes), P::template mulShift<24> (o, right)), lanes);
    }
}
} // namespace
} // namespace outputlanes
