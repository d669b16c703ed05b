#pragma once
// The elementary functions whose results become table entries of the sound or digits of the value texts,
// computed by the project's own code in double-double arithmetic instead of the C library, so that every
// platform (glibc, the Windows C runtime, wine) gets the same bits.
//
// The Wide forms carry about 100 correct bits (relative error below 2^-98); the plain forms are those values
// rounded to nearest, hence correctly rounded except for a result within about 2^-98 of a rounding boundary.

#include "DoubleDouble.h"

namespace pmath
{
DoubleDouble tanhWide (double x);       // any finite x
DoubleDouble exp2Wide (double x);       // 2^x, −1000 ≤ x ≤ 1000
DoubleDouble exp2Wide (DoubleDouble x); // 2^x, −1000 ≤ x ≤ 1000
DoubleDouble sinWide (double x);        // |x| ≤ 2^20 (radians)
DoubleDouble cosWide (double x);        // |x| ≤ 2^20 (radians)
DoubleDouble logWide (double x);        // natural logarithm, x > 0, finite
DoubleDouble log2Wide (double x);       // x > 0, finite
DoubleDouble log10Wide (double x);      // x > 0, finite

double tanh (double x);
double exp2 (double x);
double sin (double x);

// Float forms, the wide values rounded to the nearest float. The logarithms give −inf at 0, NaN below 0 or
// for NaN, +inf at +inf.
float log (float x);
float log2 (float x);
float log10 (float x);
float exp10 (float x); // 10^x; 0 and +inf where the float range ends
float cbrt (float x);  // any x, the sign kept

// The float nearest to hi + lo.
float nearestFloat (DoubleDouble v);
} // namespace pmath
