// Mends the plug-in description the framework's LV2 helper writes (dsp.ttl).
#include "PluginDescription.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace lv2mend
{
namespace
{
bool startsWith (const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal.
    return text.compare (0, prefix.size(), prefix) == 0;
}

bool endsWith (const std::string& text, const std::string& suffix)
{
    // The size check comes first, so the start position handed to compare never goes past the
    // text's end.
    return text.size() >= suffix.size() && text.compare (text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The number that follows `prefix` on the line, up to a space, tab, ';' or the end.
double numberAfter (const std::string& line, const std::string& prefix)
{
    // The line must start with the prefix; every caller has already checked this with startsWith.
    const auto text = line.substr (prefix.size());
    char* end = nullptr;
    // strtod stops at the first character that cannot belong to a number, so the trailing " ;" is
    // ignored.
    const double value = std::strtod (text.c_str(), &end);
    if (end == text.c_str())
        throw DescriptionError ("no number in '" + line + "'");
    return value;
}

std::string formatNumber (double value)
{
    char text[64];
    // Whole values below 1e15 are written without a fraction, so 3.0 becomes "3"; other values use
    // nine significant digits, so 0.5 becomes "0.5".
    if (std::abs (value) < 1e15 && value == std::round (value))
        std::snprintf (text, sizeof text, "%lld", (long long) std::llround (value));
    else
        std::snprintf (text, sizeof text, "%.9g", value);
    return text;
}

// A scheme is at least one letter, then letters, digits, '+', '-' or '.', up to the first colon.
// Text with no colon, or with a colon in front, has none.
bool hasScheme (const std::string& uri)
{
    const auto colon = uri.find (':');
    if (colon == std::string::npos || colon == 0)
        return false;
    for (size_t i = 0; i < colon; ++i)
    {
        const char c = uri[i];
        const bool ok = std::isalpha ((unsigned char) c)
            || (i > 0 && (std::isdigit ((unsigned char) c) || c == '+' || c == '-' || c == '.'));
        if (! ok)
            return false;
    }
    return true;
}

// One subject of the description: its lines, its type line and where its range and scale-point values are.
struct Block
{
    size_t first = 0;
    // Stays npos until the block's first type line.
    size_t typeLine = std::string::npos;
    bool isParameter = false;
    bool hasMinimum = false, hasMaximum = false;
    double minimum = 0, maximum = 0;
    // Indices of the block's scale-point value lines, in the order they appear.
    std::vector<size_t> valueLines;
};

// Each constant is matched as an exact line prefix, including the tab indentation the writer uses.
const std::string kMinimum = "\tlv2:minimum ";
const std::string kMaximum = "\tlv2:maximum ";
const std::string kPointValue = "\t\trdf:value ";
const std::string kMailbox = "\t\tfoaf:mbox <";
const std::string kMaintainer = "\tdoap:maintainer [";
const std::string kType = "\ta ";
const std::string kParameterType = "\ta lv2:Parameter ;";
const std::string kPortProperty = "\tlv2:portProperty ";
const std::string kProject = "doap:Project";
const std::string kProgramSubject = "plug:Program";

// Spreads the scale-point values evenly over the block's range: minimum 0, maximum 3 and four
// points give 0, 1, 2 and 3, while a single point gets the minimum. Values without both bounds
// throw.
void revalue (std::vector<std::string>& lines, const Block& block)
{
    if (block.valueLines.empty())
        return;
    if (! block.hasMinimum || ! block.hasMaximum)
        throw DescriptionError ("scale points without a range at '" + lines[block.first] + "'");
    const size_t n = block.valueLines.size();
    for (size_t k = 0; k < n; ++k)
    {
        const double value =
            n == 1 ? block.minimum : block.minimum + (double) k * (block.maximum - block.minimum) / (double) (n - 1);
        lines[block.valueLines[k]] = kPointValue + formatNumber (value) + " ;";
    }
}

// Searches every line for a "@prefix name:" declaration.
bool declaresPrefix (const std::vector<std::string>& lines, const std::string& name)
{
    for (const auto& line : lines)
        if (startsWith (line, "@prefix " + name + ":"))
            return true;
    return false;
}

// The property a program preset sets to its program's index, as the framework's manifest writes it.
std::string programDeclaration (int programs)
{
    // The maximum is the last program index, so 8 programs give 0 to 7.
    return kProgramSubject + "\n"
        + "\ta rdf:Property ;\n"
          "\trdfs:label \"Program\" ;\n"
          "\trdfs:comment \"The index of the program a program preset loads.\" ;\n"
          "\trdfs:range atom:Int ;\n"
          "\tlv2:minimum 0 ;\n"
          "\tlv2:maximum "
        + std::to_string (programs - 1) + " .\n";
}
} // namespace

std::string mendDescription (const std::string& turtle, const std::string& licence, int programs)
{
    std::vector<std::string> lines;
    {
        std::istringstream in (turtle);
        // getline removes the line endings; the output adds "\n" after every line, so the result
        // always ends with a newline.
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
    }

    Block block;
    bool inBlock = false, haveMailbox = false, haveLicence = false, haveProgram = false;
    size_t maintainerLine = std::string::npos, pluginTypeLine = std::string::npos;
    std::vector<bool> dropped (lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        auto& line = lines[i];
        // A subject line is non-empty, not indented, not a prefix declaration and does not end
        // with " .", so a one-line subject never opens a block.
        if (! line.empty() && line[0] != '\t' && line[0] != '@' && ! endsWith (line, " ."))
        {
            // A subject starts; the previous one ended with its " ." line.
            block = Block {};
            block.first = i;
            inBlock = true;
            // An existing program property is recognised only when its subject line is exactly
            // plug:Program.
            haveProgram = haveProgram || line == kProgramSubject;
            continue;
        }
        // The licence and the mailbox are looked for on every line, inside or outside a block.
        if (startsWith (line, "\tdoap:license "))
            haveLicence = true;
        if (startsWith (line, kMaintainer))
        {
            maintainerLine = i;
            // The plug-in is taken to be the subject that holds the maintainer; if several do, the
            // last one wins.
            pluginTypeLine = inBlock ? block.typeLine : std::string::npos;
        }
        if (startsWith (line, kMailbox))
        {
            const auto close = line.find ('>', kMailbox.size());
            const auto address =
                line.substr (kMailbox.size(), close == std::string::npos ? 0 : close - kMailbox.size());
            // An unclosed or empty mailbox throws before any rewriting.
            if (close == std::string::npos || address.empty())
                throw DescriptionError ("the maintainer's mailbox is empty");
            // An address without a scheme gets "mailto:" put in front, and the text from '>'
            // onward is kept.
            if (! hasScheme (address))
                line = kMailbox + "mailto:" + address + line.substr (close);
            haveMailbox = true;
        }
        if (! inBlock)
            continue;
        // Only the block's first type line counts, and it decides whether the block is an
        // lv2:Parameter.
        if (startsWith (line, kType) && block.typeLine == std::string::npos)
        {
            block.typeLine = i;
            block.isParameter = line == kParameterType;
        }
        else if (block.isParameter && startsWith (line, kPortProperty))
            dropped[i] = true;
        else if (startsWith (line, kMinimum))
        {
            block.minimum = numberAfter (line, kMinimum);
            block.hasMinimum = true;
        }
        else if (startsWith (line, kMaximum))
        {
            block.maximum = numberAfter (line, kMaximum);
            block.hasMaximum = true;
        }
        else if (startsWith (line, kPointValue))
            block.valueLines.push_back (i);

        // The end test comes after the line has been recorded, so a range or value on the closing
        // line still counts before the block is revalued.
        if (endsWith (line, " ."))
        {
            revalue (lines, block);
            inBlock = false;
        }
    }
    // Checked after the loop, when no block may still be open.
    if (inBlock)
        throw DescriptionError ("the description ends inside a subject");
    if (maintainerLine == std::string::npos || ! haveMailbox)
        throw DescriptionError ("the description names no maintainer with a mailbox");
    if (pluginTypeLine == std::string::npos)
        throw DescriptionError ("the plug-in with the maintainer has no type");
    auto& pluginType = lines[pluginTypeLine];
    if (pluginType.find (kProject) == std::string::npos)
    {
        if (! endsWith (pluginType, " ;"))
            throw DescriptionError ("the plug-in's type line '" + pluginType + "' does not end with ';'");
        // Inserted before the trailing " ;": "\ta lv2:Plugin ;" becomes "\ta lv2:Plugin ,
        // doap:Project ;".
        pluginType.insert (pluginType.size() - 2, " , " + kProject);
    }
    // Declared only when there are programs and the input has no such subject.
    const bool declareProgram = programs > 0 && ! haveProgram;
    if (declareProgram)
        for (const char* prefix : { "plug", "rdf", "rdfs", "atom", "lv2" })
            if (! declaresPrefix (lines, prefix))
                throw DescriptionError (std::string ("the description declares no prefix ") + prefix + ":");

    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (dropped[i])
            continue;
        // When no licence appears anywhere, one is written just before the maintainer line.
        if (i == maintainerLine && ! haveLicence)
            out += "\tdoap:license <" + licence + "> ;\n";
        out += lines[i] + "\n";
    }
    if (declareProgram)
        out += "\n" + programDeclaration (programs);
    return out;
}
} // namespace lv2mend
