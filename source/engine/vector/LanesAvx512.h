#pragma once
// The AVX-512 form of the lane type (Lanes.h): eight 64-bit lanes. Include between
// VELMOR_TARGET_BEGIN (VELMOR_ISA_AVX512) and VELMOR_TARGET_END.

#include "vector/Lanes.h"

#include <immintrin.h>

#include <cstdint>

namespace lanes
{
namespace
{
struct Avx512
{
    static constexpr int N = 8;
    using V = __m512i;
    using M = __mmask8;

    static V splat (int64_t x) { return _mm512_set1_epi64 (x); }
    static V zero() { return _mm512_setzero_si512(); }
    static V load (const int32_t* p) { return _mm512_cvtepi32_epi64 (_mm256_loadu_si256 ((const __m256i*) p)); }
    // The first n values only (the other lanes hold 0; nothing beyond them is read).
    static V loadFirst (const int32_t* p, int n)
    {
        return _mm512_cvtepi32_epi64 (_mm256_maskz_loadu_epi32 (firstLanes (n), p));
    }
    static V loadFirstU (const uint32_t* p, int n)
    {
        return _mm512_cvtepu32_epi64 (_mm256_maskz_loadu_epi32 (firstLanes (n), p));
    }
    static V load64 (const int64_t* p) { return _mm512_loadu_si512 (p); }
    static void store64 (int64_t* p, V v) { _mm512_storeu_si512 (p, v); }
    static void store (int32_t* p, V v) { _mm256_storeu_si256 ((__m256i*) p, _mm512_cvtepi64_epi32 (v)); }
    static void storeFirst (int32_t* p, V v, int n) { _mm512_mask_cvtepi64_storeu_epi32 (p, firstLanes (n), v); }

    static V add (V a, V b) { return _mm512_add_epi64 (a, b); }
    static V sub (V a, V b) { return _mm512_sub_epi64 (a, b); }
    static V mul (V a, V b) { return _mm512_mul_epi32 (a, b); }
    static V mulU (V a, V b) { return _mm512_mul_epu32 (a, b); }
    static V mulWide (V a, V b) { return _mm512_mullo_epi64 (a, b); }
    template <int s>
    static V sra (V a)
    {
        return _mm512_srai_epi64 (a, s);
    }
    template <int s>
    static V srl (V a)
    {
        return _mm512_srli_epi64 (a, s);
    }
    template <int s>
    static V shl (V a)
    {
        return _mm512_slli_epi64 (a, s);
    }
    static V srlv (V a, V n) { return _mm512_srlv_epi64 (a, n); }
    static V sllv (V a, V n) { return _mm512_sllv_epi64 (a, n); }
    static V andv (V a, V b) { return _mm512_and_si512 (a, b); }
    static V xorv (V a, V b) { return _mm512_xor_si512 (a, b); }
    static V sext32 (V a) { return _mm512_srai_epi64 (_mm512_slli_epi64 (a, 32), 32); }

    // Of the low 32 bits only (the high halves are left as they come out).
    template <int s>
    static V sra32 (V a)
    {
        return _mm512_srai_epi32 (a, s);
    }
    template <int s>
    static V shl32 (V a)
    {
        return _mm512_slli_epi32 (a, s);
    }
    template <int s>
    static V srl32 (V a)
    {
        return _mm512_srli_epi32 (a, s);
    }
    // The low 32 bits as a signed value, shifted arithmetically by s.
    template <int s>
    static V sextShift (V a)
    {
        return _mm512_srai_epi64 (_mm512_slli_epi64 (a, 32), 32 + s);
    }
    static V add32 (V a, V b) { return _mm512_add_epi32 (a, b); }
    static V sub32 (V a, V b) { return _mm512_sub_epi32 (a, b); }
    static V min32 (V a, V b) { return _mm512_min_epi32 (a, b); }
    static V max32 (V a, V b) { return _mm512_max_epi32 (a, b); }
    static M negative32 (V a) { return _mm512_test_epi64_mask (a, _mm512_set1_epi64 (0x80000000ll)); }

    // The sum of the lanes.
    static int64_t sum (V a) { return _mm512_reduce_add_epi64 (a); }

    // The sums of the lanes' low 32 bits of a and of b, each wrapping at 32 bits: a's in the low, b's in the
    // high half.
    static uint64_t sum32Pair (V a, V b)
    {
        const V both = _mm512_mask_blend_epi32 (0xaaaa, a, _mm512_slli_epi64 (b, 32));
        const __m256i s256 = _mm256_add_epi32 (_mm512_castsi512_si256 (both), _mm512_extracti64x4_epi64 (both, 1));
        __m128i s = _mm_add_epi32 (_mm256_castsi256_si128 (s256), _mm256_extracti128_si256 (s256, 1));
        s = _mm_add_epi32 (s, _mm_unpackhi_epi64 (s, s));
        return (uint64_t) _mm_cvtsi128_si64 (s);
    }

    static M gt (V a, V b) { return _mm512_cmpgt_epi64_mask (a, b); }
    static M lt (V a, V b) { return _mm512_cmplt_epi64_mask (a, b); }
    static M eq (V a, V b) { return _mm512_cmpeq_epi64_mask (a, b); }
    static M andm (M a, M b) { return (M) (a & b); }
    static M orm (M a, M b) { return (M) (a | b); }
    static M notm (M a) { return (M) ~a; }
    static M firstLanes (int n) { return (M) (n >= 8 ? 0xff : (1u << n) - 1u); }
    static bool any (M m) { return m != 0; }
    static bool lane (M m, int j) { return ((m >> j) & 1) != 0; }
    static V select (M m, V a, V b) { return _mm512_mask_blend_epi64 (m, b, a); }
    static V minv (V a, V b) { return _mm512_min_epi64 (a, b); }
    static V maxv (V a, V b) { return _mm512_max_epi64 (a, b); }

    // table[i] in the low and table[i + 1] in the high half of each lane.
    static V gatherPairs (const int32_t* table, V index) { return _mm512_i64gather_epi64 (index, table, 4); }
};
} // namespace
} // namespace lanes
