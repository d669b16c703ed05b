// The Scala .scl reader: ratios become cents through the project's own logarithm, so every platform reads the
// same bits.

#include "ScalaScale.h"

#include "PortableMath.h"
#include "TuningText.h"

using namespace tuningtext;

namespace
{
// 1200 × log2 (n / d) in cents, from the double-double logarithms of n and d.
double ratioCents (double n, double d)
{
    // Subtracting the two logarithms before scaling means the ratio n/d is never itself rounded to
    // a double; 3/2, for one, becomes log2 3 − log2 2 octaves, then times 1200.
    const DoubleDouble octaves = dd::sub (pmath::log2Wide (n), pmath::log2Wide (d));
    const DoubleDouble cents = dd::mul (octaves, 1200.0);
    // The single rounding to double happens here, when hi and lo are summed.
    return cents.hi + cents.lo;
}

// The pitch at the start of a pitch line, or a message saying why the token is none.
bool parsePitch (std::string_view token, double& cents, std::string& error)
{
    const std::string notAPitch = quoted (token) + " is not a pitch (cents with a '.', or a ratio n/d)";
    // Any '.' makes the token cents, so "3.0" is 3 cents rather than the ratio 3/1, and a token
    // such as "3/2.5" goes to parseDecimal and is rejected there.
    if (token.find ('.') != std::string_view::npos)
    {
        const auto value = parseDecimal (token);
        if (! value)
        {
            error = notAPitch;
            return false;
        }
        cents = *value;
        return true;
    }

    const size_t slash = token.find ('/');
    const std::string_view numeratorText = token.substr (0, slash);
    // Without a slash the whole token is the numerator and the denominator is "1", so "2" reads as
    // 2/1; "3/" leaves an empty denominator, which parseDigits rejects.
    const std::string_view denominatorText = slash == std::string_view::npos ? "1" : token.substr (slash + 1);
    const auto numerator = parseDigits (numeratorText);
    const auto denominator = parseDigits (denominatorText);
    // parseDigits accepts digits only, so a sign, a second slash as in "3/4/5", or any other
    // character fails here.
    if (! numerator || ! denominator)
    {
        // Say which sign is wrong when the form is otherwise right.
        const bool signedPart = (! numeratorText.empty() && numeratorText.front() == '-')
            || (! denominatorText.empty() && denominatorText.front() == '-');
        error = signedPart ? quoted (token) + ": a ratio's numerator and denominator must be positive" : notAPitch;
        return false;
    }
    // Digit strings still allow zero, as in "0/1" or "3/0"; both are turned away before any
    // logarithm is taken.
    if (*numerator == 0.0 || *denominator == 0.0)
    {
        error = quoted (token) + ": a ratio's numerator and denominator must be positive";
        return false;
    }
    cents = ratioCents (*numerator, *denominator);
    return true;
}
} // namespace

double ScalaScale::degreeCents (long long s) const
{
    // A scale without degrees has no period; answering 0 keeps period() from calling back() on an
    // empty vector.
    const long long n = (long long) cents.size();
    if (n == 0)
        return 0.0;
    // C++ division truncates toward zero, so a negative remainder is moved up one period: with 12
    // degrees, s = −1 gives periods −1 and degree 11, that is cents[10] − period, −100 cents in
    // 12-TET.
    long long periods = s / n;
    long long degree = s % n;
    if (degree < 0)
    {
        degree += n;
        --periods;
    }
    // Degree 0 is the implicit unison at 0 cents; degree k > 0 is stored at index k − 1.
    const double within = degree == 0 ? 0.0 : cents[(size_t) (degree - 1)];
    // Inside the first period the stored value is returned as it is, with no arithmetic to round.
    if (periods == 0)
        return within;
    // The product and the sum exact before the one rounding.
    const DoubleDouble total = dd::add (dd::twoProduct ((double) periods, period()), DoubleDouble { within, 0.0 });
    return total.hi + total.lo;
}

ParseResult<ScalaScale> parseScala (std::string_view text)
{
    ParseResult<ScalaScale> result;
    LineReader lines (text);

    // The reader skips comment lines but not blank ones, so a blank first line becomes an empty
    // description.
    const auto descriptionLine = lines.nextContentLine();
    if (! descriptionLine)
    {
        result.error = lineError (lines.endLineNumber(), "the file ends before the description line");
        return result;
    }
    ScalaScale scale;
    scale.description = std::string (trim (descriptionLine->text));

    const auto countLine = lines.nextContentLine();
    if (! countLine)
    {
        result.error = lineError (lines.endLineNumber(), "the file ends before the number of pitches");
        return result;
    }
    const std::string_view countToken = firstToken (countLine->text);
    const auto count = parseInteger (countToken);
    // parseInteger accepts a sign, so "+12" and "-0" are turned away here explicitly; front() is
    // reached only after parseInteger succeeded, which needs a non-empty token.
    if (! count || *count < 0 || countToken.front() == '+' || countToken.front() == '-')
    {
        result.error = lineError (countLine->number,
                                  countToken.empty() ? std::string ("the number of pitches is missing")
                                                     : quoted (countToken) + " is not a number of pitches");
        return result;
    }
    if (*count == 0)
    {
        result.error = lineError (countLine->number, "a scale needs at least one pitch");
        return result;
    }

    for (long long i = 0; i < *count; ++i)
    {
        // Each pitch takes the next non-comment line; blank lines are not skipped, so a blank line
        // between pitches is reported as the empty line below.
        const auto pitchLine = lines.nextContentLine();
        if (! pitchLine)
        {
            // i counts the pitches already read, giving for example "the file ends after 3 of 7
            // pitches".
            result.error =
                lineError (lines.endLineNumber(),
                           "the file ends after " + std::to_string (i) + " of " + std::to_string (*count) + " pitches");
            return result;
        }
        const std::string_view token = firstToken (pitchLine->text);
        if (token.empty())
        {
            result.error = lineError (pitchLine->number,
                                      "an empty line where pitch " + std::to_string (i + 1) + " of "
                                          + std::to_string (*count) + " belongs");
            return result;
        }
        double cents = 0.0;
        std::string error;
        if (! parsePitch (token, cents, error))
        {
            result.error = lineError (pitchLine->number, error);
            return result;
        }
        scale.cents.push_back (cents);
    }
    // Reading stops after the last pitch, so nothing that follows it is ever looked at.
    result.value = std::move (scale);
    return result;
}

ScalaScale twelveToneEqual()
{
    ScalaScale scale;
    // The last degree, 1200, becomes the period that degreeCents repeats by.
    scale.description = "12-TET";
    for (int i = 1; i <= 12; ++i)
        scale.cents.push_back (100.0 * i);
    return scale;
}
