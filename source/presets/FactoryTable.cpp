/*
 * Turns one line of the factory table into a preset. The line is split at "|" into bank, name,
 * category and an assignment list. Every value starts from its parameter's default, and each
 * "identifier=value" whose identifier findParam knows overwrites that default. Fields after the
 * fourth are ignored.
 */
#include "FactoryTable.h"

#include "TextNumbers.h"

#include <vector>

namespace
{
// Splits at every separator; adjacent separators give empty parts, nothing is trimmed.
std::vector<std::string> splitAll (const std::string& text, char separator)
{
    // An empty text, or one without the separator, gives a single part: the text itself.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find (separator, start);
        if (end == std::string::npos)
        {
            parts.push_back (text.substr (start));
            return parts;
        }
        parts.push_back (text.substr (start, end - start));
        start = end + 1;
    }
}
} // namespace

std::array<float, kNumParams> parameterDefaults()
{
    std::array<float, kNumParams> values {};
    for (int i = 0; i < kNumParams; ++i)
        values[(size_t) i] = kParams[i].def;
    return values;
}

bool parseFactoryLine (const std::string& line, FactoryPreset& out)
{
    const auto fields = splitAll (line, '|');
    if (fields.size() < 3)
        return false;

    FactoryPreset preset;
    preset.bank = fields[0];
    preset.name = fields[1];
    preset.category = fields[2];
    preset.values = parameterDefaults();

    const std::string assignments = fields.size() > 3 ? fields[3] : std::string();
    for (const auto& item : splitAll (assignments, ','))
    {
        const size_t eq = item.find ('=');
        const std::string id = eq == std::string::npos ? item : item.substr (0, eq);
        const std::string valueText = eq == std::string::npos ? std::string() : item.substr (eq + 1);

        const int index = findParam (id);
        // Unknown identifiers are skipped; an identifier assigned twice, as in "x=1,x=2", keeps
        // the later value.
        if (index >= 0)
            preset.values[(size_t) index] = (float) readLeadingDouble (valueText);
    }

    out = std::move (preset);
    return true;
}
