#pragma once
// The AVX2 form of the lane type (Lanes.h): four 64-bit lanes. Include between
// VELMOR_TARGET_BEGIN (VELMOR_ISA_AVX2) and VELMOR_TARGET_END.

#include "vector/Lanes.h"

#include <immintrin.h>

#include <cstdint>

namespace lanes
{
namespace
{
struct Avx2
{
    static constexpr int N = 4;
    using V = __m256i;
    using M = __m256i;

    static V splat (int64_t x) { return _mm256_set1_epi64x (x); }
    static V zero() { return _mm256_setzero_si256(); }
    static V load (const int32_t* p) { return _mm256_cvtepi32_epi64 (_mm_loadu_si128 ((const __m128i*) p)); }
    static __m128i firstOf4 (int n) { return _mm_cmpgt_epi32 (_mm_set1_epi32 (n), _mm_setr_epi32 (0, 1, 2, 3)); }
    // The first n values only (the other lanes hold 0; nothing beyond them is read).
    static V loadFirst (const int32_t* p, int n)
    {
        return _mm256_cvtepi32_epi64 (_mm_maskload_epi32 (p, firstOf4 (n)));
    }
    static V loadFirstU (const uint32_t* p, int n)
    {
        return _mm256_cvtepu32_epi64 (_mm_maskload_epi32 ((const int*) p, firstOf4 (n)));
    }
    static V load64 (const int64_t* p) { return _mm256_loadu_si256 ((const V*) p); }
    static void store64 (int64_t* p, V v) { _mm256_storeu_si256 ((V*) p, v); }
    static __m128i low32 (V v)
    {
        return _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (v, _mm256_setr_epi32 (0, 2, 4, 6, 1, 3, 5, 7)));
    }
    static void store (int32_t* p, V v) { _mm_storeu_si128 ((__m128i*) p, low32 (v)); }
    static void storeFirst (int32_t* p, V v, int n) { _mm_maskstore_epi32 (p, firstOf4 (n), low32 (v)); }

    static V add (V a, V b) { return _mm256_add_epi64 (a, b); }
    static V sub (V a, V b) { return _mm256_sub_epi64 (a, b); }
    static V mul (V a, V b) { return _mm256_mul_epi32 (a, b); }
    static V mulU (V a, V b) { return _mm256_mul_epu32 (a, b); }
    static V mulWide (V a, V b)
    {
        const V low = _mm256_mul_epu32 (a, b);
        const V cross = _mm256_add_epi64 (_mm256_mul_epu32 (_mm256_srli_epi64 (a, 32), b),
                                          _mm256_mul_epu32 (a, _mm256_srli_epi64 (b, 32)));
        return _mm256_add_epi64 (low, _mm256_slli_epi64 (cross, 32));
    }
    // The 64-bit shift from the two 32-bit halves: the low half from the logical 64-bit shift, the high half
    // (s < 32) or both (s ≥ 32) from the arithmetic shifts of the high half.
    template <int s>
    static V sra (V a)
    {
        static_assert (0 <= s && s < 64);
        if constexpr (s == 0)
            return a;
        else if constexpr (s < 32)
            return _mm256_blend_epi32 (_mm256_srli_epi64 (a, s), _mm256_srai_epi32 (a, s), 0xaa);
        else
            return _mm256_blend_epi32 (_mm256_shuffle_epi32 (_mm256_srai_epi32 (a, s - 32), 0xf5),
                                       _mm256_srai_epi32 (a, 31), 0xaa);
    }
    template <int s>
    static V srl (V a)
    {
        return _mm256_srli_epi64 (a, s);
    }
    template <int s>
    static V shl (V a)
    {
        return _mm256_slli_epi64 (a, s);
    }
    static V srlv (V a, V n) { return _mm256_srlv_epi64 (a, n); }
    static V sllv (V a, V n) { return _mm256_sllv_epi64 (a, n); }
    static V andv (V a, V b) { return _mm256_and_si256 (a, b); }
    static V xorv (V a, V b) { return _mm256_xor_si256 (a, b); }
    static V sext32 (V a)
    {
        return _mm256_blend_epi32 (a, _mm256_shuffle_epi32 (_mm256_srai_epi32 (a, 31), 0xa0), 0xaa);
    }

    // Of the low 32 bits only (the high halves are left as they come out).
    template <int s>
    static V sra32 (V a)
    {
        return _mm256_srai_epi32 (a, s);
    }
    template <int s>
    static V shl32 (V a)
    {
        return _mm256_slli_epi32 (a, s);
    }
    template <int s>
    static V srl32 (V a)
    {
        return _mm256_srli_epi32 (a, s);
    }
    // The low 32 bits as a signed value, shifted arithmetically by s.
    template <int s>
    static V sextShift (V a)
    {
        return sext32 (sra32<s> (a));
    }
    static V add32 (V a, V b) { return _mm256_add_epi32 (a, b); }
    static V sub32 (V a, V b) { return _mm256_sub_epi32 (a, b); }
    static V min32 (V a, V b) { return _mm256_min_epi32 (a, b); }
    static V max32 (V a, V b) { return _mm256_max_epi32 (a, b); }
    static M negative32 (V a) { return _mm256_shuffle_epi32 (_mm256_srai_epi32 (a, 31), 0xa0); }

    // The sum of the lanes.
    static int64_t sum (V a)
    {
        const __m128i s = _mm_add_epi64 (_mm256_castsi256_si128 (a), _mm256_extracti128_si256 (a, 1));
        return _mm_cvtsi128_si64 (_mm_add_epi64 (s, _mm_unpackhi_epi64 (s, s)));
    }

    // The sums of the lanes' low 32 bits of a and of b, each wrapping at 32 bits: a's in the low, b's in the
    // high half.
    static uint64_t sum32Pair (V a, V b)
    {
        const V both = _mm256_blend_epi32 (a, _mm256_slli_epi64 (b, 32), 0xaa);
        __m128i s = _mm_add_epi32 (_mm256_castsi256_si128 (both), _mm256_extracti128_si256 (both, 1));
        s = _mm_add_epi32 (s, _mm_unpackhi_epi64 (s, s));
        return (uint64_t) _mm_cvtsi128_si64 (s);
    }

    static M gt (V a, V b) { return _mm256_cmpgt_epi64 (a, b); }
    static M lt (V a, V b) { return _mm256_cmpgt_epi64 (b, a); }
    static M eq (V a, V b) { return _mm256_cmpeq_epi64 (a, b); }
    static M andm (M a, M b) { return _mm256_and_si256 (a, b); }
    static M orm (M a, M b) { return _mm256_or_si256 (a, b); }
    static M notm (M a) { return _mm256_xor_si256 (a, _mm256_set1_epi64x (-1)); }
    static M firstLanes (int n) { return _mm256_cmpgt_epi64 (splat (n), _mm256_setr_epi64x (0, 1, 2, 3)); }
    static bool any (M m) { return _mm256_testz_si256 (m, m) == 0; }
    static bool lane (M m, int j) { return ((_mm256_movemask_pd (_mm256_castsi256_pd (m)) >> j) & 1) != 0; }
    static V select (M m, V a, V b) { return _mm256_blendv_epi8 (b, a, m); }
    static V minv (V a, V b) { return select (gt (a, b), b, a); }
    static V maxv (V a, V b) { return select (gt (a, b), a, b); }

    // table[i] in the low and table[i + 1] in the high half of each lane.
    static V gatherPairs (const int32_t* table, V index)
    {
        return _mm256_i64gather_epi64 ((const long long*) table, index, 4);
    }
};
} // namespace
} // namespace lanes
