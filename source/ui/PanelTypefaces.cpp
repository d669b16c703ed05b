// The faces the panel's text is drawn in where the system has no Arial: Liberation Sans on Linux.
#include "PanelTypefaces.h"
#include "Fonts.h"

namespace ui
{
namespace
{
juce::Typeface::Ptr readFace (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;
    auto face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    // A file the font engine cannot read gives a face without a name.
    return face != nullptr && face->getName().isNotEmpty() ? face : nullptr;
}
} // namespace

juce::File PanelTypefaces::regularFile()
{
    return juce::File ("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
}
juce::File PanelTypefaces::boldFile()
{
    return juce::File ("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf");
}

PanelTypefaces::PanelTypefaces()
{
#if JUCE_LINUX
    regular = readFace (regularFile());
    bold = readFace (boldFile());
    if (regular == nullptr || bold == nullptr)
        regular = bold = nullptr;
#endif
}

juce::Typeface::Ptr PanelTypefaces::find (const juce::Font& font) const
{
    if (! loaded())
        return nullptr;
    const auto& family = font.getTypefaceName();
    if (family != panelFontFamily && family != juce::Font::getDefaultSansSerifFontName())
        return nullptr;
    return font.isBold() ? bold : regular;
}
} // namespace ui
