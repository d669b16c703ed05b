/*
 * Reads option values from a subcommand's arguments. value takes the next argument, or throws a
 * ToolError naming the option when none is left. intValue and doubleValue read that argument
 * through parseInt or parseDouble and check it against a closed range. A failure in either step is
 * reported as one ToolError that quotes the text.
 */
#include "Arguments.h"
#include "ToolError.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

bool parseInt (const std::string& text, long long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // errno is cleared first, so an ERANGE seen afterwards comes from this call alone.
    errno = 0;
    out = std::strtoll (text.c_str(), &end, 10);
    // A nonzero *end rejects trailing text. For example, "12x" fails.
    return errno == 0 && end != nullptr && *end == 0;
}

bool parseDouble (const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod (text.c_str(), &end);
    // isfinite rejects "inf" and "nan", which strtod accepts.
    return errno == 0 && end != nullptr && *end == 0 && std::isfinite (out);
}

std::string Arguments::value (const std::string& name)
{
    if (done())
        throw ToolError ("option " + name + " needs a value");
    return next();
}

int Arguments::intValue (const std::string& name, int lo, int hi)
{
    const auto text = value (name);
    long long v = 0;
    // The value is parsed as long long, so a value outside int such as 3000000000 fails the range
    // check before the cast.
    if (! parseInt (text, v) || v < lo || v > hi)
        throw ToolError ("option " + name + ": '" + text + "' is not a whole number from " + std::to_string (lo)
                         + " to " + std::to_string (hi));
    return (int) v;
}

double Arguments::doubleValue (const std::string& name, double lo, double hi)
{
    const auto text = value (name);
    double v = 0;
    if (! parseDouble (text, v) || v < lo || v > hi)
        throw ToolError ("option " + name + ": '" + text + "' is not a number in range");
    return v;
}
