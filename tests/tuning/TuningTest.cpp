// The session tuning: loading scale and mapping texts, a failed load leaving the tuning as it was, and reset.

#include "Tuning.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A just-intonation major scale: seven pitches, the last one the 2/1 octave.
const char* const kJustMajor = "! just.scl\nJust major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
// A keyboard mapping whose "x" entries leave keys unmapped; the tests below read key 61 as
// unmapped and key 67 as a fifth above key 60.
const char* const kWhiteKeys = "12\n0\n127\n60\n60\n261.6255653\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";

// A fresh Tuning has no scale or mapping text, and its table equals equalTemperament().
TEST (Tuning, DefaultIsTwelveEqual)
{
    const Tuning tuning;
    EXPECT_EQ (tuning.description(), "12-TET");
    EXPECT_TRUE (tuning.scaleText().empty());
    EXPECT_TRUE (tuning.mappingText().empty());
    EXPECT_TRUE (tuning.isDefault());
    EXPECT_EQ (tuning.table(), equalTemperament());
}

// A table entry is a pitch in semitones with 16 fraction bits: key k in 12-TET holds k * 65536.
TEST (Tuning, LoadsScaleAndMappingAndKeepsTheTuningOnAnError)
{
    Tuning tuning;
    ASSERT_FALSE (tuning.loadScale (kJustMajor));
    EXPECT_EQ (tuning.description(), "Just major");
    EXPECT_EQ (tuning.scaleText(), kJustMajor);
    EXPECT_FALSE (tuning.isDefault());
    // The default mapping: key 60 + 4 is degree 4 (3/2), key 69 is degree 9 (5/4 an octave up) at 440 Hz.
    EXPECT_NEAR (tuning.table()[64] - tuning.table()[60], 12.0 * std::log2 (1.5) * 65536, 1.0);
    EXPECT_EQ (tuning.table()[69], 69 * 65536);

    ASSERT_FALSE (tuning.loadMapping (kWhiteKeys));
    EXPECT_EQ (tuning.mappingText(), kWhiteKeys);
    EXPECT_EQ (tuning.table()[61], kUnmappedKey);
    EXPECT_NEAR (tuning.table()[67] - tuning.table()[60], 12.0 * std::log2 (1.5) * 65536, 1.0);
    // This copy is the state that the two failing loads below must leave untouched.
    const Tuning loaded = tuning;

    const auto scaleError = tuning.loadScale ("bad\n2\n100.0\n");
    ASSERT_TRUE (scaleError);
    EXPECT_EQ (*scaleError, "line 4: the file ends after 1 of 2 pitches");
    const auto mappingError = tuning.loadMapping ("12\n0\n127\n60\n60\n-1\n7\n");
    ASSERT_TRUE (mappingError);
    EXPECT_EQ (mappingError->rfind ("line 6: ", 0), 0u) << *mappingError;
    EXPECT_EQ (tuning, loaded);
    EXPECT_EQ (tuning.table(), loaded.table());
    EXPECT_EQ (tuning.description(), "Just major");
}

TEST (Tuning, MappingWithoutScalePlaysTwelveEqualAndResetsApart)
{
    Tuning tuning;
    // A mapping of size 0 puts key 69 at 432 Hz. With no scale loaded, every key moves by 12 *
    // log2 (432 / 440), about -0.318 semitones, or -20,819 units.
    ASSERT_FALSE (tuning.loadMapping ("0\n0\n127\n60\n69\n432.0\n0\n"));
    EXPECT_EQ (tuning.description(), "12-TET");
    const double shift = 12.0 * std::log2 (432.0 / 440.0) * 65536;
    for (int key = 1; key < 128; ++key)
        EXPECT_NEAR (tuning.table()[(size_t) key], key * 65536 + shift, 1.0) << key;

    // The description line is blank, so the description falls back to the pitch count. A 400-cent
    // step is 4 semitones.
    ASSERT_FALSE (tuning.loadScale ("\n3\n400.0\n800.0\n1200.0\n"));
    EXPECT_EQ (tuning.description(), "3-note scale");
    EXPECT_NEAR (tuning.table()[61] - tuning.table()[60], 4 * 65536, 1.0);

    tuning.resetMapping();
    EXPECT_TRUE (tuning.mappingText().empty());
    // Without the 432 Hz mapping the step is exact, and key 69 sits back on its 12-TET value.
    EXPECT_EQ (tuning.table()[61] - tuning.table()[60], 4 * 65536);
    EXPECT_EQ (tuning.table()[69], 69 * 65536);

    ASSERT_FALSE (tuning.loadMapping ("0\n0\n127\n60\n69\n432.0\n0\n"));
    // resetScale keeps the loaded mapping, so key 100 stays shifted by the same offset.
    tuning.resetScale();
    EXPECT_EQ (tuning.description(), "12-TET");
    EXPECT_NEAR (tuning.table()[100], 100 * 65536 + shift, 1.0);

    tuning.reset();
    EXPECT_TRUE (tuning.isDefault());
    EXPECT_EQ (tuning, Tuning());
    EXPECT_EQ (tuning.table(), equalTemperament());
}
} // namespace
