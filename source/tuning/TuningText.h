#pragma once
// The text reading the Scala scale and keyboard-mapping readers share: lines (LF or CR LF, a UTF-8 byte-order
// mark skipped), '!' comment lines, whitespace-delimited tokens and locale-free numbers.

#include <optional>
#include <string>
#include <string_view>

namespace tuningtext
{
struct Line
{
    int number = 0;        // 1-based line number in the file
    std::string_view text; // without its line end
};

class LineReader
{
public:
    explicit LineReader (std::string_view fileText);

    // The next line that does not begin with '!', or nothing at the end of the file.
    std::optional<Line> nextContentLine();

    // The number the line after the file's last one would have (1 for an empty file).
    int endLineNumber() const { return lastLine + 1; }

private:
    std::string_view rest;
    int lastLine = 0;
};

// The line without whitespace at either end.
std::string_view trim (std::string_view text);

// The first whitespace-delimited token of a line; empty when the line is blank.
std::string_view firstToken (std::string_view line);

// An optional sign and decimal digits, within ±2^31; nothing otherwise.
std::optional<long long> parseInteger (std::string_view token);

// Decimal digits only, as the nearest double; nothing when empty, not all digits or beyond the double range.
std::optional<double> parseDigits (std::string_view token);

// A finite decimal number (optional sign, digits with an optional '.', an optional exponent), rounded to the
// nearest double; nothing otherwise.
std::optional<double> parseDecimal (std::string_view token);

// "line n: what".
std::string lineError (int lineNumber, const std::string& what);

// The token in double quotes for a message, shortened when long.
std::string quoted (std::string_view token);
} // namespace tuningtext
