// The session tuning: texts read with the Scala readers, the table recomputed whenever either changes.

#include "Tuning.h"

#include "TuningTable.h"

Tuning::Tuning()
{
    // Every member is set through reset(), so a new tuning matches a reset one.
    reset();
}

std::optional<std::string> Tuning::loadScale (std::string_view text)
{
    // The text is parsed before anything is assigned, so on failure the text, scale, description
    // and table all stay as they were.
    auto read = parseScala (text);
    if (! read.ok())
        return read.error;
    // The text is kept because isDefault and equality compare texts; an empty text never parses,
    // so a loaded scale always leaves sclText non-empty.
    sclText = std::string (text);
    currentScale = std::move (*read.value);
    recompute();
    return std::nullopt;
}

std::optional<std::string> Tuning::loadMapping (std::string_view text)
{
    auto read = parseKeyboardMapping (text);
    if (! read.ok())
        return read.error;
    kbmText = std::string (text);
    currentMapping = std::move (*read.value);
    recompute();
    return std::nullopt;
}

void Tuning::resetScale()
{
    sclText.clear();
    currentScale = twelveToneEqual();
    recompute();
}

void Tuning::resetMapping()
{
    kbmText.clear();
    currentMapping = defaultMapping();
    recompute();
}

void Tuning::reset()
{
    sclText.clear();
    kbmText.clear();
    currentScale = twelveToneEqual();
    currentMapping = defaultMapping();
    recompute();
}

void Tuning::recompute()
{
    // An empty sclText means the built-in 12-TET; a loaded scale with an empty description is
    // named by its count instead, such as "19-note scale".
    if (sclText.empty())
        descriptionText = "12-TET";
    else if (currentScale.description.empty())
        descriptionText = std::to_string (currentScale.size()) + "-note scale";
    else
        descriptionText = currentScale.description;
    // Every change ends here, so the table never lags behind the current scale and mapping.
    pitches = computePitchTable (currentScale, currentMapping);
}
