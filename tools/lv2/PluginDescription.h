#pragma once
// Mends the plug-in description the framework's LV2 helper writes (dsp.ttl): the menu entries of stepped
// parameters carry values in the parameter's own units, the maintainer's mailbox is a mailto: URI and the
// licence is declared.

#include <stdexcept>
#include <string>

namespace lv2mend
{
struct DescriptionError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The description with
// - the k-th of a parameter's n scale points valued minimum + k (maximum - minimum) / (n - 1), the value its
//   entry stands for (the helper writes k / (n - 1), a position in 0 to 1, beside a range in real units),
// - foaf:mbox <ADDRESS> turned into <mailto:ADDRESS>,
// - doap:license <licence> declared for the plug-in.
// Mending a mended description changes nothing. Throws DescriptionError when the text does not have the
// helper's form (no maintainer, an empty mailbox, scale points outside a parameter, a range missing).
std::string mendDescription (const std::string& turtle, const std::string& licence);
} // namespace lv2mend
