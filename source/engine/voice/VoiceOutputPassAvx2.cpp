// The output pass with AVX2: four voices per vector, one in each 64-bit lane. A lane's value is the
// voice's 32-bit integer in the lane's low half; the high half is scratch, except where a full 64-bit
// product is formed. Every step is the plain pass's integer arithmetic:
//   - a product shifted and truncated to 32 bits keeps the same low 32 bits whether the 64-bit product is
//     shifted arithmetically or logically, and sums truncated to 32 bits wrap alike;
//   - the differences the plain pass forms in 64 bits fit 32 bits here, because the pass runs only while
//     the mixer sums and the filter states it starts from lie within ±2^29 (otherwise the plain pass runs);
//   - the amplifier's 64-bit chain runs in vectors while every lane's filter output lies within ±2^27, and
//     lane by lane in the plain code otherwise.

#include "VoiceOutputPass.h"

#include "CpuFeatures.h"
#include "DspTables.h"
#include "FilterChain.h"
#include "Voice.h"

#if VELMOR_HAS_AVX2_DISPATCH

#include <immintrin.h>

#include <cstring>

namespace
{
using Vec = __m256i;

// Sub-sample values the vector pass accepts at the start of a chunk.
constexpr int32_t kVectorLimit = 1 << 29;
// Filter outputs the vector amplifier accepts.
constexpr int32_t kAmplifierLimit = 1 << 27;

VELMOR_AVX2_INLINE Vec add32 (Vec a, Vec b)
{
    return _mm256_add_epi32 (a, b);
}
VELMOR_AVX2_INLINE Vec sub32 (Vec a, Vec b)
{
    return _mm256_sub_epi32 (a, b);
}
VELMOR_AVX2_INLINE Vec splat (int32_t v)
{
    return _mm256_set1_epi64x (v);
}

// (int32) ((a × b) >> shift) of the low halves.
template <int shift>
VELMOR_AVX2_INLINE Vec mulShift (Vec a, Vec b)
{
    return _mm256_srli_epi64 (_mm256_mul_epi32 (a, b), shift);
}

// Four consecutive 32-bit values, one per lane.
VELMOR_AVX2_INLINE Vec load4 (const int32_t* p)
{
    return _mm256_cvtepi32_epi64 (_mm_loadu_si128 ((const __m128i*) p));
}

// fx::clamp32 ((int64_t) a − b) of 32-bit a and b: the difference, or the limit it ran past.
VELMOR_AVX2_INLINE Vec subSaturated (Vec a, Vec b)
{
    const Vec r = _mm256_sub_epi32 (a, b);
    const Vec overflow = _mm256_srai_epi32 (_mm256_and_si256 (_mm256_xor_si256 (a, b), _mm256_xor_si256 (a, r)), 31);
    const Vec limit = _mm256_xor_si256 (_mm256_srai_epi32 (a, 31), _mm256_set1_epi32 (0x7fffffff));
    return _mm256_blendv_epi8 (r, limit, overflow);
}

// tableLookup of every lane. Inputs beyond ±2^27 are clamped to exactly ±2^27, where the interpolation
// reads the first or the last entry with a zero fraction: the plain lookup's clip. Each lane reads its
// entry and the next as one 64-bit pair (the tables carry a copy of their last entry behind it).
VELMOR_AVX2_INLINE Vec lookup (const int32_t* table, Vec x)
{
    const Vec limit = _mm256_set1_epi32 (0x8000000);
    const Vec xc = _mm256_min_epi32 (_mm256_max_epi32 (x, _mm256_set1_epi32 (-0x8000000)), limit);
    const Vec index = _mm256_srli_epi32 (_mm256_add_epi32 (xc, limit), 16);
    alignas (32) int32_t at[8];
    _mm256_store_si256 ((Vec*) at, index);
    long long p[4];
    std::memcpy (&p[0], table + at[0], 8);
    std::memcpy (&p[1], table + at[2], 8);
    std::memcpy (&p[2], table + at[4], 8);
    std::memcpy (&p[3], table + at[6], 8);
    const Vec pair = _mm256_setr_epi64x (p[0], p[1], p[2], p[3]);
    const Vec diff = _mm256_sub_epi32 (_mm256_srli_epi64 (pair, 32), pair);
    const Vec fraction = _mm256_and_si256 (xc, _mm256_set1_epi64x (0xffff));
    return _mm256_add_epi32 (pair, mulShift<16> (diff, fraction));
}

// The filter and amplifier states of four voices.
struct Lanes
{
    Vec hpf, boost, s0, s1, s2, s3, t0, t1, t2, t3, prev, panLeft, panRight;
};

struct Settings
{
    Vec hpfCoef, boostAmount, boostCoef, driveIn, resonance, resonanceComp, driveOut;
    bool twelveDb;
};

// Lane j of v as the 32-bit value it holds.
VELMOR_TARGET_AVX2 inline int32_t laneOf (Vec v, int j)
{
    alignas (32) int64_t a[4];
    _mm256_store_si256 ((Vec*) a, v);
    return (int32_t) a[j];
}

VELMOR_AVX2_INLINE Vec lanesOf (const int32_t (&a)[4])
{
    return _mm256_setr_epi64x (a[0], a[1], a[2], a[3]);
}

VELMOR_TARGET_AVX2 void loadLanes (Lanes& L, Voice* const* voices, int first, int n)
{
    int32_t hpf[4] {}, boost[4] {}, s[4][4] {}, t[4][4] {}, prev[4] {}, panL[4] {}, panR[4] {};
    for (int j = 0; j < 4 && first + j < n; ++j)
    {
        const Voice& v = *voices[first + j];
        hpf[j] = v.hpfState;
        boost[j] = v.boostState;
        for (int k = 0; k < 4; ++k)
        {
            s[k][j] = v.ladder.s[k];
            t[k][j] = v.ladder.t[k];
        }
        prev[j] = v.ladder.prevS4;
        panL[j] = v.panLeft;
        panR[j] = v.panRight;
    }
    L = { lanesOf (hpf),  lanesOf (boost), lanesOf (s[0]), lanesOf (s[1]), lanesOf (s[2]),
          lanesOf (s[3]), lanesOf (t[0]),  lanesOf (t[1]), lanesOf (t[2]), lanesOf (t[3]),
          lanesOf (prev), lanesOf (panL),  lanesOf (panR) };
}

VELMOR_TARGET_AVX2 void storeLanes (const Lanes& L, Voice* const* voices, int first, int n)
{
    for (int j = 0; j < 4 && first + j < n; ++j)
    {
        Voice& v = *voices[first + j];
        v.hpfState = laneOf (L.hpf, j);
        v.boostState = laneOf (L.boost, j);
        const Vec s[4] = { L.s0, L.s1, L.s2, L.s3 };
        const Vec t[4] = { L.t0, L.t1, L.t2, L.t3 };
        for (int k = 0; k < 4; ++k)
        {
            v.ladder.s[k] = laneOf (s[k], j);
            v.ladder.t[k] = laneOf (t[k], j);
        }
        v.ladder.prevS4 = laneOf (L.prev, j);
    }
}

// The amplifier of four lanes: resonance compensation, drive out and gain g, then the soft tanh, doubled.
VELMOR_AVX2_INLINE Vec amplifier (const Settings& S, Vec y, Vec g)
{
    const Vec w = mulShift<24> (mulShift<24> (y, S.resonanceComp), S.driveOut);
    // (w × g) >> 25, clamped to ±2^27 in 64 bits before its low half is taken.
    Vec p = _mm256_mul_epi32 (w, g);
    const Vec top = _mm256_set1_epi64x ((int64_t) 1 << 52);
    const Vec topPlus = _mm256_set1_epi64x (((int64_t) 1 << 52) + ((1 << 25) - 1));
    const Vec bottom = _mm256_set1_epi64x (-((int64_t) 1 << 52));
    p = _mm256_blendv_epi8 (p, top, _mm256_cmpgt_epi64 (p, topPlus));
    p = _mm256_blendv_epi8 (p, bottom, _mm256_cmpgt_epi64 (bottom, p));
    const Vec o = lookup (dspTables.tanhSoftTable, _mm256_srli_epi64 (p, 25));
    return add32 (o, o);
}

// True when a lane's filter output y lies beyond the vector amplifier's range.
VELMOR_AVX2_INLINE bool amplifierOutOfRange (Vec y)
{
    const Vec low = _mm256_slli_epi64 (y, 32); // the low halves, in the high halves' place
    const Vec beyond = _mm256_or_si256 (_mm256_cmpgt_epi32 (low, _mm256_set1_epi32 (kAmplifierLimit)),
                                        _mm256_cmpgt_epi32 (_mm256_set1_epi32 (-kAmplifierLimit), low));
    return _mm256_movemask_epi8 (_mm256_and_si256 (beyond, _mm256_set1_epi64x ((int64_t) 0xffffffff00000000))) != 0;
}

// One sub-sample of H groups of four lanes, stage by stage across the groups, so that the groups' long
// dependency chains run interleaved: leaves each lane's output before the pan in out.
#define EACH_GROUP _Pragma ("GCC unroll 4") for (int h = 0; h < H; ++h)

template <int H>
VELMOR_AVX2_INLINE void subSample (Lanes* L, const Settings& S, const Vec* x, const Vec* coef, const Vec* g,
                                   const BlockParams& bp, Vec* out)
{
    // High-pass, then the bass boost's low shelf, then the ladder's input stage with the averaged
    // stage-4 feedback.
    Vec in[H];
    EACH_GROUP
    {
        L[h].hpf = add32 (L[h].hpf, mulShift<30> (sub32 (x[h], L[h].hpf), S.hpfCoef));
        const Vec hp = sub32 (x[h], L[h].hpf);
        L[h].boost = add32 (L[h].boost, mulShift<30> (sub32 (hp, L[h].boost), S.boostCoef));
        const Vec b = add32 (hp, mulShift<24> (S.boostAmount, L[h].boost));
        const Vec driven = mulShift<24> (S.driveIn, b);
        const Vec feedback =
            mulShift<24> (S.resonance, add32 (_mm256_srai_epi32 (L[h].s3, 1), _mm256_srai_epi32 (L[h].prev, 1)));
        L[h].prev = L[h].s3;
        in[h] = subSaturated (driven, feedback);
    }
    EACH_GROUP in[h] = lookup (dspTables.tanhAsymTable, in[h]);

    // The four stages.
    const int32_t* tanh = dspTables.tanhTable;
    EACH_GROUP L[h].s0 = add32 (L[h].s0, mulShift<30> (sub32 (in[h], L[h].t0), coef[h]));
    EACH_GROUP L[h].t0 = lookup (tanh, L[h].s0);
    EACH_GROUP L[h].s1 = add32 (L[h].s1, mulShift<30> (sub32 (L[h].t0, L[h].t1), coef[h]));
    EACH_GROUP L[h].t1 = lookup (tanh, L[h].s1);
    EACH_GROUP L[h].s2 = add32 (L[h].s2, mulShift<30> (sub32 (L[h].t1, L[h].t2), coef[h]));
    EACH_GROUP L[h].t2 = lookup (tanh, L[h].s2);
    EACH_GROUP L[h].s3 = add32 (L[h].s3, mulShift<30> (sub32 (L[h].t2, L[h].t3), coef[h]));
    EACH_GROUP L[h].t3 = lookup (tanh, L[h].s3);

    // The amplifier.
    EACH_GROUP
    {
        const Vec y = S.twelveDb ? L[h].s1 : L[h].s3;
        if (! amplifierOutOfRange (y))
        {
            out[h] = amplifier (S, y, g[h]);
            continue;
        }
        alignas (32) int64_t lanes[4];
        for (int j = 0; j < 4; ++j)
            lanes[j] = amplifierOut (laneOf (y, j), bp.resonanceComp, bp.driveOut, laneOf (g[h], j));
        out[h] = _mm256_load_si256 ((const Vec*) lanes);
    }
}

#undef EACH_GROUP

// Both lanes' pans summed over the lanes: left in the low 32 bits, right in the high.
VELMOR_AVX2_INLINE uint64_t panSum (Vec left, Vec right)
{
    const Vec both = _mm256_blend_epi32 (left, _mm256_slli_epi64 (right, 32), 0xaa);
    __m128i s = _mm_add_epi32 (_mm256_castsi256_si128 (both), _mm256_extracti128_si256 (both, 1));
    s = _mm_add_epi32 (s, _mm_unpackhi_epi64 (s, s));
    return (uint64_t) _mm_cvtsi128_si64 (s);
}

// H groups of four lanes (the voices from lane 0) side by side.
template <int H, int factor>
VELMOR_TARGET_AVX2 void vectorPass (Voice* const* voices, int n, const GroupScratch& g, const BlockParams& bp,
                                    int32_t* mixL, int32_t* mixR, int count)
{
    const Settings S { splat (bp.hpfCoef),   splat (bp.boostAmount),   splat (bp.boostCoef), splat (bp.driveIn),
                       splat (bp.resonance), splat (bp.resonanceComp), splat (bp.driveOut),  bp.twelveDb };
    Lanes L[H];
    for (int h = 0; h < H; ++h)
        loadLanes (L[h], voices, 4 * h, n);

    for (int k = 0; k < count; ++k)
    {
        Vec coef[H];
        for (int h = 0; h < H; ++h)
            coef[h] = load4 (g.cutoff (k) + 4 * h);
        for (int i = k * factor; i < (k + 1) * factor; ++i)
        {
            Vec x[H], gain[H], o[H];
            for (int h = 0; h < H; ++h)
            {
                x[h] = load4 (g.mix (i) + 4 * h);
                gain[h] = load4 (g.gain (i) + 4 * h);
            }
            subSample<H> (L, S, x, coef, gain, bp, o);
            Vec left = _mm256_setzero_si256(), right = _mm256_setzero_si256();
            for (int h = 0; h < H; ++h)
            {
                left = add32 (left, mulShift<24> (o[h], L[h].panLeft));
                right = add32 (right, mulShift<24> (o[h], L[h].panRight));
            }
            const uint64_t sums = panSum (left, right);
            mixL[i] = (int32_t) ((uint32_t) mixL[i] + (uint32_t) sums);
            mixR[i] = (int32_t) ((uint32_t) mixR[i] + (uint32_t) (sums >> 32));
        }
    }

    for (int h = 0; h < H; ++h)
        storeLanes (L[h], voices, 4 * h, n);
}

// True when the chunk's mixer sums (with the unused lanes at zero) and the voices' starting filter
// states lie within the vector pass's range.
VELMOR_TARGET_AVX2 bool withinVectorRange (Voice* const* voices, int n, const GroupScratch& g, int subSamples)
{
    auto inside = [] (int32_t v) { return v > -kVectorLimit && v < kVectorLimit; };
    for (int j = 0; j < n; ++j)
        if (! inside (voices[j]->hpfState) || ! inside (voices[j]->boostState))
            return false;
    const int32_t* mix = g.mix (0);
    int32_t low = 0, high = 0;
    for (int i = 0; i < subSamples * g.lanes; ++i)
    {
        low = mix[i] < low ? mix[i] : low;
        high = mix[i] > high ? mix[i] : high;
    }
    return inside (low) && inside (high);
}
} // namespace

void voiceOutputPassAvx2 (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                          int32_t* mixR, int count) noexcept
{
    const int subSamples = bp.factor * count;
    if (g.lanes < 4)
    {
        voiceOutputPassScalar (voices, n, g, bp, mixL, mixR, count);
        return;
    }
    // The lanes beside the last voice run on silence (their pan is zero, so they add nothing).
    for (int j = n; j < g.lanes; ++j)
    {
        for (int i = 0; i < subSamples; ++i)
            g.mix (i)[j] = g.gain (i)[j] = 0;
        for (int k = 0; k < count; ++k)
            g.cutoff (k)[j] = 0;
    }
    if (! withinVectorRange (voices, n, g, subSamples))
    {
        voiceOutputPassScalar (voices, n, g, bp, mixL, mixR, count);
        return;
    }
    using Pass = void (*) (Voice* const*, int, const GroupScratch&, const BlockParams&, int32_t*, int32_t*, int);
    static constexpr Pass passes[2][3] = { { vectorPass<1, 2>, vectorPass<2, 2>, vectorPass<4, 2> },
                                           { vectorPass<1, 4>, vectorPass<2, 4>, vectorPass<4, 4> } };
    const int groups = g.lanes == 4 ? 0 : (g.lanes == 8 ? 1 : 2);
    passes[bp.factor == 4 ? 1 : 0][groups](voices, n, g, bp, mixL, mixR, count);
}

#else

void voiceOutputPassAvx2 (Voice* const* voices, int n, GroupScratch& g, const BlockParams& bp, int32_t* mixL,
                          int32_t* mixR, int count) noexcept
{
    voiceOutputPassScalar (voices, n, g, bp, mixL, mixR, count);
}

#endif
