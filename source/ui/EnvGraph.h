#pragma once
// A small drawing of an envelope's shape from its attack, decay, sustain and release values.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class VelmorProcessor;

namespace ui
{
class EnvGraph : public juce::Component, public juce::Timer
{
public:
    EnvGraph (VelmorProcessor& processor, int firstIndex);
    ~EnvGraph() override;

    void paint (juce::Graphics&) override;
    void timerCallback() override;
    // A picture to a screen reader, named after its envelope.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The drawn curve for the local bounds and four values (attack, decay, sustain, release).
    static juce::Path curve (juce::Rectangle<float> bounds, const std::array<float, 4>& adsr);

    VelmorProcessor& processor;
    const int32_t firstIndex; // e1_a or e2_a
    std::array<float, 4> shown { -1.0f, -1.0f, -1.0f, -1.0f };

private:
    // Re-reads the four values; true when any differs from what is shown.
    bool readValues();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvGraph)
};
} // namespace ui
