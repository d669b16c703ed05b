#pragma once
// The faces the panel's text is drawn in where the system has no Arial: on Linux the framework matches
// families by exact name and ignores the system's aliases, so the panel's Arial is answered with
// Liberation Sans, the metric-compatible face of fonts-liberation, read from its files.

#include <juce_graphics/juce_graphics.h>

namespace ui
{
class PanelTypefaces
{
public:
    // Reads the regular and bold faces on Linux; elsewhere, or where the files are missing, there are none.
    PanelTypefaces();

    // The face for a font the panel draws with (Arial, or the framework's default sans-serif name), regular
    // or bold as the font asks; none for other families or when the faces could not be read.
    juce::Typeface::Ptr find (const juce::Font& font) const;

    bool loaded() const { return regular != nullptr && bold != nullptr; }

    // Where the faces are read from.
    static juce::File regularFile();
    static juce::File boldFile();

private:
    juce::Typeface::Ptr regular, bold;
};
} // namespace ui
