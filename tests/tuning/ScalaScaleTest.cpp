// The Scala .scl reader: scales in cents and ratios read to the cents of each degree, and malformed files
// refused with the line at fault named.

#include "ScalaScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Reference cents for n/d from the C library, 1200 × log2(n/d): 3/2 gives about 701.955. Ratio
// pitches read from a file are compared with this to within 1e-9.
double ratioCents (double n, double d)
{
    return 1200.0 * std::log2 (n / d);
}

// One file that must parse: its text, the description it should yield, and the cents of degrees 1
// .. N in file order, the last being the period.
struct GoodFile
{
    const char* name;
    std::string text;
    std::string description;
    std::vector<double> cents;
};

// Cents of degrees 1 .. steps of an equal division, without the unison: equalCents(12, 1200) is
// 100, 200, .., 1200.
std::vector<double> equalCents (int steps, double period)
{
    std::vector<double> cents;
    for (int i = 1; i <= steps; ++i)
        cents.push_back (period * i / steps);
    return cents;
}

// 18 cent values printed to 12 decimals, each after a space, then the period as the ratio 2/1, so
// one file mixes both notations. The rounding, at most 5e-13 cents, sits well inside the 1e-9
// tolerance below.
std::string nineteenEqualText()
{
    std::string text = "! 19-equal.scl\n!\n19 equal divisions of 2/1\n 19\n!\n";
    char line[64];
    for (int i = 1; i < 19; ++i)
    {
        std::snprintf (line, sizeof line, " %.12f\n", 1200.0 * i / 19);
        text += line;
    }
    return text + " 2/1\n";
}

TEST (ScalaScale, ReadsScalesInCentsAndRatios)
{
    const std::vector<double> justCents = { ratioCents (16, 15), ratioCents (9, 8),  ratioCents (6, 5),
                                            ratioCents (5, 4),   ratioCents (4, 3),  ratioCents (45, 32),
                                            ratioCents (3, 2),   ratioCents (8, 5),  ratioCents (5, 3),
                                            ratioCents (9, 5),   ratioCents (15, 8), 1200.0 };
    const std::vector<double> bohlenPierce = { ratioCents (27, 25), ratioCents (25, 21), ratioCents (9, 7),
                                               ratioCents (7, 5),   ratioCents (75, 49), ratioCents (5, 3),
                                               ratioCents (9, 5),   ratioCents (49, 25), ratioCents (15, 7),
                                               ratioCents (7, 3),   ratioCents (63, 25), ratioCents (25, 9),
                                               ratioCents (3, 1) };
    const GoodFile files[] = {
        { "12-equal in cents",
          "! 12tet.scl\n!\n12-tone equal temperament\n 12\n!\n 100.0\n 200.\n 300.0\n 400.0\n 500.0\n 600.0\n"
          " 700.0\n 800.0\n 900.0\n 1000.0\n 1100.0\n 1200.0\n",
          "12-tone equal temperament", equalCents (12, 1200.0) },
        { "12-equal, the octave a whole number",
          "12-equal\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2\n",
          "12-equal", equalCents (12, 1200.0) },
        { "5-limit just intonation in ratios",
          "!ji.scl\n5-limit JI\n12\n16/15\n9/8\n6/5\n5/4\n4/3\n45/32\n3/2\n8/5\n5/3\n9/5\n15/8\n2/1\n", "5-limit JI",
          justCents },
        { "19-equal", nineteenEqualText(), "19 equal divisions of 2/1", equalCents (19, 1200.0) },
        { "Bohlen-Pierce, 13 steps of the 3/1 tritave",
          "Bohlen-Pierce just\n13\n27/25\n25/21\n9/7\n7/5\n75/49\n5/3\n9/5\n49/25\n15/7\n7/3\n63/25\n25/9\n3/1\n",
          "Bohlen-Pierce just", bohlenPierce },
        { "comments anywhere, trailing text, blank description, lines after the pitches",
          "! one\n\n! two\n  3   ! three pitches\n! four\n3/2 the fifth\n\t-5.0\tnegative cents\n! five\n"
          ".5 half a cent\nnot a pitch, but after the last\n",
          "",
          { ratioCents (3, 2), -5.0, 0.5 } },
        { "CR LF line ends and a byte-order mark",
          "\xEF\xBB\xBF! crlf.scl\r\nDos file  \r\n2\r\n700.\r\n2/1\r\n",
          "Dos file",
          { 700.0, 1200.0 } },
        { "no line end after the last pitch, a sign and an exponent in cents",
          "x\n2\n+1.5e2\n1200.0",
          "x",
          { 150.0, 1200.0 } },
    };
    for (const GoodFile& file : files)
    {
        SCOPED_TRACE (file.name);
        const ParseResult<ScalaScale> read = parseScala (file.text);
        ASSERT_TRUE (read.ok()) << read.error;
        EXPECT_EQ (read.value->description, file.description);
        ASSERT_EQ (read.value->cents.size(), file.cents.size());
        for (size_t i = 0; i < file.cents.size(); ++i)
            EXPECT_NEAR (read.value->cents[i], file.cents[i], 1e-9) << "degree " << i + 1;
        EXPECT_EQ (read.value->size(), (int) file.cents.size());
        // period() is compared exactly with the last degree, so it must be that stored value
        // itself.
        EXPECT_EQ (read.value->period(), file.cents.back());
    }
}

TEST (ScalaScale, WholeOctavesAndSimpleRatiosAreExact)
{
    // EXPECT_EQ, not a tolerance: 2/1, 4/2 and the bare 8 (8/1, three octaves) must give exactly
    // 1200 and 3600 cents.
    const auto read = parseScala ("exact\n4\n2/1\n4/2\n8\n1200.0\n");
    ASSERT_TRUE (read.ok()) << read.error;
    EXPECT_EQ (read.value->cents, (std::vector<double> { 1200.0, 1200.0, 3600.0, 1200.0 }));
}

TEST (ScalaScale, DegreesBeyondThePeriodWrapWithWholePeriods)
{
    // The scale is filled in directly: three degrees with a period of 1901 cents. The expected
    // values split each degree by floor division into whole periods and a place. For example, 8 =
    // 2 × 3 + 2 gives 2 × 1901 + 500, −1 = −1 × 3 + 2 gives −1901 + 500, and −3 is exactly one
    // period down.
    ScalaScale scale;
    scale.cents = { 200.0, 500.0, 1901.0 }; // a period other than the octave
    struct Case
    {
        long long degree;
        double cents;
    };
    const Case cases[] = {
        { 0, 0.0 },
        { 1, 200.0 },
        { 2, 500.0 },
        { 3, 1901.0 },
        { 4, 2101.0 },
        { 8, 2 * 1901.0 + 500.0 },
        { -1, -1901.0 + 500.0 },
        { -3, -1901.0 },
        { -4, -2 * 1901.0 + 500.0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ (scale.degreeCents (c.degree), c.cents) << "degree " << c.degree;
}

TEST (ScalaScale, MalformedFilesNameTheLineAtFault)
{
    struct BadFile
    {
        const char* text;
        int line;
        const char* says;
    };
    const BadFile files[] = {
        { "", 1, "the file ends before the description line" },
        { "! only comments\n! here\n", 3, "the file ends before the description line" },
        { "desc\n", 2, "the file ends before the number of pitches" },
        { "desc\n! c\n", 3, "the file ends before the number of pitches" },
        { "desc\n\n1\n100.0\n", 2, "the number of pitches is missing" },
        { "desc\nabc\n1\n", 2, "\"abc\" is not a number of pitches" },
        { "desc\n-3\n", 2, "\"-3\" is not a number of pitches" },
        { "desc\n2.0\n100.0\n200.0\n", 2, "\"2.0\" is not a number of pitches" },
        { "desc\n99999999999\n", 2, "is not a number of pitches" },
        { "desc\n0\n", 2, "a scale needs at least one pitch" },
        { "! c\ndesc\n5\n100.0\n200.0\n! c\n300.0\n", 8, "the file ends after 3 of 5 pitches" },
        { "desc\r\n5\r\n100.0\r\n", 4, "the file ends after 1 of 5 pitches" },
        { "desc\n2\n100.0\nabc\n", 4, "\"abc\" is not a pitch (cents with a '.', or a ratio n/d)" },
        { "desc\n3\n100.0\n\n200.0\n", 4, "an empty line where pitch 2 of 3 belongs" },
        { "desc\n1\n1.2.3\n", 3, "\"1.2.3\" is not a pitch" },
        { "desc\n1\n.\n", 3, "\".\" is not a pitch" },
        { "desc\n1\n3/2/1\n", 3, "\"3/2/1\" is not a pitch" },
        { "desc\n1\n3/\n", 3, "\"3/\" is not a pitch" },
        { "desc\n1\n3.0/2\n", 3, "\"3.0/2\" is not a pitch" },
        { "desc\n1\n1e5\n", 3, "\"1e5\" is not a pitch" },
        { "desc\n1\ninf.\n", 3, "\"inf.\" is not a pitch" },
        { "desc\n1\n1.0e999\n", 3, "\"1.0e999\" is not a pitch" },
        { "desc\n1\n3/0\n", 3, "\"3/0\": a ratio's numerator and denominator must be positive" },
        { "desc\n1\n0/2\n", 3, "\"0/2\": a ratio's numerator and denominator must be positive" },
        { "desc\n1\n0\n", 3, "\"0\": a ratio's numerator and denominator must be positive" },
        { "desc\n1\n-3/2\n", 3, "\"-3/2\": a ratio's numerator and denominator must be positive" },
        { "desc\n1\n3/-2\n", 3, "\"3/-2\": a ratio's numerator and denominator must be positive" },
        { "!\r\ndesc\r\n2\r\n100.0\r\n7:4\r\n", 5, "\"7:4\" is not a pitch" },
    };
    for (const BadFile& file : files)
    {
        SCOPED_TRACE (file.text);
        const ParseResult<ScalaScale> read = parseScala (file.text);
        ASSERT_FALSE (read.ok());
        const std::string prefix = "line " + std::to_string (file.line) + ": ";
        // Only the "line N: " prefix and the quoted fragment are checked.
        EXPECT_EQ (read.error.substr (0, prefix.size()), prefix) << read.error;
        EXPECT_NE (read.error.find (file.says), std::string::npos) << read.error;
    }
}

TEST (ScalaScale, TwelveToneEqualIsTheDefaultScale)
{
    // The built-in default must equal equalCents(12, 1200) exactly; 1200 × i / 12 is a whole
    // number, so both sides hold the same doubles.
    const ScalaScale scale = twelveToneEqual();
    EXPECT_EQ (scale.description, "12-TET");
    EXPECT_EQ (scale.cents, equalCents (12, 1200.0));
}
} // namespace
