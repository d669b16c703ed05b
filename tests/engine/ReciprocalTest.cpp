#include "dsp/Reciprocal.h"
#include "effects/Chorus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr uint64_t kLimit = (uint64_t) 1 << 56; // numerators stay below this

// The divisors the chorus's expander meets (every compander gain, at least 1/64, and 1.0), then powers of
// two and their neighbours from the smallest divisor allowed to the largest.
std::vector<uint64_t> divisors()
{
    std::vector<uint64_t> d;
    Chorus chorus;
    chorus.prepare (48000.0);
    for (int i = 0; i < Chorus::kCompanderEntries; ++i)
        d.push_back ((uint64_t) std::max (chorus.companderGain (i), 1 << 18));
    d.push_back (1 << 24);
    d.push_back (129);
    for (int k = 8; k <= 62; ++k)
    {
        const uint64_t p = (uint64_t) 1 << k;
        d.push_back (p - 1);
        d.push_back (p);
        if (k < 62)
            d.push_back (p + 1);
    }
    return d;
}

// Numerators at the edges for a divisor: the smallest, the largest, and either side of multiples of it
// at both ends of the range.
std::vector<uint64_t> edgeNumerators (uint64_t d)
{
    std::vector<uint64_t> n = { 0, 1, kLimit - 1, kLimit / 2, kLimit / 2 - 1 };
    const uint64_t top = (kLimit - 1) / d * d;
    for (uint64_t m : { d, 2 * d, 3 * d, top, top - d })
        if (m > 0 && m < kLimit)
            for (uint64_t v : { m - 1, m, m + 1 })
                if (v < kLimit)
                    n.push_back (v);
    return n;
}

TEST (Reciprocal, QuotientIsTheDivisionsAtEdgesAndOverRandomNumerators)
{
    std::mt19937_64 random (20261214);
    for (uint64_t d : divisors())
    {
        const fx::Reciprocal r = fx::Reciprocal::of (d);
        for (uint64_t n : edgeNumerators (d))
            ASSERT_EQ (r.divide (n), n / d) << n << " / " << d;
        for (int i = 0; i < 400; ++i)
        {
            const uint64_t n = random() >> (8 + i % 40); // all sizes below 2^56
            ASSERT_EQ (r.divide (n), n / d) << n << " / " << d;
        }
    }
}

TEST (Reciprocal, QuotientIsTheDivisionsForRandomDivisors)
{
    std::mt19937_64 random (7);
    for (int i = 0; i < 200000; ++i)
    {
        const uint64_t d = 129 + (random() >> (2 + i % 54)) % ((uint64_t) 1 << 62);
        const uint64_t n = random() >> (8 + (i / 7) % 50);
        ASSERT_EQ (fx::Reciprocal::of (d).divide (n), n / d) << n << " / " << d;
    }
}

TEST (Reciprocal, SignedQuotientRoundsTowardZeroAsTheDivision)
{
    // The expander's numerators: a 32-bit sample times 2^24.
    std::mt19937 random (11);
    for (uint64_t d : divisors())
    {
        const fx::Reciprocal r = fx::Reciprocal::of (d);
        std::vector<int64_t> samples = { INT32_MIN, INT32_MIN + 1, -(1 << 24), -1, 0, 1, 1 << 24, INT32_MAX };
        for (int i = 0; i < 200; ++i)
            samples.push_back ((int32_t) random() >> (i % 31));
        for (int64_t y : samples)
        {
            const int64_t n = y * (1 << 24);
            ASSERT_EQ (r.divideTowardZero (n), n / (int64_t) d) << n << " / " << d;
        }
        std::vector<int64_t> edges = { -(int64_t) (kLimit - 1), (int64_t) (kLimit - 1) };
        if (d < kLimit)
            edges.insert (edges.end(), { -(int64_t) d - 1, -(int64_t) d, -(int64_t) d + 1 });
        for (int64_t n : edges)
            ASSERT_EQ (r.divideTowardZero (n), n / (int64_t) d) << n << " / " << d;
    }
}
} // namespace
