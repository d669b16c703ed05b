#include "NoiseDraws.h"

#include "CpuFeatures.h"
#include "FixedPoint.h"
#include "Mixer.h"

#if VELMOR_HAS_AVX2_DISPATCH
#include <immintrin.h>
#endif

namespace
{
void drawNoisePlain (uint32_t* const* states, int m, int32_t levelNoise, int factor, int32_t* rows, int stride) noexcept
{
    for (int v = 0; v < m; ++v)
    {
        uint32_t random = *states[v];
        for (int s = 0; s < factor; ++s)
            rows[s * stride + v] = noiseSources (random, levelNoise);
        *states[v] = random;
    }
}

#if VELMOR_HAS_AVX2_DISPATCH
using Vec = __m256i;

// xorshift32 on eight lanes.
VELMOR_AVX2_INLINE Vec xorshift (Vec& x)
{
    x = _mm256_xor_si256 (x, _mm256_slli_epi32 (x, 13));
    x = _mm256_xor_si256 (x, _mm256_srli_epi32 (x, 17));
    x = _mm256_xor_si256 (x, _mm256_slli_epi32 (x, 5));
    return x;
}

// (int32_t) ((level × d) >> 24) of eight lanes, the products formed in 64 bits.
VELMOR_AVX2_INLINE Vec mulQ24 (Vec level, Vec d)
{
    const Vec even = _mm256_srli_epi64 (_mm256_mul_epi32 (level, d), 24);
    const Vec odd = _mm256_mul_epi32 (level, _mm256_srli_epi64 (d, 32));
    return _mm256_blend_epi32 (even, _mm256_slli_epi64 (_mm256_srli_epi64 (odd, 24), 32), 0xaa);
}

VELMOR_TARGET_AVX2 void drawNoiseAvx2 (uint32_t* const* states, int m, int32_t levelNoise, int factor, int32_t* rows,
                                       int stride) noexcept
{
    alignas (32) uint32_t lanes[8] = { 1, 1, 1, 1, 1, 1, 1, 1 }; // lanes without a voice draw from a seed of 1
    for (int v = 0; v < m; ++v)
        lanes[v] = *states[v];
    Vec x = _mm256_load_si256 ((const Vec*) lanes);
    alignas (32) int32_t mask[8];
    for (int v = 0; v < 8; ++v)
        mask[v] = v < m ? -1 : 0;
    const Vec store = _mm256_load_si256 ((const Vec*) mask);
    const Vec level = _mm256_set1_epi32 (levelNoise);

    for (int s = 0; s < factor; ++s)
    {
        Vec h = _mm256_setzero_si256();
        if (levelNoise > 0)
        {
            const Vec r1 = xorshift (x);
            const Vec r2 = xorshift (x);
            h = mulQ24 (level, _mm256_sub_epi32 (_mm256_srai_epi32 (r1, 7), _mm256_srai_epi32 (r2, 9)));
        }
        const Vec r3 = xorshift (x);
        _mm256_maskstore_epi32 (rows + s * stride, store, _mm256_add_epi32 (h, _mm256_srai_epi32 (r3, 21)));
    }

    _mm256_store_si256 ((Vec*) lanes, x);
    for (int v = 0; v < m; ++v)
        *states[v] = lanes[v];
}
#endif
} // namespace

void drawNoise (uint32_t* const* states, int m, int32_t levelNoise, int factor, int32_t* rows, int stride) noexcept
{
#if VELMOR_HAS_AVX2_DISPATCH
    if (m > 1 && cpu::useAvx2())
    {
        drawNoiseAvx2 (states, m, levelNoise, factor, rows, stride);
        return;
    }
#endif
    drawNoisePlain (states, m, levelNoise, factor, rows, stride);
}
