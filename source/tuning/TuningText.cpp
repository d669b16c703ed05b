// The shared text reading of the tuning files: lines, comments, tokens and numbers, independent of the locale.

#include "TuningText.h"

#include <charconv>
#include <cmath>

namespace tuningtext
{
namespace
{
bool isSpace (char c)
{
    // '\n' is absent because lines are already split on it before any of these checks run.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

LineReader::LineReader (std::string_view fileText) : rest (fileText)
{
    // A UTF-8 byte-order mark is removed only at the very start of the text.
    if (rest.substr (0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix (3);
}

std::optional<Line> LineReader::nextContentLine()
{
    while (! rest.empty())
    {
        // A final line needs no '\n'; a text that ends in '\n' yields no extra empty line, because
        // rest is empty by then.
        const size_t end = rest.find ('\n');
        std::string_view text = rest.substr (0, end);
        rest.remove_prefix (end == std::string_view::npos ? rest.size() : end + 1);
        // The count goes up before the comment test, so line numbers in errors match the file with
        // its comment lines included.
        ++lastLine;
        // One trailing '\r' is dropped so that CRLF files read the same as LF ones.
        if (! text.empty() && text.back() == '\r')
            text.remove_suffix (1);
        // Only a '!' in the first column marks a comment; " !x" is content, and so is an empty
        // line.
        if (! text.empty() && text.front() == '!')
            continue;
        return Line { lastLine, text };
    }
    return std::nullopt;
}

std::string_view trim (std::string_view text)
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

std::string_view firstToken (std::string_view line)
{
    line = trim (line);
    size_t end = 0;
    // The token runs up to the first space or tab after the trimmed start, so "701.955 fifth"
    // gives "701.955".
    while (end < line.size() && ! isSpace (line[end]))
        ++end;
    return line.substr (0, end);
}

std::optional<long long> parseInteger (std::string_view token)
{
    bool negative = false;
    if (! token.empty() && (token.front() == '+' || token.front() == '-'))
    {
        negative = token.front() == '-';
        token.remove_prefix (1);
    }
    if (token.empty())
        return std::nullopt;
    long long value = 0;
    for (const char c : token)
    {
        if (! isDigit (c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping once the value passes 2^31 keeps the accumulation far from overflow; 2147483648
        // itself is still returned, with either sign.
        if (value > (1LL << 31))
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<double> parseDigits (std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    // Only digits pass, so from_chars never sees a sign, a point or an exponent; a digit string
    // too large for a double is rejected by the checks below.
    for (const char c : token)
        if (! isDigit (c))
            return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars (token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<double> parseDecimal (std::string_view token)
{
    // from_chars takes no '+' and reads "inf" and "nan": the form is checked here first.
    bool negative = false;
    if (! token.empty() && (token.front() == '+' || token.front() == '-'))
    {
        negative = token.front() == '-';
        token.remove_prefix (1);
    }
    // digits counts the digits on both sides of the point, so ".5" and "5." pass while a lone "."
    // does not.
    size_t i = 0, digits = 0;
    while (i < token.size() && isDigit (token[i]))
        ++i, ++digits;
    if (i < token.size() && token[i] == '.')
        for (++i; i < token.size() && isDigit (token[i]); ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" fail.
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E'))
    {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        const size_t exponentStart = i;
        while (i < token.size() && isDigit (token[i]))
            ++i;
        if (i == exponentStart)
            return std::nullopt;
    }
    // Anything left over, as in "1.5x" or "1.2.3", rejects the token.
    if (i != token.size())
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars (token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size() || ! std::isfinite (value))
        return std::nullopt;
    // The sign was stripped before from_chars ran, so it is applied here.
    return negative ? -value : value;
}

std::string lineError (int lineNumber, const std::string& what)
{
    return "line " + std::to_string (lineNumber) + ": " + what;
}

std::string quoted (std::string_view token)
{
    // A longer token is cut to 40 characters, with "..." inside the quotes, which keeps error
    // messages short.
    constexpr size_t kLongest = 40;
    if (token.size() > kLongest)
        return "\"" + std::string (token.substr (0, kLongest)) + "...\"";
    return "\"" + std::string (token) + "\"";
}
} // namespace tuningtext
