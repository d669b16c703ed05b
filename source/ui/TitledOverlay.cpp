/*
 * Paints the overlay's panel with the title it was given at construction, and nothing else.
 */
#include "TitledOverlay.h"

namespace ui
{
TitledOverlay::TitledOverlay (const juce::String& t) : title (t) {}

TitledOverlay::~TitledOverlay() = default;

void TitledOverlay::paint (juce::Graphics& g)
{
    drawPanel (g, title);
}
} // namespace ui
