// The Scala .kbm reader: seven header numbers, then the mapping pattern, each checked with its line named.

#include "KeyboardMapping.h"

#include "TuningText.h"

#include <string>

using namespace tuningtext;

namespace
{
// The header lines of a .kbm, as a message names them.
const char* const kHeaderNames[] = { "the map size",
                                     "the first key to retune",
                                     "the last key to retune",
                                     "the middle key",
                                     "the reference key",
                                     "the reference frequency",
                                     "the scale degree of the formal octave" };

// The first token of a line as a whole number in [lowest, highest], or an error naming the line.
bool readWholeNumber (const Line& line, const char* name, long long lowest, long long highest, int& value,
                      std::string& error)
{
    // An empty token reports the value as missing; a token that is not an integer is quoted. For
    // example, "200" for the first key with range 0 .. 127 gives "the first key to retune 200 is
    // outside 0 .. 127".
    const std::string_view token = firstToken (line.text);
    const auto number = parseInteger (token);
    if (! number)
    {
        error = lineError (line.number,
                           token.empty() ? std::string (name) + " is missing"
                                         : quoted (token) + " is not a whole number (" + name + ")");
        return false;
    }
    if (*number < lowest || *number > highest)
    {
        error = lineError (line.number,
                           std::string (name) + " " + std::to_string (*number) + " is outside "
                               + std::to_string (lowest) + " .. " + std::to_string (highest));
        return false;
    }
    // The range check above keeps this cast within int, since every caller passes a lowest of 0
    // and a highest of at most INT_MAX.
    value = (int) *number;
    return true;
}
} // namespace

// Reads seven header lines, checks them in file order, then reads up to the map size in entries.
// The first error ends the parse, and the result is returned with its error set and no mapping
// stored.
ParseResult<KeyboardMapping> parseKeyboardMapping (std::string_view text)
{
    ParseResult<KeyboardMapping> result;
    LineReader lines (text);
    KeyboardMapping mapping;

    // All seven lines are gathered before any is checked, so a short file names the first header
    // it lacks; for example, five content lines give "the file ends before the reference
    // frequency".
    Line header[7];
    for (int i = 0; i < 7; ++i)
    {
        const auto line = lines.nextContentLine();
        if (! line)
        {
            result.error = lineError (lines.endLineNumber(), std::string ("the file ends before ") + kHeaderNames[i]);
            return result;
        }
        header[i] = *line;
    }

    std::string error;
    // The || chain stops at the first failing field, so error holds only that field's message.
    if (! readWholeNumber (header[0], kHeaderNames[0], 0, INT_MAX, mapping.size, error)
        || ! readWholeNumber (header[1], kHeaderNames[1], 0, 127, mapping.firstNote, error)
        || ! readWholeNumber (header[2], kHeaderNames[2], 0, 127, mapping.lastNote, error)
        || ! readWholeNumber (header[3], kHeaderNames[3], 0, 127, mapping.middleNote, error)
        || ! readWholeNumber (header[4], kHeaderNames[4], 0, 127, mapping.referenceNote, error))
    {
        result.error = error;
        return result;
    }
    // An equal first and last key is accepted, retuning a single key.
    if (mapping.firstNote > mapping.lastNote)
    {
        result.error = lineError (header[2].number,
                                  "the last key to retune (" + std::to_string (mapping.lastNote)
                                      + ") is below the first (" + std::to_string (mapping.firstNote) + ")");
        return result;
    }

    const std::string_view frequencyToken = firstToken (header[5].text);
    const auto frequency = parseDecimal (frequencyToken);
    // The frequency must be above zero, so "0" and "-440" are refused, as is a token that is not a
    // number.
    if (! frequency || *frequency <= 0.0)
    {
        result.error =
            lineError (header[5].number,
                       frequencyToken.empty() ? std::string ("the reference frequency is missing")
                                              : quoted (frequencyToken) + " is not a frequency (Hz, a number above 0)");
        return result;
    }
    mapping.referenceFrequency = *frequency;

    // The octave degree is read after the frequency, so errors come in file order.
    if (! readWholeNumber (header[6], kHeaderNames[6], 0, INT_MAX, mapping.octaveDegree, error))
    {
        result.error = error;
        return result;
    }

    // The entries; the file may end before the last ones, which then play nothing.
    while ((int) mapping.entries.size() < mapping.size)
    {
        const auto line = lines.nextContentLine();
        if (! line)
            break;
        const std::string_view token = firstToken (line->text);
        // "x" marks a key that plays no note.
        if (token == "x" || token == "X")
        {
            mapping.entries.push_back (KeyboardMapping::kUnmapped);
            continue;
        }
        const auto degree = parseInteger (token);
        // Degrees must lie above INT_MIN and at most INT_MAX. The empty-line message names the
        // entry by its index from 0, so an empty third entry line gives "map entry 2".
        if (! degree || *degree <= (long long) INT_MIN || *degree > INT_MAX)
        {
            result.error = lineError (line->number,
                                      token.empty() ? "an empty line where map entry "
                                              + std::to_string (mapping.entries.size()) + " belongs"
                                                    : quoted (token) + " is not a scale degree or \"x\"");
            return result;
        }
        mapping.entries.push_back ((int) *degree);
    }
    // A mapping is stored only when every header and entry was read without error.
    result.value = std::move (mapping);
    return result;
}

KeyboardMapping defaultMapping()
{
    return KeyboardMapping {};
}
