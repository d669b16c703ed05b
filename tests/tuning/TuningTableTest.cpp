// The pitch table of a scale through a keyboard mapping: 12-equal exactly the engine's own pitches, other
// scales and mappings against pitches worked out here from the scale's ratios and the reference frequency.

#include "ScalaScale.h"
#include "TuningTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
ScalaScale readScale (const std::string& text)
{
    const auto read = parseScala (text);
    EXPECT_TRUE (read.ok()) << read.error;
    return read.ok() ? *read.value : ScalaScale {};
}

KeyboardMapping readMapping (const std::string& text)
{
    const auto read = parseKeyboardMapping (text);
    EXPECT_TRUE (read.ok()) << read.error;
    return read.ok() ? *read.value : KeyboardMapping {};
}

// Semitones to Q16, computed here with the C library.
double q16 (double semitones)
{
    return semitones * 65536.0;
}

// The semitones a frequency plays (69 = 440 Hz).
double semitonesOf (double hz)
{
    return 69.0 + 12.0 * std::log2 (hz / 440.0);
}

const char* const kTwelveInCents = "12-TET\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n"
                                   "1000.0\n1100.0\n1200.0\n";
const char* const kTwelveWithRatio = "12-TET\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n"
                                     "1000.0\n1100.0\n2/1\n";

TEST (TuningTable, EqualTemperamentIsNoteTimes65536)
{
    const PitchTable table = equalTemperament();
    for (int n = 0; n < 128; ++n)
        EXPECT_EQ (table[(size_t) n], n * 65536) << n;
}

TEST (TuningTable, TwelveEqualThroughEquivalentMappingsIsTheEngineDefaultBitForBit)
{
    struct Case
    {
        const char* name;
        const char* scl;
        const char* kbm; // nullptr: the default mapping
    };
    const Case cases[] = {
        { "cents, default mapping", kTwelveInCents, nullptr },
        { "2/1 period, default mapping", kTwelveWithRatio, nullptr },
        { "cents, default mapping written out", kTwelveInCents, "0\n0\n127\n60\n69\n440.0\n0\n" },
        { "identity pattern of 12", kTwelveWithRatio,
          "12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n" },
        { "middle key moved, linear", kTwelveInCents, "0\n0\n127\n67\n69\n440.0\n0\n" },
        { "reference A5 at 880 Hz", kTwelveWithRatio, "0\n0\n127\n60\n81\n880.0\n0\n" },
        { "reference A1 at 55 Hz", kTwelveInCents, "0\n0\n127\n60\n33\n55\n0\n" },
        { "pattern of 24 over two octaves, formal octave degree 24", kTwelveInCents,
          "24\n0\n127\n48\n69\n440.0\n24\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n19\n"
          "20\n21\n22\n23\n" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ScalaScale scale = readScale (c.scl);
        const PitchTable table =
            c.kbm == nullptr ? computePitchTable (scale) : computePitchTable (scale, readMapping (c.kbm));
        EXPECT_EQ (table, equalTemperament());
    }
    EXPECT_EQ (computePitchTable (twelveToneEqual()), equalTemperament());
}

TEST (TuningTable, NineteenEqualAgainstIndependentPitches)
{
    std::string scl = "19-EDO\n19\n";
    char line[64];
    for (int i = 1; i <= 19; ++i)
    {
        std::snprintf (line, sizeof line, "%.12f\n", 1200.0 * i / 19);
        scl += line;
    }
    const PitchTable table = computePitchTable (readScale (scl));
    // Key 60 + k plays 12 k / 19 semitones above key 60; key 69 (k = 9) sounds at 440 Hz.
    int mapped = 0;
    for (int key = 0; key < 128; ++key)
    {
        const double semitones = 69.0 + 12.0 * (key - 60) / 19.0 - 12.0 * 9 / 19.0;
        const double expected = std::fmin (std::fmax (q16 (semitones), 0.0), 128 * 65536.0 - 1);
        EXPECT_NEAR (table[(size_t) key], expected, 1.0) << key;
        mapped += table[(size_t) key] != kUnmappedKey;
    }
    EXPECT_EQ (mapped, 128);
    EXPECT_EQ (table[69], 69 * 65536);
}

TEST (TuningTable, BohlenPierceRepeatsAtTheTritave)
{
    const ScalaScale bp = readScale ("BP\n13\n27/25\n25/21\n9/7\n7/5\n75/49\n5/3\n9/5\n49/25\n15/7\n7/3\n63/25\n25/9\n"
                                     "3/1\n");
    const PitchTable table = computePitchTable (bp);
    // Key 69 is degree 9 (15/7) above key 60 and sounds at 440 Hz, so key 60 sounds at 440 × 7/15.
    const double ratios[13] = { 1.0,     27 / 25.0, 25 / 21.0, 9 / 7.0, 7 / 5.0,   75 / 49.0, 5 / 3.0,
                                9 / 5.0, 49 / 25.0, 15 / 7.0,  7 / 3.0, 63 / 25.0, 25 / 9.0 };
    const double key60Hz = 440.0 * 7.0 / 15.0;
    for (int key = 34; key <= 99; ++key)
    {
        const int d = key - 60;
        const int periods = (int) std::floor (d / 13.0);
        const int degree = d - 13 * periods;
        const double hz = key60Hz * std::pow (3.0, periods) * ratios[degree];
        EXPECT_NEAR (table[(size_t) key], q16 (semitonesOf (hz)), 1.0) << key;
    }
    EXPECT_EQ (table[69], 69 * 65536);
}

// A 7-note just major scale on the white keys of C2 .. C7, black keys silent, C4 at 261.6255653 Hz.
const char* const kJustMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
const char* const kWhiteKeys = "! white.kbm\n12\n36\n96\n60\n60\n261.6255653\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

TEST (TuningTable, WhiteKeyMappingWithUnmappedKeysAndMovedReference)
{
    const PitchTable table = computePitchTable (readScale (kJustMajor), readMapping (kWhiteKeys));
    const double c4 = semitonesOf (261.6255653);
    const double ratioOfPitchClass[12] = { 1.0, 0, 9 / 8.0, 0, 5 / 4.0, 4 / 3.0, 0, 3 / 2.0, 0, 5 / 3.0, 0, 15 / 8.0 };
    for (int key = 0; key < 128; ++key)
    {
        const int pitchClass = key % 12;
        if (key < 36 || key > 96 || ratioOfPitchClass[pitchClass] == 0)
        {
            EXPECT_EQ (table[(size_t) key], kUnmappedKey) << key;
            continue;
        }
        const int octave = key / 12 - 5; // C4 = key 60
        const double semitones = c4 + 12.0 * octave + 12.0 * std::log2 (ratioOfPitchClass[pitchClass]);
        EXPECT_NEAR (table[(size_t) key], q16 (semitones), 1.0) << key;
    }
}

TEST (TuningTable, PatternShorterThanTheScale)
{
    // Seven entries on consecutive keys: every key plays a white note of 12-equal, C major from key 60, the
    // pattern one octave (degree 12) wide. Key 69 is entry 2 of its pattern, E above C5, at 440 Hz.
    const PitchTable table = computePitchTable (readScale (kTwelveInCents),
                                                readMapping ("7\n0\n127\n60\n69\n440.0\n12\n0\n2\n4\n5\n7\n9\n11\n"));
    const int whiteSemitones[7] = { 0, 2, 4, 5, 7, 9, 11 };
    for (int key = 0; key < 128; ++key)
    {
        const int d = key - 60;
        const int periods = (int) std::floor (d / 7.0);
        const int semitonesAboveKey60 = 12 * periods + whiteSemitones[d - 7 * periods];
        const int expected = 69 + semitonesAboveKey60 - 16; // key 69 plays 16 semitones above key 60
        EXPECT_EQ (table[(size_t) key], std::clamp (expected * 65536, 0, 128 * 65536 - 1)) << key;
    }
}

TEST (TuningTable, ReferenceKeyWithoutAPitchOfItsOwn)
{
    const ScalaScale twelve = readScale (kTwelveInCents);
    // Key 69 is "x" here; it is read as entry 9's own place, degree 9, so the other keys keep 12-equal.
    const PitchTable unmappedReference = computePitchTable (
        twelve, readMapping ("12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\nx\n10\n11\n"));
    // Key 69 lies above the last key retuned; its place in the pattern still anchors the others.
    const PitchTable referenceOutside = computePitchTable (twelve, readMapping ("0\n21\n60\n60\n69\n440.0\n0\n"));
    for (int key = 0; key < 128; ++key)
    {
        EXPECT_EQ (unmappedReference[(size_t) key], key % 12 == 9 ? kUnmappedKey : key * 65536) << key;
        EXPECT_EQ (referenceOutside[(size_t) key], key >= 21 && key <= 60 ? key * 65536 : kUnmappedKey) << key;
    }
}

TEST (TuningTable, MissingTrailingEntriesPlayNothing)
{
    // Size 12 with only 5 entries given: places 5 .. 11 of every repetition are silent.
    const PitchTable table = computePitchTable (readScale (kTwelveInCents),
                                                readMapping ("12\n0\n127\n60\n60\n261.6255653\n12\n0\n1\n2\n3\n4\n"));
    for (int key = 0; key < 128; ++key)
    {
        if ((key - 60 + 120) % 12 >= 5)
            EXPECT_EQ (table[(size_t) key], kUnmappedKey) << key;
        else
            EXPECT_NEAR (table[(size_t) key], q16 (semitonesOf (261.6255653) + key - 60), 1.0) << key;
    }
}

TEST (TuningTable, PitchesClampToTheTableRangeAndHalvesRoundUp)
{
    // Ten octaves a step: key 61 is 120 semitones above key 60, key 59 120 below.
    const PitchTable wide =
        computePitchTable (readScale ("wide\n1\n12000.0\n"), readMapping ("0\n0\n127\n60\n60\n261.6255653\n0\n"));
    EXPECT_EQ (wide[58], 0);
    EXPECT_EQ (wide[59], 0);
    EXPECT_NEAR (wide[60], q16 (semitonesOf (261.6255653)), 1.0);
    EXPECT_EQ (wide[61], 128 * 65536 - 1);
    EXPECT_EQ (wide[127], 128 * 65536 - 1);

    // 25/32768 cents is half a Q16 step (100 / 65536 / 2 cents): exact in binary, rounded upward, above and
    // below the reference.
    const PitchTable halves = computePitchTable (readScale ("halves\n2\n0.000762939453125\n1200.0\n"),
                                                 readMapping ("0\n0\n127\n69\n69\n440.0\n0\n"));
    EXPECT_EQ (halves[69], 69 * 65536);
    EXPECT_EQ (halves[70], 69 * 65536 + 1); // 69 + 0.5 steps
    EXPECT_EQ (halves[71], 81 * 65536);     // the period
    EXPECT_EQ (halves[68], 57 * 65536 + 1); // 57 + 0.5 steps: −1200 cents + half a step
    EXPECT_EQ (halves[67], 57 * 65536);     // the period below
}

TEST (TuningTable, ReferenceFrequencyShiftsEveryKey)
{
    // Every key of 12-equal moves by 12 log2 (432 / 440) semitones.
    const PitchTable table =
        computePitchTable (readScale (kTwelveWithRatio), readMapping ("0\n0\n127\n60\n69\n432\n0\n"));
    const double shift = 12.0 * std::log2 (432.0 / 440.0);
    for (int key = 1; key < 128; ++key)
        EXPECT_NEAR (table[(size_t) key], q16 (key + shift), 1.0) << key;
    EXPECT_EQ (table[0], 0);
    // An octave up at key 69: every key one octave higher, the top octave clamped.
    const PitchTable octaveUp =
        computePitchTable (readScale (kTwelveInCents), readMapping ("0\n0\n127\n60\n69\n880\n0\n"));
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ (octaveUp[(size_t) key], std::min ((key + 12) * 65536, 128 * 65536 - 1)) << key;
}
} // namespace
