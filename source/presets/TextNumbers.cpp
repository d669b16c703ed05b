/*
 * Implements the lenient readers: each skips leading white space, takes an optional sign and scans
 * the longest fitting prefix by hand. readLeadingDouble gives only the scanned span to
 * std::from_chars and decides infinity or zero itself when that reports out of range.
 * readLeadingInt accumulates in a long long and saturates to the int range. The character tests
 * use fixed ASCII sets, not the locale.
 */
#include "TextNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace
{
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

// The value of a number whose magnitude does not fit a double: infinity when it is large,
// zero when it is tiny. Decided by the position of its first significant digit.
double outOfRangeMagnitude (const std::string& text, size_t start, size_t end)
{
    // Worked values: "12.5e3" gives 2 + 3 = 5; "1e400" gives 401 and so infinity; "0.001e-400"
    // gives -2 - 400 and so zero.
    long long position = 0; // decimal position of the first significant digit, 1 = units
    bool seenPoint = false, found = false;
    size_t i = start;

    for (; i < end && text[i] != 'e' && text[i] != 'E'; ++i)
    {
        if (text[i] == '.')
        {
            seenPoint = true;
            continue;
        }
        // Zeros before the first nonzero digit move the position down only after the point.
        if (! found && text[i] != '0')
            found = true;
        if (found && ! seenPoint)
            ++position;
        else if (! found && seenPoint)
            --position;
    }

    // Every digit is zero, so the value is zero whatever the exponent.
    if (! found)
        return 0.0;

    long long exponent = 0;
    bool negativeExponent = false;
    if (i < end)
    {
        ++i;
        // readLeadingDouble includes an exponent in the span only when a digit follows its sign,
        // so i stays below end here.
        if (text[i] == '+' || text[i] == '-')
            negativeExponent = text[i++] == '-';
        for (; i < end; ++i)
            if (exponent < 100000000)
                exponent = exponent * 10 + (text[i] - '0');
    }

    position += negativeExponent ? -exponent : exponent;
    // A positive position puts the first significant digit at the units place or above, so a
    // magnitude out of range there is too large; otherwise it is too small.
    return position > 0 ? HUGE_VAL : 0.0;
}

size_t skipSpace (const std::string& text, size_t i)
{
    while (i < text.size() && isSpace (text[i]))
        ++i;
    return i;
}
} // namespace

double readLeadingDouble (const std::string& text)
{
    size_t i = skipSpace (text, 0);
    bool negative = false;

    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    const size_t start = i;
    size_t intDigits = 0, fracDigits = 0;

    while (i < text.size() && isDigit (text[i]))
        ++i, ++intDigits;

    if (i < text.size() && text[i] == '.')
    {
        size_t j = i + 1;
        while (j < text.size() && isDigit (text[j]))
            ++j, ++fracDigits;
        // A point with no digit on either side is no number, so "." and "-.e5" read as 0; "5."
        // keeps the point and ".5" counts.
        if (intDigits + fracDigits > 0)
            i = j;
    }

    if (intDigits + fracDigits == 0)
        return 0.0;

    // The exponent counts only when at least one digit follows its optional sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit (text[j]))
        {
            while (j < text.size() && isDigit (text[j]))
                ++j;
            i = j;
        }
    }

    double value = 0.0;
    // The span starts after the sign, which is applied afterwards; std::from_chars would not
    // accept a leading '+'.
    const auto result = std::from_chars (text.data() + start, text.data() + i, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = outOfRangeMagnitude (text, start, i);
    return negative ? -value : value;
}

int readLeadingInt (const std::string& text)
{
    size_t i = skipSpace (text, 0);
    bool negative = false;

    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    long long magnitude = 0;
    while (i < text.size() && isDigit (text[i]))
    {
        // Accumulation stops once the magnitude passes INT_MAX + 1, which keeps the long long from
        // overflowing; "-2147483648" still gives INT_MIN exactly, and "99999999999" gives INT_MAX.
        if (magnitude <= (long long) INT_MAX + 1)
            magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }

    const long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int) value;
}

bool readTruth (const std::string& text)
{
    const size_t i = skipSpace (text, 0);
    if (i >= text.size())
        return false;
    const char c = text[i];
    // Only the first character decides: "yes", "true" and "10" are true, while "no", "0" and an
    // empty text are false.
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}
