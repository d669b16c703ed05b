// The pitch table of a scale and a keyboard mapping, in double-double arithmetic so that whole cents and
// semitones stay exact and every platform gets the same table.

#include "TuningTable.h"

#include "PortableMath.h"

#include <cmath>

namespace
{
// Floor division and the non-negative remainder, for m > 0.
long long floorDiv (long long a, long long m)
{
    return a >= 0 ? a / m : -((-a + m - 1) / m);
}

long long floorMod (long long a, long long m)
{
    return a - floorDiv (a, m) * m;
}

// The key's cents above the middle key, or nothing when its pattern entry is "x" and unmappedAsPlace is false
// (with it, such an entry is read as the degree of its place in the pattern).
bool keyCents (const ScalaScale& scale, const KeyboardMapping& mapping, int key, bool unmappedAsPlace,
               DoubleDouble& cents)
{
    const long long d = (long long) key - mapping.middleNote;
    if (mapping.size <= 0)
    {
        cents = { scale.degreeCents (d), 0.0 };
        return true;
    }
    const long long place = floorMod (d, mapping.size);
    const long long repetitions = floorDiv (d, mapping.size);
    long long degree = mapping.entry ((int) place);
    if (degree == KeyboardMapping::kUnmapped)
    {
        if (! unmappedAsPlace)
            return false;
        degree = place;
    }
    const double octave = scale.degreeCents (mapping.octaveDegree == 0 ? scale.size() : mapping.octaveDegree);
    cents = dd::add (dd::twoProduct ((double) repetitions, octave), DoubleDouble { scale.degreeCents (degree), 0.0 });
    return true;
}

// Semitones (double-double) to the table's Q16 step, halves rounded upward, clamped to the table's range.
int32_t toTablePitch (DoubleDouble semitones)
{
    const DoubleDouble steps = dd::scale (semitones, 65536.0);
    if (std::isnan (steps.hi))
        return kUnmappedKey;
    if (! (steps.hi > (double) kLowestPitch - 1.0))
        return kLowestPitch;
    if (! (steps.hi < (double) kHighestPitch + 1.0))
        return kHighestPitch;
    // hi is below 2^24 here, so hi − floor (hi) is exact; lo only decides when hi sits on a half or a whole.
    const double whole = std::floor (steps.hi);
    const double fraction = (steps.hi - whole) + steps.lo;
    double rounded = whole;
    if (fraction >= 0.5)
        rounded += 1.0;
    else if (fraction < -0.5)
        rounded -= 1.0;
    if (rounded < (double) kLowestPitch)
        return kLowestPitch;
    if (rounded > (double) kHighestPitch)
        return kHighestPitch;
    return (int32_t) rounded;
}
} // namespace

PitchTable computePitchTable (const ScalaScale& scale, const KeyboardMapping& mapping)
{
    PitchTable table;
    table.fill (kUnmappedKey);
    if (scale.cents.empty())
        return table;

    DoubleDouble referenceCents;
    keyCents (scale, mapping, mapping.referenceNote, true, referenceCents);

    // 69 + 12 × log2 (f / 440): the difference of the two logarithms is exactly 0 at 440 Hz.
    const DoubleDouble octavesFrom440 = dd::sub (pmath::log2Wide (mapping.referenceFrequency), pmath::log2Wide (440.0));
    const DoubleDouble referenceSemitones = dd::add (DoubleDouble { 69.0, 0.0 }, dd::mul (octavesFrom440, 12.0));

    const int first = mapping.firstNote < 0 ? 0 : mapping.firstNote;
    const int last = mapping.lastNote > 127 ? 127 : mapping.lastNote;
    for (int key = first; key <= last; ++key)
    {
        DoubleDouble cents;
        if (! keyCents (scale, mapping, key, false, cents))
            continue;
        const DoubleDouble fromReference = dd::div (dd::sub (cents, referenceCents), 100.0);
        table[(size_t) key] = toTablePitch (dd::add (referenceSemitones, fromReference));
    }
    return table;
}

PitchTable computePitchTable (const ScalaScale& scale)
{
    return computePitchTable (scale, defaultMapping());
}
