#pragma once
// A 64-bit FNV-1a digest of rendered stereo samples, their bits left and right interleaved: two renders
// have the same digest exactly when (but for collisions) they are the same bit for bit. The golden renders
// and the benchmark's output digests use it.

#include <cstdint>
#include <cstring>

constexpr uint64_t kDigestStart = 14695981039346656037ull;

inline void foldDigest (uint64_t& digest, const float* left, const float* right, int count) noexcept
{
    auto fold = [&digest] (float f)
    {
        uint32_t bits;
        std::memcpy (&bits, &f, sizeof bits);
        for (int b = 0; b < 4; ++b)
        {
            digest ^= (bits >> (8 * b)) & 0xffu;
            digest *= 1099511628211ull;
        }
    };
    for (int i = 0; i < count; ++i)
    {
        fold (left[i]);
        fold (right[i]);
    }
}
