#pragma once
// An overlay that shows the panel with its title and nothing else; Escape closes it.

#include "Overlay.h"

namespace ui
{
class TitledOverlay : public Overlay
{
public:
    explicit TitledOverlay (const juce::String& title);
    ~TitledOverlay() override;

    void paint (juce::Graphics& g) override;

    const juce::String title;
};
} // namespace ui
