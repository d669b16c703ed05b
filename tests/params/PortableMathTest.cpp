// The project's own elementary functions against values computed once in 300-bit arithmetic: about 100
// correct bits in the wide forms, correct rounding in the plain and float forms, and the edges of their domains.

#include "PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
// Which function a row of the reference table checks; wide() and plain() map each enumerator to
// the project's functions of that name.
enum class Fn
{
    tanh,
    exp2,
    sin,
    cos,
    log,
    log2,
    log10
};

// One reference case: an argument and its exact value as an unevaluated sum, so one row serves
// both tests: the plain test needs only hi, the wide test the pair.
struct Known
{
    Fn fn;
    double x;
    double hi, lo; // the exact value split into its nearest double and the rest
};

// Arguments next to the seams of the reductions (multiples of ln 2, π/2, √2, 1), tiny and huge ones, and
// the table arguments of the engine's tanh, exponential and sine tables.
const Known kKnown[] = {
    { Fn::tanh, 0x1.56e1fc2f8f359p-997, 0x1.56e1fc2f8f359p-997, 0.0 },
    { Fn::tanh, 0x1.0000000000000p-40, 0x1.0000000000000p-40, -0x1.5555555555555p-122 },
    { Fn::tanh, 0x1.0000000000000p-8, 0x1.ffff555599998p-9, -0x1.040aa7c933118p-64 },
    { Fn::tanh, 0x1.eb851eb851eb8p-11, 0x1.eb85154866d8cp-11, 0x1.aa63afbdc06b4p-66 },
    { Fn::tanh, 0x1.47ae147ae147bp-5, 0x1.47815e8f2870ep-5, 0x1.e97f55a980b4ap-60 },
    { Fn::tanh, 0x1.62d0e56041893p-2, 0x1.55442f64fb9aap-2, 0x1.3b8158c73c359p-56 },
    { Fn::tanh, 0x1.6666666666666p-2, 0x1.5872d4a8651d6p-2, -0x1.3e55c4dabed96p-56 },
    { Fn::tanh, 0x1.0000000000000p+0, 0x1.85efab514f394p-1, 0x1.5618caf8a4f11p-55 },
    { Fn::tanh, 0x1.8000000000000p+1, 0x1.fd77d111a0b00p-1, -0x1.df50f574f4805p-57 },
    { Fn::tanh, 0x1.ffc0000000000p+2, 0x1.fffff8637f4d2p-1, -0x1.0e3fda06acb4dp-56 },
    { Fn::tanh, 0x1.3000000000000p+4, 0x1.fffffffffffffp-1, 0x1.bceea52a399fap-55 },
    { Fn::tanh, -0x1.6000000000000p+2, -0x1.fffb9f2fc1e91p-1, -0x1.c6ff489c15417p-55 },
    { Fn::exp2, 0.0, 0x1.0000000000000p+0, 0.0 },
    { Fn::exp2, 0x1.0000000000000p-30, 0x1.00000002c5c86p+0, -0x1.ce0ca595cf25ep-60 },
    { Fn::exp2, 0x1.0000000000000p-12, 0x1.000b175effdc7p+0, 0x1.ae8e38c59c72ap-54 },
    { Fn::exp2, 0x1.0000000000000p-1, 0x1.6a09e667f3bcdp+0, -0x1.bdd3413b26456p-54 },
    { Fn::exp2, 0x1.ffc0000000000p-2, 0x1.69fa379bc1641p+0, 0x1.f7858bdebcc40p-54 },
    { Fn::exp2, 0x1.0000000002000p-1, 0x1.6a09e667f4b7cp+0, -0x1.312c4bb35abfbp-54 },
    { Fn::exp2, -0x1.8000000000000p-1, 0x1.306fe0a31b715p-1, 0x1.6f46ad23182e4p-56 },
    { Fn::exp2, 0x1.4800000000000p+3, 0x1.306fe0a31b715p+10, 0x1.6f46ad23182e4p-45 },
    { Fn::exp2, -0x1.c240000000000p+9, 0x1.6a09e667f3bcdp-901, -0x1.bdd3413b26456p-955 },
    { Fn::exp2, 0x1.f3f3333333333p+9, 0x1.ddb680117aa8ep+999, -0x1.966dfb916d538p+945 },
    { Fn::sin, 0x1.0000000000000p-30, 0x1.0000000000000p-30, -0x1.5555555555555p-93 },
    { Fn::sin, 0x1.0000000000000p-1, 0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58 },
    { Fn::sin, 0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.7a7fb8d4bd43fp-55 },
    { Fn::sin, 0x1.921fb54442d18p+0, 0x1.0000000000000p+0, -0x1.377ce858a5d48p-109 },
    { Fn::sin, 0x1.d73d286bfe4d8p+0, 0x1.ed740e7684963p-1, 0x1.e8e2d34087a24p-55 },
    { Fn::sin, 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.f1976b7ed8fbdp-109 },
    { Fn::sin, 0x1.2d97c7f3321d2p+2, -0x1.0000000000000p+0, 0x1.5e6c8563ba8f1p-106 },
    { Fn::sin, 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.f1976b7ed8fbfp-108 },
    { Fn::sin, -0x1.4000000000000p+1, -0x1.326af0dcfcab1p-1, 0x1.fd42734161659p-55 },
    { Fn::sin, 0x1.f400000000000p+9, 0x1.a75cc150a206bp-1, 0x1.64b8b22673741p-55 },
    { Fn::cos, 0x1.0000000000000p-1, 0x1.c1528065b7d50p-1, -0x1.892111312e828p-55 },
    { Fn::cos, 0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110 },
    { Fn::cos, 0x1.921fb54442d18p+1, -0x1.0000000000000p+0, 0x1.377ce858a5d48p-107 },
    { Fn::cos, 0x1.b497760000000p-1, 0x1.50dd56fe9f0ddp-1, 0x1.8deb5c35ec30fp-58 },
    { Fn::cos, -0x1.4000000000000p+1, -0x1.9a2f7ef858b7dp-1, -0x1.587cfaa17e973p-56 },
    { Fn::log, 0x0.0000000000001p-1022, -0x1.74385446d71c3p+9, -0x1.8e569fa8ee781p-45 },
    { Fn::log, 0x1.6a09e667f3bccp-1, -0x1.62e42fefa39f1p-2, 0x1.8d8f957c3d43cp-57 },
    { Fn::log, 0x1.fffffffffffffp-1, -0x1.0000000000000p-53, -0x1.0000000000000p-107 },
    { Fn::log, 0x1.0000000000001p+0, 0x1.fffffffffffffp-53, 0x1.5555555555554p-158 },
    { Fn::log, 0x1.8000000000000p+1, 0x1.193ea7aad030bp+0, -0x1.a256f99caabebp-54 },
    { Fn::log, 0x1.7e43c8800759cp+996, 0x1.5963447f87fb5p+9, 0x1.abccc0710fcd4p-46 },
    { Fn::log2, 0x0.0000000000001p-1022, -0x1.0c80000000000p+10, 0.0 },
    { Fn::log2, 0x1.6a09e667f3bcdp+0, 0x1.0000000000001p-1, -0x1.c991a39819edfp-57 },
    { Fn::log2, 0x1.fffffffffffffp-1, -0x1.71547652b82fep-53, -0x1.cf33ba5220647p-107 },
    { Fn::log2, 0x1.8000000000000p-1, -0x1.a8ff971810a5ep-2, -0x1.817fd3b7d7e5dp-58 },
    { Fn::log2, 0x1.4000000000000p+3, 0x1.a934f0979a371p+1, 0x1.7f2495fb7fa6dp-53 },
    { Fn::log10, 0x0.0000000000001p-1022, -0x1.434e6420f4374p+8, 0x1.a0fae8e2e61bep-48 },
    { Fn::log10, 0x1.4f8b588e368f1p-17, -0x1.4000000000000p+2, 0x1.47acd9075c885p-55 },
    { Fn::log10, 0x1.3333333333333p-2, -0x1.0bb6c34d81502p-1, 0x1.7d48cb6bd6285p-55 },
    { Fn::log10, 0x1.6a09e667f3bccp-1, -0x1.34413509f7a00p-3, -0x1.58b4afc141bbdp-57 },
    { Fn::log10, 0x1.fffffffffffffp-1, -0x1.bcb7b1526e50fp-55, 0x1.78ada0d839d88p-109 },
    { Fn::log10, 0x1.0000000000001p+0, 0x1.bcb7b1526e50dp-54, 0x1.512b4b307b350p-108 },
    { Fn::log10, 0x1.6a09e667f3bcdp+0, 0x1.34413509f7a00p-3, 0x1.38ea76e146b9ep-61 },
    { Fn::log10, 0x1.999999999999ap+0, 0x1.a209a84fbcff8p-3, 0x1.dbad880b8ccfbp-57 },
    { Fn::log10, 0x1.4000000000000p+3, 0x1.0000000000000p+0, 0.0 },
    { Fn::log10, 0x1.7e43c8800759cp+996, 0x1.2c00000000000p+8, 0x1.a4a1e46e7b5c9p-56 },
};

// A label for failure messages only.
const char* name (Fn fn)
{
    switch (fn)
    {
        case Fn::tanh: return "tanh";
        case Fn::exp2: return "exp2";
        case Fn::sin: return "sin";
        case Fn::cos: return "cos";
        case Fn::log: return "log";
        case Fn::log2: return "log2";
        case Fn::log10: return "log10";
    }
    // Reached only for a value outside the enumerators, since every enumerator returns inside the
    // switch.
    return "?";
}

// Sends a row to the double-double form of its function; the whole pair is then compared, so the
// low part has to be right too.
DoubleDouble wide (Fn fn, double x)
{
    switch (fn)
    {
        case Fn::tanh: return pmath::tanhWide (x);
        case Fn::exp2: return pmath::exp2Wide (x);
        case Fn::sin: return pmath::sinWide (x);
        case Fn::cos: return pmath::cosWide (x);
        case Fn::log: return pmath::logWide (x);
        case Fn::log2: return pmath::log2Wide (x);
        case Fn::log10: return pmath::log10Wide (x);
    }
    // An empty pair, only for a value outside the enumerators.
    return {};
}

// The rounded double result for a row. tanh, exp2 and sin have their own double forms; for cos and
// the three logarithms the high part of the wide result is taken, so for those rows the plain test
// checks that this high part is the nearest double.
double plain (Fn fn, double x)
{
    switch (fn)
    {
        case Fn::tanh: return pmath::tanh (x);
        case Fn::exp2: return pmath::exp2 (x);
        case Fn::sin: return pmath::sin (x);
        case Fn::cos: return pmath::cosWide (x).hi;
        case Fn::log: return pmath::logWide (x).hi;
        case Fn::log2: return pmath::log2Wide (x).hi;
        case Fn::log10: return pmath::log10Wide (x).hi;
    }
    // Only for a value outside the enumerators.
    return 0.0;
}

TEST (PortableMath, WideFormsCarryAHundredBits)
{
    for (const Known& k : kKnown)
    {
        const DoubleDouble got = wide (k.fn, k.x);
        // The error is formed in double-double arithmetic, so an error far below one ulp of hi
        // stays visible instead of vanishing as it would in a plain double subtraction.
        const DoubleDouble error = dd::sub (got, DoubleDouble { k.hi, k.lo });
        // The bound scales with the exact value: for exp2 (0), where hi is 1, the error may be at
        // most 2^-98; for the tanh row near 2^-997 the bound falls below 2^-1074 and rounds to
        // zero, so that row must come out exact. std::hexfloat stays set for the rest of the
        // message, so all four doubles print in hex like the table.
        EXPECT_LE (std::fabs (error.hi), std::ldexp (std::fabs (k.hi), -98))
            << name (k.fn) << " (" << std::hexfloat << k.x << ") = " << got.hi << " + " << got.lo << ", exact " << k.hi
            << " + " << k.lo;
    }
}

// Every row's hi must come back bit for bit, so a result one ulp away fails.
TEST (PortableMath, PlainFormsAreTheNearestDouble)
{
    // Only the argument is printed, in hex so that it can be matched against its table row.
    for (const Known& k : kKnown)
        EXPECT_EQ (plain (k.fn, k.x), k.hi) << name (k.fn) << " (" << std::hexfloat << k.x << ")";
}

TEST (PortableMath, SignsAndLimits)
{
    EXPECT_EQ (pmath::tanh (0.0), 0.0);
    // tanh must keep the sign of negative zero; EXPECT_EQ alone cannot see it, since -0.0 compares
    // equal to 0.0.
    EXPECT_TRUE (std::signbit (pmath::tanh (-0.0)));
    // At -41 and at 1e300 the exact value rounds to ±1; a NaN or infinity from an intermediate
    // step would fail these.
    EXPECT_EQ (pmath::tanh (-41.0), -1.0);
    EXPECT_EQ (pmath::tanh (1e300), 1.0);
    // The result for a negative argument must be the exact negation of the result for the positive
    // one, bit for bit.
    EXPECT_EQ (pmath::tanh (-3.0), -pmath::tanh (3.0));
    EXPECT_EQ (pmath::sin (0.0), 0.0);
    EXPECT_EQ (pmath::sin (-1.25), -pmath::sin (1.25));
    // 55 integers from -1000 up to 998 in steps of 37, all in the normal double range, where 2^k
    // is exact and ldexp produces it without rounding.
    for (int k = -1000; k <= 1000; k += 37)
        EXPECT_EQ (pmath::exp2 (k), std::ldexp (1.0, k)) << k;
}

TEST (PortableMath, FloatLogarithmOfPowersOfTenIsExact)
{
    float power = 1.0f;
    // power is multiplied after each check, alongside ++k. Each power of ten up to 10^10 is exact
    // in float, since 10^k = 2^k·5^k and 5^10 = 9765625 fits in float's 24-bit significand, so
    // log10 must return exactly k.
    for (int k = 0; k <= 10; ++k, power *= 10.0f)
        EXPECT_EQ (pmath::log10 (power), (float) k) << k;
    // Domain edges: zero gives minus infinity, infinity gives itself, and negative and NaN
    // arguments give NaN.
    EXPECT_EQ (pmath::log10 (0.0f), -std::numeric_limits<float>::infinity());
    EXPECT_EQ (pmath::log10 (std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_TRUE (std::isnan (pmath::log10 (-1.0f)));
    EXPECT_TRUE (std::isnan (pmath::log10 (std::numeric_limits<float>::quiet_NaN())));
    // The smallest subnormal 2^-149, whose logarithm -149·log10 2 is about -44.85.
    EXPECT_EQ (pmath::log10 (std::numeric_limits<float>::denorm_min()), -0x1.66d3e8p+5f);
}

// The float forms against the nearest float of the exact value: arguments the value texts read back (glide
// times, envelope times, a cutoff, levels in dB), where a C library that is not correctly rounded gives a
// neighbour, exact cases, the subnormal and overflow ends.
TEST (PortableMath, FloatFormsAreTheNearestFloat)
{
    struct Case
    {
        // With this pointer type, naming pmath::cbrt and the others in the table selects their
        // float (float) overloads.
        float (*fn) (float);
        const char* name;
        float x, nearest;
    };
    // Worked exp10 ends: 10^-44.5 ≈ 3.2e-45 lies between 2^-148 ≈ 2.8e-45 and 3·2^-149 ≈ 4.2e-45,
    // nearer the first; 10^-45.5 ≈ 3.2e-46 is below half of 2^-149 ≈ 1.4e-45 and rounds to zero;
    // 10^38.9 ≈ 7.9e38 is above the float maximum near 3.4e38 and gives infinity, while 10^38.5 ≈
    // 3.2e38 stays finite.
    const Case cases[] = {
        { pmath::cbrt, "cbrt", 0x1.b4e818p-10f, 0x1.e5a26ep-4f },
        { pmath::cbrt, "cbrt", 0x1.f67152p-8f, 0x1.93d488p-3f },
        { pmath::cbrt, "cbrt", 8.0f, 2.0f },
        { pmath::cbrt, "cbrt", -27.0f, -3.0f },
        { pmath::cbrt, "cbrt", 0.5f, 0x1.965feap-1f },
        { pmath::cbrt, "cbrt", 0x1p-149f, 0x1.428a3p-50f },
        { pmath::cbrt, "cbrt", 0x1.fffffep+127f, 0x1.965feap+42f },
        { pmath::log, "log", 3100.0f, 0x1.0140c6p+3f },
        { pmath::log, "log", 0x1p-149f, -0x1.9d1dap+6f },
        { pmath::log, "log", 1.0f, 0.0f },
        { pmath::log2, "log2", 0x1.d4ccccp+5f, 0x1.77dc6cp+2f },
        { pmath::log2, "log2", 0.75f, -0x1.a8ff98p-2f },
        { pmath::log2, "log2", 0x1p-149f, -149.0f },
        { pmath::exp10, "exp10", -0x1.333334p-2f, 0x1.009b9cp-1f },
        { pmath::exp10, "exp10", -0x1.47ae14p-8f, 0x1.fa23a2p-1f },
        { pmath::exp10, "exp10", 2.0f, 100.0f },
        { pmath::exp10, "exp10", -10.0f, 0x1.b7cdfep-34f },
        { pmath::exp10, "exp10", -44.5f, 0x1p-148f },
        { pmath::exp10, "exp10", -45.5f, 0.0f },
        { pmath::exp10, "exp10", 38.5f, 0x1.dbce82p+127f },
        { pmath::exp10, "exp10", 38.9f, std::numeric_limits<float>::infinity() },
    };
    for (const Case& c : cases)
        EXPECT_EQ (c.fn (c.x), c.nearest) << c.name << " (" << std::hexfloat << c.x << ")";

    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ (pmath::log2 (0.0f), -inf);
    EXPECT_EQ (pmath::log (inf), inf);
    EXPECT_TRUE (std::isnan (pmath::log (-1.0f)));
    EXPECT_EQ (pmath::cbrt (inf), inf);
    EXPECT_EQ (pmath::cbrt (-inf), -inf);
    // cbrt must keep negative zero's sign, which EXPECT_EQ could not see.
    EXPECT_TRUE (std::signbit (pmath::cbrt (-0.0f)));
    EXPECT_EQ (pmath::exp10 (-inf), 0.0f);
    EXPECT_EQ (pmath::exp10 (inf), inf);
}

// A value exactly halfway between two floats goes to the side its low part points to, also where the
// float spacing halves below a power of two.
TEST (PortableMath, NearestFloatFollowsTheLowPart)
{
    // A double-double value and the float it must round to.
    struct Case
    {
        double hi, lo;
        float nearest;
    };
    // Float spacing is 2^-23 on [1, 2) and 2^-24 on [1/2, 1), so 1 + 2^-24 and 1 - 2^-25 lie
    // exactly halfway between two floats, and 2^-150 lies halfway between 0 and 2^-149. The sign
    // of lo picks the side, for negative values too; 0.3 with a zero low part is an ordinary case
    // with no tie.
    const Case cases[] = {
        { 1.0 + 0x1p-24, 0x1p-80, 1.0f + 0x1p-23f },
        { 1.0 + 0x1p-24, -0x1p-80, 1.0f },
        { 1.0 - 0x1p-25, -0x1p-80, 1.0f - 0x1p-24f },
        { 1.0 - 0x1p-25, 0x1p-80, 1.0f },
        { -(1.0 + 0x1p-24), -0x1p-80, -(1.0f + 0x1p-23f) },
        { -(1.0 + 0x1p-24), 0x1p-80, -1.0f },
        { 0x1p-150, 0x1p-200, 0x1p-149f },
        { 0x1p-150, -0x1p-200, 0.0f },
        { 0.3, 0.0, 0.3f },
    };
    // The pair is braced into the DoubleDouble that nearestFloat takes.
    for (const Case& c : cases)
        EXPECT_EQ (pmath::nearestFloat ({ c.hi, c.lo }), c.nearest) << std::hexfloat << c.hi << " + " << c.lo;
}
} // namespace
