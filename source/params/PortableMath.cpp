#include "PortableMath.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
// ln 2, π/2 and 1/ln 10 split into three doubles each (the sum carries about 160 bits).
constexpr DoubleDouble kLn2 { 0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56 };
constexpr double kHalfPi[3] = { 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110 };
constexpr DoubleDouble kInvLn10 { 0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57 };
constexpr DoubleDouble kInvLn2Wide { 0x1.71547652b82fep+0, 0x1.777d0ffda0d24p-56 };
constexpr DoubleDouble kLog2Of10 { 0x1.a934f0979a371p+1, 0x1.7f2495fb7fa6dp-53 };
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

constexpr DoubleDouble kOne { 1.0, 0.0 };

// 2^k as a double, −1022 ≤ k ≤ 1023.
double powerOfTwo (int k)
{
    const uint64_t bits = (uint64_t) (k + 1023) << 52;
    double v;
    std::memcpy (&v, &bits, sizeof v);
    return v;
}

// The integer nearest to v (halves away from zero), for |v| < 2^62.
int64_t nearestInteger (double v)
{
    return (int64_t) (v >= 0.0 ? v + 0.5 : v - 0.5);
}

// e^r − 1 for |r| ≤ 0.35: the Taylor series at r / 32 (|term 15| below 2^-110 of the sum), then five
// doublings e^2s − 1 = (e^s − 1)(e^s − 1 + 2).
DoubleDouble expm1Reduced (DoubleDouble r)
{
    const DoubleDouble s = dd::scale (r, 1.0 / 32.0);
    DoubleDouble t = kOne;
    for (int i = 15; i >= 2; --i)
        t = dd::add (kOne, dd::div (dd::mul (s, t), (double) i));
    DoubleDouble m = dd::mul (s, t);
    for (int i = 0; i < 5; ++i)
        m = dd::mul (m, dd::add (m, DoubleDouble { 2.0, 0.0 }));
    return m;
}

// e^x − 1 for |x| ≤ 700: x = k ln 2 + r with |r| ≤ ln 2 / 2, then 2^k (e^r − 1) + (2^k − 1).
DoubleDouble expm1Wide (DoubleDouble x)
{
    const int64_t k = nearestInteger (x.hi * kInvLn2);
    if (k == 0)
        return expm1Reduced (x);
    const DoubleDouble r = dd::sub (x, dd::mul (kLn2, (double) k));
    const double p = powerOfTwo ((int) k);
    return dd::add (dd::scale (expm1Reduced (r), p), dd::twoSum (p, -1.0));
}

// sin r (or cos r when cosine is set) for |r| ≤ π/4 + a little: Taylor series to the term of r^31, whose
// size is below 2^-110 of the sum.
DoubleDouble sinCosReduced (DoubleDouble r, bool cosine)
{
    const DoubleDouble r2 = dd::mul (r, r);
    DoubleDouble t = kOne;
    for (int i = 15; i >= 1; --i)
    {
        const double d = cosine ? (double) ((2 * i - 1) * (2 * i)) : (double) ((2 * i) * (2 * i + 1));
        t = dd::sub (kOne, dd::div (dd::mul (r2, t), d));
    }
    return cosine ? t : dd::mul (r, t);
}

// ln m for 1/√2 ≤ m ≤ √2: 2 atanh t with t = (m − 1)/(m + 1), |t| ≤ 0.172, the series to t^45.
DoubleDouble logReduced (double m)
{
    const DoubleDouble t = dd::div (dd::twoSum (m, -1.0), dd::twoSum (m, 1.0));
    const DoubleDouble t2 = dd::mul (t, t);
    DoubleDouble s = dd::div (kOne, 45.0);
    for (int i = 21; i >= 0; --i)
        s = dd::add (dd::div (kOne, (double) (2 * i + 1)), dd::mul (t2, s));
    return dd::scale (dd::mul (t, s), 2.0);
}

float nextFloat (float f, bool up)
{
    uint32_t bits;
    std::memcpy (&bits, &f, sizeof bits);
    if ((bits & 0x7fffffffu) == 0)
        bits = up ? 1u : 0x80000001u;
    else if ((f > 0.0f) == up)
        ++bits;
    else
        --bits;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

double magnitude (double v)
{
    return v < 0.0 ? -v : v;
}

// A logarithm of a float, rounded to the nearest float: −inf at 0, NaN below 0 or for NaN, +inf at +inf.
float logarithmOf (float x, DoubleDouble (*wide) (double))
{
    if (x != x || x < 0.0f)
        return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.0f)
        return -std::numeric_limits<float>::infinity();
    if (x == std::numeric_limits<float>::infinity())
        return x;
    return pmath::nearestFloat (wide (x));
}

// sin x when shift is 0, cos x = sin (x + π/2) when shift is 1.
DoubleDouble sineWide (double x, int shift)
{
    // x = n π/2 + r, with π/2 to about 160 bits so that r keeps its precision even next to a multiple of π.
    const int64_t n = nearestInteger (x * 0x1.45f306dc9c883p-1); // 2/π
    const double nd = (double) n;
    const DoubleDouble p = dd::twoProduct (nd, kHalfPi[0]);
    DoubleDouble r = dd::twoSum (x, -p.hi);
    r = dd::sub (r, DoubleDouble { p.lo, 0.0 });
    r = dd::sub (r, dd::twoProduct (nd, kHalfPi[1]));
    r = dd::sub (r, DoubleDouble { nd * kHalfPi[2], 0.0 });
    const int quadrant = (int) ((n + shift) & 3);
    const DoubleDouble v = sinCosReduced (r, (quadrant & 1) != 0);
    return quadrant >= 2 ? dd::neg (v) : v;
}
} // namespace

namespace pmath
{
DoubleDouble tanhWide (double x)
{
    const double a = magnitude (x);
    if (a == 0.0 || a != a)
        return { x, 0.0 };
    if (a > 40.0) // 1 − tanh a < 2e^-80: ±1 to well beyond the double-double's precision
        return { x > 0.0 ? 1.0 : -1.0, 0.0 };
    // tanh a = (e^2a − 1) / (e^2a − 1 + 2), without cancellation for small a.
    const DoubleDouble e = expm1Wide (DoubleDouble { 2.0 * a, 0.0 });
    const DoubleDouble t = dd::div (e, dd::add (e, DoubleDouble { 2.0, 0.0 }));
    return x > 0.0 ? t : dd::neg (t);
}

DoubleDouble exp2Wide (double x)
{
    return exp2Wide (DoubleDouble { x, 0.0 });
}

DoubleDouble exp2Wide (DoubleDouble x)
{
    // x = k + f with |f| ≤ 1/2 (exact), 2^x = 2^k (1 + (e^(f ln 2) − 1)).
    const int64_t k = nearestInteger (x.hi);
    const DoubleDouble f = dd::sub (x, DoubleDouble { (double) k, 0.0 });
    const DoubleDouble m = expm1Reduced (dd::mul (kLn2, f));
    return dd::scale (dd::add (kOne, m), powerOfTwo ((int) k));
}

DoubleDouble sinWide (double x)
{
    return sineWide (x, 0);
}

DoubleDouble cosWide (double x)
{
    return sineWide (x, 1);
}

DoubleDouble logWide (double x)
{
    // x = 2^e m with 1/√2 ≤ m ≤ √2; subnormal x are first scaled by 2^64.
    int e = 0;
    if (x < 0x1p-1022)
    {
        x *= 0x1p64;
        e = -64;
    }
    uint64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    e += (int) ((bits >> 52) & 0x7ff) - 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m;
    std::memcpy (&m, &bits, sizeof m);
    if (m > 1.4142135623730951)
    {
        m *= 0.5;
        ++e;
    }
    return dd::add (dd::mul (kLn2, (double) e), logReduced (m));
}

DoubleDouble log2Wide (double x)
{
    return dd::mul (logWide (x), kInvLn2Wide);
}

DoubleDouble log10Wide (double x)
{
    return dd::mul (logWide (x), kInvLn10);
}

double tanh (double x)
{
    return tanhWide (x).hi;
}

double exp2 (double x)
{
    return exp2Wide (x).hi;
}

double sin (double x)
{
    return sinWide (x).hi;
}

float log (float x)
{
    return logarithmOf (x, logWide);
}

float log2 (float x)
{
    return logarithmOf (x, log2Wide);
}

float log10 (float x)
{
    return logarithmOf (x, log10Wide);
}

float exp10 (float x)
{
    if (x != x)
        return x;
    // Beyond these 10^x is above the largest float or below half the smallest one.
    if (x > 39.0f)
        return std::numeric_limits<float>::infinity();
    if (x < -46.0f)
        return 0.0f;
    return nearestFloat (exp2Wide (dd::mul (kLog2Of10, (double) x)));
}

float cbrt (float x)
{
    const float a = x < 0.0f ? -x : x;
    if (a == 0.0f || a != a || a == std::numeric_limits<float>::infinity())
        return x;
    // ∛a = 2^(log2 a / 3): both steps carry about 95 correct bits over the whole float range.
    const float r = nearestFloat (exp2Wide (dd::div (log2Wide (a), 3.0)));
    return x < 0.0f ? -r : r;
}

float nearestFloat (DoubleDouble v)
{
    // The float the high part rounds to, or a neighbour when the low part carries the value past the midpoint
    // between them. hi − f and the half spacings are exact; hi − f ∓ half spacing is exact too (Sterbenz) or
    // so far from zero that the low part cannot change its sign, so the last sums have the exact sums' signs.
    const float f = (float) v.hi;
    const double offset = v.hi - (double) f;
    const float up = nextFloat (f, true);
    const float down = nextFloat (f, false);
    if ((offset - ((double) up - (double) f) / 2.0) + v.lo > 0.0)
        return up;
    if ((offset + ((double) f - (double) down) / 2.0) + v.lo < 0.0)
        return down;
    return f;
}
} // namespace pmath
