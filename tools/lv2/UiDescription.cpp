// Mends the editor's description the framework's LV2 helper writes (ui.ttl).
#include "UiDescription.h"
#include "PluginDescription.h"

#include <sstream>
#include <vector>

namespace lv2mend
{
namespace
{
// Pairs a predicate line, leading tab included, with an item that must be dropped from that
// predicate's list.
struct Misfiled
{
    const char* predicate;
    const char* item;
};

const Misfiled kMisfiled[] = { { "\tlv2:extensionData", "ui:noUserResize" },
                               { "\tlv2:optionalFeature", "opts:interface" } };

bool isMisfiled (const std::string& predicate, const std::string& item)
{
    for (const auto& m : kMisfiled)
        if (predicate == m.predicate && item == m.item)
            return true;
    return false;
}

// "\t\tITEM ," (or ';' or '.' after the last item): the item, and the separator in `separator`.
bool splitItem (const std::string& line, std::string& item, std::string& separator)
{
    // At least five characters are needed: two tabs, one item character, the space and the
    // separator.
    if (line.size() < 5 || line.compare (0, 2, "\t\t") != 0 || line[line.size() - 2] != ' ')
        return false;
    separator = line.substr (line.size() - 1);
    if (separator != "," && separator != ";" && separator != ".")
        return false;
    // Takes the text between the two tabs and the trailing " X". For example, "\t\tui:a ," gives
    // "ui:a".
    item = line.substr (2, line.size() - 4);
    return true;
}
} // namespace

std::string mendUiDescription (const std::string& turtle)
{
    std::vector<std::string> lines;
    {
        std::istringstream in (turtle);
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
    }

    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        out.push_back (lines[i]);
        // The whole line must equal the predicate, so a list whose items share the predicate's
        // line is left untouched.
        const auto predicate = lines[i];
        bool listed = false;
        for (const auto& m : kMisfiled)
            listed = listed || predicate == m.predicate;
        if (! listed)
            continue;

        // The list's items, one a line, up to the one that ends the statement.
        size_t kept = 0;
        std::string item, separator;
        // This advances the outer index through the items, so the outer loop resumes after the
        // list's last item.
        for (++i; i < lines.size(); ++i)
        {
            if (! splitItem (lines[i], item, separator))
                throw DescriptionError ("the list " + predicate.substr (1) + " does not end");
            const bool last = separator != ",";
            if (! isMisfiled (predicate, item))
            {
                out.push_back (lines[i]);
                ++kept;
            }
            else if (last && kept > 0)
                out.back().back() = separator[0];
            if (last)
                break;
        }
        if (i == lines.size())
            throw DescriptionError ("the list " + predicate.substr (1) + " does not end");
        // Items are only ever removed, so a list of misfiled items alone would leave the predicate
        // with no object.
        if (kept == 0)
            throw DescriptionError ("the list " + predicate.substr (1) + " would be left empty");
    }

    // Each line gets a newline, so the text ends with one even when the input's last line had
    // none.
    std::string text;
    for (const auto& line : out)
        text += line + "\n";
    return text;
}
} // namespace lv2mend
