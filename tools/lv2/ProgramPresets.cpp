// Reads the program presets of the bundle's manifest (manifest.ttl).
#include "ProgramPresets.h"
#include "PluginDescription.h"

#include <cctype>
#include <sstream>

namespace lv2mend
{
int countProgramPresets (const std::string& manifest)
{
    // \tstate:state [ <PLUGIN:Program> "k"^^xsd:int ; ] .
    const std::string state = "\tstate:state [ <", property = ":Program> \"", type = "\"^^xsd:int";
    int count = 0;
    std::istringstream in (manifest);
    for (std::string line; std::getline (in, line);)
    {
        // Only lines starting with the preset's state prefix, leading tab included, count as
        // presets; every other manifest line is skipped.
        if (line.compare (0, state.size(), state) != 0)
            continue;
        const auto at = line.find (property);
        // A missing property leaves close at npos too, so both malformed forms reach the same
        // throw.
        const auto close = at == std::string::npos ? at : line.find (type, at + property.size());
        if (close == std::string::npos)
            throw DescriptionError ("a preset's state is not a program: '" + line + "'");
        const auto digits = line.substr (at + property.size(), close - at - property.size());
        // Digits only rules out signs and spaces that stoi would accept, and at most nine digits
        // keeps stoi within int.
        bool number = ! digits.empty() && digits.size() < 10;
        for (char c : digits)
            number = number && std::isdigit ((unsigned char) c);
        // The k-th preset must carry k. For example, presets "0" then "2" throw at count 1, naming
        // "2".
        if (! number || std::stoi (digits) != count)
            throw DescriptionError ("program preset " + std::to_string (count) + " sets the program to \"" + digits
                                    + "\"");
        ++count;
    }
    return count;
}
} // namespace lv2mend
