#pragma once
// Double-double arithmetic: a real number held as the unevaluated sum hi + lo of two doubles (|lo| at most
// half an ulp of hi, about 106 significant bits), built from error-free sums and products of plain IEEE
// doubles only, so that it gives the same bits on every IEEE machine. Relative error of one operation:
// below 2^-104. Only correct where no fused multiply-add contracts the error-free steps: the files using it
// are compiled with -ffp-contract=off.

struct DoubleDouble
{
    double hi = 0.0; // the value rounded to a double
    double lo = 0.0; // what hi leaves out
};

namespace dd
{
// a + b exactly, as a rounded sum and its error.
inline DoubleDouble twoSum (double a, double b) noexcept
{
    const double s = a + b;
    const double bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

// a + b exactly, for |a| ≥ |b| (or a = 0).
inline DoubleDouble quickTwoSum (double a, double b) noexcept
{
    const double s = a + b;
    return { s, b - (s - a) };
}

// a split into two halves of 26 significant bits each (Dekker), so their products are exact.
inline void split (double a, double& high, double& low) noexcept
{
    const double c = 134217729.0 * a; // 2^27 + 1
    high = c - (c - a);
    low = a - high;
}

// a × b exactly, as a rounded product and its error.
inline DoubleDouble twoProduct (double a, double b) noexcept
{
    const double p = a * b;
    double ah, al, bh, bl;
    split (a, ah, al);
    split (b, bh, bl);
    return { p, ((ah * bh - p) + ah * bl + al * bh) + al * bl };
}

inline DoubleDouble neg (DoubleDouble a) noexcept
{
    return { -a.hi, -a.lo };
}

inline DoubleDouble add (DoubleDouble a, DoubleDouble b) noexcept
{
    DoubleDouble s = twoSum (a.hi, b.hi);
    const DoubleDouble t = twoSum (a.lo, b.lo);
    s.lo += t.hi;
    s = quickTwoSum (s.hi, s.lo);
    s.lo += t.lo;
    return quickTwoSum (s.hi, s.lo);
}

inline DoubleDouble sub (DoubleDouble a, DoubleDouble b) noexcept
{
    return add (a, neg (b));
}

inline DoubleDouble mul (DoubleDouble a, DoubleDouble b) noexcept
{
    DoubleDouble p = twoProduct (a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return quickTwoSum (p.hi, p.lo);
}

inline DoubleDouble mul (DoubleDouble a, double b) noexcept
{
    DoubleDouble p = twoProduct (a.hi, b);
    p.lo += a.lo * b;
    return quickTwoSum (p.hi, p.lo);
}

inline DoubleDouble div (DoubleDouble a, DoubleDouble b) noexcept
{
    const double q1 = a.hi / b.hi;
    DoubleDouble r = sub (a, mul (b, q1));
    const double q2 = r.hi / b.hi;
    r = sub (r, mul (b, q2));
    const double q3 = r.hi / b.hi;
    return add (quickTwoSum (q1, q2), DoubleDouble { q3, 0.0 });
}

inline DoubleDouble div (DoubleDouble a, double b) noexcept
{
    return div (a, DoubleDouble { b, 0.0 });
}

// a × 2^k for a power of two given as a double; exact.
inline DoubleDouble scale (DoubleDouble a, double powerOfTwo) noexcept
{
    return { a.hi * powerOfTwo, a.lo * powerOfTwo };
}
} // namespace dd
