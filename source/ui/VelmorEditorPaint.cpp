// Painting of the panel: body, wooden cheeks, header with logo and display, section strips.
#include "VelmorEditor.h"
#include "Fonts.h"
#include "Palette.h"
#include "VelmorProcessor.h"

#include <cmath>

namespace
{
// A faint 256 x 256 grain over the panel body, made once per process.
const juce::Image& noiseTexture()
{
    static const juce::Image image = []
    {
        juce::Image img (juce::Image::ARGB, 256, 256, true);
        juce::Random random (7);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const float v = random.nextFloat();
                const auto base = v > 0.5f ? juce::Colours::white : juce::Colours::black;
                img.setPixelAt (x, y, base.withAlpha (std::abs (v - 0.5f) * 0.02f + 0.018f));
            }
        return img;
    }();
    return image;
}

juce::Font sansFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::bold);
}
} // namespace

void VelmorEditor::paintContent (juce::Graphics& g)
{
    g.fillAll (ui::palette::background);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff323336), 0.0f, 62.0f, juce::Colour (0xff27282b), 0.0f, 810.0f, false));
    g.fillRect (18, 62, 1324, 748);
    g.setTiledImageFill (noiseTexture(), 0, 0, 1.0f);
    g.fillRect (18, 62, 1324, 748);

    paintCheek (g, { 0, 0, 18, 810 });
    paintCheek (g, { 1342, 0, 18, 810 });

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1f2023), 0.0f, 0.0f, juce::Colour (0xff0b0b0c), 0.0f, 62.0f, false));
    g.fillRect (18, 0, 1324, 62);
    g.setColour (juce::Colour (0xff8d8f93));
    g.fillRect (18, 61, 1324, 1);
    g.setColour (juce::Colours::black);
    g.fillRect (18, 62, 1324, 2);

    paintLogo (g);
    paintDisplay (g);

    for (const auto& s : sections)
        paintSection (g, s);
    keyboard->paintKeyTops (g);

    g.setColour (ui::palette::textDim);
    g.setFont (ui::makeFont (9.0f, true));
    for (const auto& [wheel, caption] : { std::pair<ui::Wheel*, const char*> { pitchWheel.get(), "PITCH" },
                                          std::pair<ui::Wheel*, const char*> { modWheel.get(), "MOD" } })
    {
        const auto b = wheel->getBounds();
        g.drawText (caption, b.getX() - 4, b.getBottom() + 1, b.getWidth() + 8, 12, juce::Justification::centred, false);
    }
}

void VelmorEditor::paintCheek (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto r = area.toFloat();
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    juce::ColourGradient wood (juce::Colour (0xff3a1d0e), x, 0.0f, juce::Colour (0xff4d2a16), x + w, 0.0f, false);
    wood.addColour (0.45, juce::Colour (0xff6a3a1e));
    wood.addColour (0.7, juce::Colour (0xff57301a));
    g.setGradientFill (wood);
    g.fillRect (r);

    // Grain: forty wavy lines, the same on every paint.
    juce::Random random ((juce::int64) area.getX() + 1234);
    for (int line = 0; line < 40; ++line)
    {
        const float f = random.nextFloat();
        const float a = random.nextFloat();
        const float m = random.nextFloat();
        const float k = random.nextFloat();
        const float t = random.nextFloat();

        juce::Path grain;
        grain.startNewSubPath (x + w * f, y);
        for (float u = y; u <= y + h; u += 12.0f)
            grain.lineTo (x + w * f + std::sin (0.011f * u + 6.0f * m) * (0.8f + 2.2f * k) + 0.6f * std::sin (0.043f * u + 12.0f * m), u);
        g.setColour (juce::Colour (0xff1c0c04).withAlpha (0.18f * a + 0.1f));
        g.strokePath (grain, juce::PathStrokeType (1.2f * t + 0.5f));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.1f), x, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), x + w / 2.0f, 0.0f, false));
    g.fillRect (r);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRect (r, 1.0f);
}

void VelmorEditor::paintLogo (juce::Graphics& g)
{
    const float lx = (float) logoBounds.getX(), ly = (float) logoBounds.getY();

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ui::makeFont (36.0f, true).withHorizontalScale (1.18f).withExtraKerningFactor (0.14f),
                          "VELMOR", lx, ly + 35.0f);
    juce::Path logo;
    glyphs.createPath (logo);
    const auto B = logo.getBounds();

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.fillPath (logo, juce::AffineTransform::translation (1.5f, 2.0f));

    juce::ColourGradient face (juce::Colour (0xfffbfbfb), 0.0f, B.getY(), juce::Colour (0xff8e9196), 0.0f, B.getBottom(), false);
    face.addColour (0.48, juce::Colour (0xffd8dadd));
    face.addColour (0.52, juce::Colour (0xff9fa2a7));
    g.setGradientFill (face);
    g.fillPath (logo);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (logo, juce::PathStrokeType (0.7f));

    g.setColour (ui::palette::red);
    g.fillRect (lx, B.getBottom() + 4.0f, B.getWidth(), 2.0f);

    g.setColour (ui::palette::textDim);
    g.setFont (ui::makeFont (8.5f, true).withExtraKerningFactor (0.22f));
    g.drawText ("ANALOG POLYPHONIC SYNTHESIZER", logoBounds.getX(), (int) B.getBottom() + 7, 320, 11,
                juce::Justification::centredLeft, false);

    g.setColour (ui::palette::textDim.withAlpha (0.7f));
    g.setFont (ui::makeFont (9.5f, true));
    g.drawText ("v1.0", (int) B.getRight() + 10, logoBounds.getY() + 24, 60, 12, juce::Justification::centredLeft, false);
}

juce::String VelmorEditor::displayCounter() const
{
    const auto list = browserList();
    for (size_t p = 0; p < list.size(); ++p)
        if (list[p] == processor.currentPreset)
            return juce::String ((int) p + 1).paddedLeft ('0', 3) + "/" + juce::String ((int) list.size());
    return {};
}

juce::String VelmorEditor::displayStatus() const
{
    // A result message wins over the hover read-out; both are timed.
    const uint32_t t = juce::Time::getMillisecondCounter();
    if (message.isNotEmpty() && t - messageTime < 3500)
        return message;
    if (hoverIndex >= 0 && hoverIndex < kNumParams && t - hoverTime < 2200)
    {
        const auto* raw = processor.params.getRawParameterValue (kParams[hoverIndex].id);
        const float value = raw != nullptr ? raw->load() : kParams[hoverIndex].def;
        return juce::String (kParams[hoverIndex].name).toUpperCase() + "  " + juce::String (formatParamValue (hoverIndex, value));
    }
    return {};
}

void VelmorEditor::paintDisplay (juce::Graphics& g)
{
    const auto D = lcdBounds.toFloat();

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (D.getX() - 4.0f, D.getY() - 4.0f, juce::jmax (0.0f, D.getWidth() + 8.0f),
                            juce::jmax (0.0f, D.getHeight() + 8.0f), 4.0f);
    g.setColour (juce::Colour (0xff2a2b2e));
    g.drawRoundedRectangle (D.getX() - 3.5f, D.getY() - 3.5f, juce::jmax (0.0f, D.getWidth() + 7.0f),
                            juce::jmax (0.0f, D.getHeight() + 7.0f), 4.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb8cd62), 0.0f, D.getY(), juce::Colour (0xff97ad45), 0.0f, D.getBottom(), false));
    g.fillRect (D);
    g.setColour (juce::Colours::black.withAlpha (0.05f));
    for (int y = lcdBounds.getY(); y < lcdBounds.getBottom(); y += 2)
        g.fillRect (lcdBounds.getX(), y, lcdBounds.getWidth(), 1);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.25f), 0.0f, D.getY(),
                                             juce::Colours::black.withAlpha (0.0f), 0.0f, D.getY() + 8.0f, false));
    g.fillRect (D);

    const juce::Colour dark (0xff1d2a10), light (0xff3b4d22);
    const int tx = lcdBounds.getX() + 10;
    const int W = juce::jmax (0, lcdBounds.getWidth() - 20);
    const int dy = lcdBounds.getY();

    // Bank / category and the position in the stepping list.
    g.setColour (light);
    g.setFont (sansFont (11.0f));
    g.drawText ((processor.presetBank + "  /  " + processor.presetCategory).toUpperCase(), tx, dy + 4, W - 70, 12,
                juce::Justification::centredLeft, true);
    g.drawText (displayCounter(), tx + W - 70, dy + 4, 70, 12, juce::Justification::centredRight, true);

    const auto status = displayStatus();

    const auto name = processor.presetName + (processor.modified.load() ? " *" : "");
    g.setColour (dark);
    if (status.isNotEmpty())
    {
        g.setFont (ui::makeFont (15.0f, true));
        g.drawText (name, tx, dy + 16, W, 16, juce::Justification::centredLeft, true);
        g.setFont (sansFont (12.5f));
        g.drawText (status, tx, dy + 32, W, 14, juce::Justification::centredLeft, true);
        return;
    }

    g.setFont (ui::makeFont (20.0f, true));
    g.drawText (name, tx, dy + 18, W - 96, 24, juce::Justification::centredLeft, true);

    const int voices = juce::jlimit (0, 16, processor.uiActiveVoices.load());
    for (int i = 0; i < 16; ++i)
    {
        g.setColour (i < voices ? dark : light.withAlpha (0.25f));
        g.fillRect ((float) (tx + W - 90) + 5.6f * (float) i, (float) (dy + 34), 4.0f, 6.0f);
    }
    g.setColour (light);
    g.setFont (sansFont (9.0f));
    g.drawText ("VOICES", tx + W - 90, dy + 22, 90, 10, juce::Justification::centredLeft, true);
}

void VelmorEditor::paintSection (juce::Graphics& g, const Section& section)
{
    const int x = section.bounds.getX(), y = section.bounds.getY();
    const int w = section.bounds.getWidth(), h = section.bounds.getHeight();
    const int s = juce::jmin (h, 17);

    g.setColour (section.colour);
    g.fillRect (x, y, w, s);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.fillRect (x, y, w, 1);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRect (x, y + s - 1, w, 1);

    g.setColour (juce::Colours::white);
    g.setFont (ui::makeFont (11.0f, true).withExtraKerningFactor (0.08f));
    g.drawText (section.title, x, y, w, s, juce::Justification::centred, true);

    g.setColour (section.colour.withAlpha (0.85f));
    g.fillRect (x, y + h - 2, w, 2);

    // The groove between this section and the next.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (x + w + 2, y + s + 2, 1, h - s - 6);
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRect (x + w + 3, y + s + 2, 1, h - s - 6);
}
