// The window scales and the one a display allows.
#include "WindowScale.h"

#include "PanelLayout.h"

#include <cmath>

namespace ui::windowScale
{
juce::Rectangle<int> panelSize (int percent)
{
    // At 115 percent, each side is the layout's size times 1.15, rounded to the nearest pixel.
    const double s = percent / 100.0;
    return { (int) std::lround (layout::panelWidth * s), (int) std::lround (layout::panelHeight * s) };
}

bool fits (int percent, juce::Rectangle<int> usableArea)
{
    const auto size = panelSize (percent);
    return size.getWidth() + frameWidth <= usableArea.getWidth()
        && size.getHeight() + frameHeight <= usableArea.getHeight();
}

int shownScale (int stored, juce::Rectangle<int> usableArea)
{
    // A stored value outside 60 to 200 is first clamped into that range.
    stored = juce::jlimit (minimum, maximum, stored);
    if (usableArea.isEmpty() || fits (stored, usableArea))
        return stored;
    // Listed scales are tried largest first, and only those below the stored one count: a stored
    // 150 on an area where only 125 and smaller fit gives 125.
    for (auto it = std::rbegin (listed); it != std::rend (listed); ++it)
        if (*it < stored && fits (*it, usableArea))
            return *it;
    for (int percent = listed[0] - 1; percent > minimum; --percent)
        if (fits (percent, usableArea))
            return percent;
    return minimum;
}
} // namespace ui::windowScale
