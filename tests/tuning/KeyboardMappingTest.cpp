// The Scala .kbm reader: header numbers and pattern entries read, "x" and missing trailing entries unmapped,
// out-of-range and malformed lines refused with the line named.

#include "KeyboardMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Short name so each expected pattern reads like the file's own lines: "0\nx\n1" becomes { 0, x, 1
// }.
constexpr int x = KeyboardMapping::kUnmapped;

// A size of 0 with no entries is how a linear map is held, which the second good file below also
// reads to.
TEST (KeyboardMapping, DefaultIsLinearOverTheWholeKeyboardAt440)
{
    const KeyboardMapping m = defaultMapping();
    EXPECT_EQ (m.size, 0);
    EXPECT_EQ (m.firstNote, 0);
    EXPECT_EQ (m.lastNote, 127);
    EXPECT_EQ (m.middleNote, 60);
    EXPECT_EQ (m.referenceNote, 69);
    EXPECT_EQ (m.referenceFrequency, 440.0);
    EXPECT_EQ (m.octaveDegree, 0);
    EXPECT_TRUE (m.entries.empty());
}

TEST (KeyboardMapping, ReadsHeaderAndPattern)
{
    struct GoodFile
    {
        const char* name;
        const char* text;
        // Expected values come in the order the header lines appear in the file, then the pattern
        // entries.
        KeyboardMapping expected;
    };
    // Each case loosens one rule. The second opens with a byte-order mark and a comment line, and
    // puts words after numbers. The third stops after two of five entries, so places 2 .. 4 must
    // read as unmapped. The fourth reads 4.4e2 as exactly 440.0, keeps degrees below 0 and above
    // the octave degree, and accepts a '+' sign. It also stops at the size, so "9" and "whatever"
    // are never read as entries.
    const GoodFile files[] = {
        { "white keys, unmapped black keys, reference C4 at 261.6255653 Hz",
          "! white.kbm\n! Size of map:\n12\n! First MIDI note number to retune:\n36\n! Last:\n96\n! Middle note:\n60\n"
          "! Reference note:\n60\n! Reference frequency:\n261.6255653\n! Formal octave degree:\n7\n! Mapping:\n"
          "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n",
          { 12, 36, 96, 60, 60, 261.6255653, 7, { 0, x, 1, x, 2, 3, x, 4, x, 5, x, 6 } } },
        { "linear, CR LF, trailing text, whole-number frequency",
          "\xEF\xBB\xBF!\r\n0 size\r\n0\r\n127\r\n62 middle\r\n69\r\n432 Hz\r\n0\r\n",
          { 0, 0, 127, 62, 69, 432.0, 0, {} } },
        { "trailing entries left out, lines after the pattern ignored, capital X",
          "5\n10\n100\n64\n64\n440.0\n12\n0\nX\n",
          { 5, 10, 100, 64, 64, 440.0, 12, { 0, x } } },
        { "degrees negative and beyond the scale, entries past the size ignored",
          "2\n0\n127\n60\n69\n4.4e2\n3\n-1\n+7\n9\nwhatever\n",
          { 2, 0, 127, 60, 69, 440.0, 3, { -1, 7 } } },
    };
    for (const GoodFile& file : files)
    {
        SCOPED_TRACE (file.name);
        const ParseResult<KeyboardMapping> read = parseKeyboardMapping (file.text);
        ASSERT_TRUE (read.ok()) << read.error;
        const KeyboardMapping& m = *read.value;
        const KeyboardMapping& e = file.expected;
        EXPECT_EQ (m.size, e.size);
        EXPECT_EQ (m.firstNote, e.firstNote);
        EXPECT_EQ (m.lastNote, e.lastNote);
        EXPECT_EQ (m.middleNote, e.middleNote);
        EXPECT_EQ (m.referenceNote, e.referenceNote);
        EXPECT_EQ (m.referenceFrequency, e.referenceFrequency);
        EXPECT_EQ (m.octaveDegree, e.octaveDegree);
        EXPECT_EQ (m.entries, e.entries);
        // entry() is checked for every place below size, not just the stored ones, so a place past
        // the given entries (indices 2 .. 4 of the third case) must answer x.
        for (int i = 0; i < m.size; ++i)
            EXPECT_EQ (m.entry (i), i < (int) e.entries.size() ? e.entries[(size_t) i] : x) << "entry " << i;
    }
}

TEST (KeyboardMapping, MalformedFilesNameTheLineAtFault)
{
    struct BadFile
    {
        const char* text;
        int line;
        const char* says;
    };
    const BadFile files[] = {
        { "", 1, "the file ends before the map size" },
        { "12\n0\n127\n60\n69\n! no frequency\n", 7, "the file ends before the reference frequency" },
        { "12\n0\n127\n60\n69\n440.0\n", 7, "the file ends before the scale degree of the formal octave" },
        { "\n0\n127\n60\n69\n440.0\n12\n", 1, "the map size is missing" },
        { "-1\n0\n127\n60\n69\n440.0\n12\n", 1, "the map size -1 is outside 0 .. " },
        { "twelve\n0\n127\n60\n69\n440.0\n12\n", 1, "\"twelve\" is not a whole number (the map size)" },
        { "12\n0\n128\n60\n69\n440.0\n12\n", 3, "the last key to retune 128 is outside 0 .. 127" },
        { "12\n-1\n127\n60\n69\n440.0\n12\n", 2, "the first key to retune -1 is outside 0 .. 127" },
        { "12\n100\n99\n60\n69\n440.0\n12\n", 3, "the last key to retune (99) is below the first (100)" },
        { "12\n0\n127\n200\n69\n440.0\n12\n", 4, "the middle key 200 is outside 0 .. 127" },
        { "! c\r\n12\r\n0\r\n127\r\n60\r\n69.5\r\n440.0\r\n12\r\n", 6, "\"69.5\" is not a whole number" },
        { "12\n0\n127\n60\n69\n0.0\n12\n", 6, "\"0.0\" is not a frequency (Hz, a number above 0)" },
        { "12\n0\n127\n60\n69\n-440\n12\n", 6, "\"-440\" is not a frequency" },
        { "12\n0\n127\n60\n69\nabc\n12\n", 6, "\"abc\" is not a frequency" },
        { "12\n0\n127\n60\n69\ninf\n12\n", 6, "\"inf\" is not a frequency" },
        { "12\n0\n127\n60\n69\nnan\n12\n", 6, "\"nan\" is not a frequency" },
        { "12\n0\n127\n60\n69\n1e400\n12\n", 6, "\"1e400\" is not a frequency" },
        { "12\n0\n127\n60\n69\n\n12\n", 6, "the reference frequency is missing" },
        { "12\n0\n127\n60\n69\n440.0\n-1\n", 7, "the scale degree of the formal octave -1 is outside" },
        { "3\n0\n127\n60\n69\n440.0\n12\n0\ny\n2\n", 9, "\"y\" is not a scale degree or \"x\"" },
        { "3\n0\n127\n60\n69\n440.0\n12\n0\n1.0\n2\n", 9, "\"1.0\" is not a scale degree or \"x\"" },
        { "3\n0\n127\n60\n69\n440.0\n12\n0\n\n2\n", 9, "an empty line where map entry 1 belongs" },
    };
    for (const BadFile& file : files)
    {
        SCOPED_TRACE (file.text);
        const ParseResult<KeyboardMapping> read = parseKeyboardMapping (file.text);
        ASSERT_FALSE (read.ok());
        // Only the "line N: " prefix and one fragment of each message are checked, so the rest of
        // the wording may change.
        const std::string prefix = "line " + std::to_string (file.line) + ": ";
        EXPECT_EQ (read.error.substr (0, prefix.size()), prefix) << read.error;
        EXPECT_NE (read.error.find (file.says), std::string::npos) << read.error;
    }
}
} // namespace
