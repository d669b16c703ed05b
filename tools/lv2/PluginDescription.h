#pragma once
// Mends the plug-in description the framework's LV2 helper writes (dsp.ttl): the menu entries of stepped
// parameters carry values in the parameter's own units, the plug-in is a project with a maintainer's mailbox
// and a licence, parameters carry only what a parameter may, and the property of the program presets is declared.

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
// - doap:license <licence> declared for the plug-in, and the plug-in typed a doap:Project as well, the subject
//   its doap:maintainer and doap:release belong to,
// - no lv2:portProperty on an lv2:Parameter (port properties describe ports; a parameter's menu is its scale
//   points),
// - with `programs` > 0, the property the program presets of the manifest set (plug:Program, "N"^^xsd:int)
//   declared with a label and its range, 0 to programs - 1.
// Mending a mended description changes nothing. Throws DescriptionError when the text does not have the
// helper's form (no maintainer, an empty mailbox, no type for the plug-in, scale points outside a parameter,
// a range missing, a prefix the additions use missing).
std::string mendDescription (const std::string& turtle, const std::string& licence, int programs);
} // namespace lv2mend
