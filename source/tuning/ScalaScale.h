#pragma once
// A scale read from the text of a Scala .scl file: its description and the pitches of its degrees in cents.

#include "ParseResult.h"

#include <string>
#include <string_view>
#include <vector>

struct ScalaScale
{
    std::string description; // the file's description line, whitespace trimmed (may be empty)

    // Degrees 1 .. N in cents above degree 0 (the unison, implicit); the last one is the period the scale
    // repeats at (1200 for an octave of 2/1). Never empty in a scale read from a file.
    std::vector<double> cents;

    int size() const { return (int) cents.size(); } // N, the number of degrees in one period
    double period() const { return cents.back(); }  // cents

    // Degree s of the scale in cents above degree 0, for any integer s (negative or beyond N): whole periods
    // below or above, floor (s / N) × period + degree (s mod N).
    double degreeCents (long long s) const;
};

// Reads a .scl text. Comment lines begin with '!'; the first other line is the description, the next the count N
// of pitches, then N lines each beginning with a pitch: cents when it holds a '.' (e.g. "701.955", "-5.0",
// ".5"), otherwise a ratio "n/d" or a whole number n (n/1), positive. Anything after the pitch on its line is
// ignored, and so are the lines after the last pitch.
ParseResult<ScalaScale> parseScala (std::string_view text);

// 12-equal: 100, 200, ... 1200 cents; the scale the default tuning plays.
ScalaScale twelveToneEqual();
