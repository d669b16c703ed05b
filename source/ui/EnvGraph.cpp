/*
 * Draws one envelope's shape from four consecutive parameters starting at firstIndex, read as
 * attack, decay, sustain and release. A 20 Hz timer copies their values into shown and repaints
 * only when one changed. paint frames the graph, builds the curve from shown with the static curve
 * function, fills the area under it and strokes it.
 */
#include "EnvGraph.h"
#include "Palette.h"
#include "ParamCurves.h"
#include "VelmorProcessor.h"

#include <cmath>

namespace ui
{
EnvGraph::EnvGraph (VelmorProcessor& p, int first) : processor (p), firstIndex (first)
{
    // Any first index other than P::e1_a is titled as ENV-2.
    setTitle (firstIndex == P::e1_a ? "ENV-1 shape" : "ENV-2 shape");
    if (readValues())
        repaint();
    startTimerHz (20);
}

EnvGraph::~EnvGraph()
{
    stopTimer();
}

bool EnvGraph::readValues()
{
    bool changed = false;
    for (int i = 0; i < 4; ++i)
    {
        const auto* raw = processor.params.getRawParameterValue (kParams[firstIndex + i].id);
        const float v = raw != nullptr ? raw->load() : 0.0f;
        // A value that is not a number always counts as a change.
        if (std::isnan (v) || std::isnan (shown[(size_t) i]) || v != shown[(size_t) i])
        {
            shown[(size_t) i] = v;
            changed = true;
        }
    }
    return changed;
}

void EnvGraph::timerCallback()
{
    if (readValues())
        repaint();
}

juce::Path EnvGraph::curve (juce::Rectangle<float> b, const std::array<float, 4>& adsr)
{
    const double A = adsr[0], D = adsr[1], S = adsr[2], R = adsr[3];
    // A display mapping of the times, not the engine's timing.
    const double ln241 = std::log (241.0);
    // Each time is mapped to a width of log(1 + 20t) / log(241). A time of 0 s gives 0 and 12 s
    // gives 1, because 1 + 20 · 12 = 241.
    const double wA = std::log (1.0 + 20.0 * curve::attackSeconds (A)) / ln241;
    const double wD = std::log (1.0 + 20.0 * curve::envSeconds (D)) / ln241;
    const double wR = std::log (1.0 + 20.0 * curve::envSeconds (R)) / ln241;
    // 0.35 is the fixed width of the sustain plateau, and 0.001 keeps total above zero so k stays
    // finite.
    const double total = wA + wD + 0.35 + wR + 0.001;

    // The plot leaves 7 px at each side and 9 px at the top and bottom of the bounds.
    const double L = b.getX() + 7.0;
    const double PW = juce::jmax (0.0, (double) b.getWidth() - 14.0);
    const double T = b.getY() + 9.0;
    const double PH = juce::jmax (0.0, (double) b.getHeight() - 18.0);
    const double B = T + PH;
    const double k = PW / total;

    juce::Path path;
    path.startNewSubPath ((float) L, (float) B);
    for (int i = 1; i <= 12; ++i)
    {
        const double u = i / 12.0;
        // The attack divides by 1 − e^−1.466 ≈ 0.769153, so it reaches the top at u = 1.
        path.lineTo ((float) (L + u * wA * k), (float) (B - PH * (1.0 - std::exp (-1.466 * u)) / 0.769153));
    }
    const double xA = L + wA * k;
    for (int i = 1; i <= 16; ++i)
    {
        const double u = i / 16.0;
        // The decay falls from the top toward S, and at u = 1 it still holds e^−3.5 ≈ 3% of (1 −
        // S). The sustain line therefore starts with a small step down.
        path.lineTo ((float) (xA + u * wD * k), (float) (B - PH * (S + (1.0 - S) * std::exp (-3.5 * u))));
    }
    const double xS = xA + wD * k + 0.35 * k;
    path.lineTo ((float) xS, (float) (B - PH * S));
    for (int i = 1; i <= 16; ++i)
    {
        const double u = i / 16.0;
        // The release falls from S to about 3% of S at its end.
        path.lineTo ((float) (xS + u * wR * k), (float) (B - PH * S * std::exp (-3.5 * u)));
    }
    return path;
}

std::unique_ptr<juce::AccessibilityHandler> EnvGraph::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::image);
}

void EnvGraph::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    const juce::Rectangle<float> frame (b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (0.0f, b.getWidth() - 2.0f),
                                        juce::jmax (0.0f, b.getHeight() - 2.0f));
    g.setColour (palette::lcd);
    g.fillRoundedRectangle (frame, 4.0f);
    g.setColour (palette::edge);
    g.drawRoundedRectangle (frame, 4.0f, 1.0f);

    const auto path = curve (b, shown);

    auto area = path;
    // These repeat the margins in curve, so the fill closes along the plot's bottom; they must
    // change together with curve.
    const float right = b.getX() + 7.0f + juce::jmax (0.0f, b.getWidth() - 14.0f);
    const float bottom = b.getY() + 9.0f + juce::jmax (0.0f, b.getHeight() - 18.0f);
    // The path goes from the curve's end to the bottom-right corner, then closeSubPath returns to
    // the start point, enclosing the area under the envelope.
    area.lineTo (right, bottom);
    area.closeSubPath();
    g.setColour (palette::lcdText.withAlpha (0.12f));
    g.fillPath (area);

    g.setColour (palette::lcdText);
    g.strokePath (path, juce::PathStrokeType (1.6f));
}
} // namespace ui
