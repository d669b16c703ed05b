// Painting of the panel: body, wooden cheeks, header with logo and display, section strips.
#include "VelmorEditor.h"
#include "AudioOutputReport.h"
#include "Fonts.h"
#include "Palette.h"
#include "VelmorProcessor.h"

#include <cmath>

namespace
{
// A faint 256 x 256 grain over the panel body, made once per process.
const juce::Image& noiseTexture()
{
    // A function-local static, so the texture is built on first use and reused; the fixed seed
    // gives the same grain on every run.
    static const juce::Image image = []
    {
        juce::Image img (juce::Image::ARGB, 256, 256, true);
        juce::Random random (7);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
            {
                const float v = random.nextFloat();
                // Values above one half lighten and the rest darken; alpha runs from 0.018 at v =
                // 0.5 to 0.028 at either end, so the grain stays faint.
                const auto base = v > 0.5f ? ui::palette::white : ui::palette::black;
                img.setPixelAt (x, y, base.withAlpha (std::abs (v - 0.5f) * 0.02f + 0.018f));
            }
        return img;
    }();
    return image;
}

// The platform's default sans-serif face in bold, used for the display's small lines instead of
// makeFont.
juce::Font sansFont (float height)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::bold);
}
} // namespace

// The order matters because each fill covers what came before: background, body gradient with
// grain, cheeks, header with its shadow, then logo, display, section strips, key tops and wheel
// captions on top.
void VelmorEditor::paintContent (juce::Graphics& g)
{
    g.fillAll (ui::palette::background);

    const auto& body = ui::layout::body;
    const auto& header = ui::layout::header;
    g.setGradientFill (juce::ColourGradient (ui::palette::bodyTop, 0.0f, (float) body.getY(), ui::palette::bodyBottom,
                                             0.0f, (float) body.getBottom(), false));
    g.fillRect (body);
    // The tiled fill is anchored at the panel origin, so the grain lines up the same way however
    // the body is placed.
    g.setTiledImageFill (noiseTexture(), 0, 0, 1.0f);
    g.fillRect (body);

    paintCheek (g, ui::layout::leftCheek);
    paintCheek (g, ui::layout::rightCheek);

    // The header, its bright bottom line and the shadow it casts on the body.
    g.setGradientFill (juce::ColourGradient (ui::palette::headerTop, 0.0f, (float) header.getY(),
                                             ui::palette::headerBottom, 0.0f, (float) header.getBottom(), false));
    g.fillRect (header);
    g.setColour (ui::palette::headerEdge);
    g.fillRect (header.getX(), header.getBottom() - 1, header.getWidth(), 1);
    g.setColour (ui::palette::black);
    // A 2-unit black band along the body's top edge, as the shadow under the header.
    g.fillRect (body.getX(), body.getY(), body.getWidth(), 2);

    paintLogo (g);
    paintDisplay (g);

    for (const auto& s : ui::layout::sections())
        paintSection (g, s);
    keyboard->paintKeyTops (g);

    g.setColour (ui::palette::textDim);
    g.setFont (ui::makeFont (9.0f, true));
    for (const auto& [wheel, caption] : { std::pair<ui::Wheel*, const char*> { pitchWheel.get(), "PITCH" },
                                          std::pair<ui::Wheel*, const char*> { modWheel.get(), "MOD" } })
    {
        namespace C = ui::layout::wheelCaption;
        const auto b = wheel->getBounds();
        // Each caption is wider than its wheel by the overhang on both sides and sits the gap
        // below the wheel, centred.
        g.drawText (caption, b.getX() - C::overhang, b.getBottom() + C::gap, b.getWidth() + 2 * C::overhang, C::height,
                    juce::Justification::centred, false);
    }
}

void VelmorEditor::paintCheek (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto r = area.toFloat();
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    // A horizontal gradient across the cheek's width, with two stops added at 45 % and 70 %.
    juce::ColourGradient wood (ui::palette::woodLeft, x, 0.0f, ui::palette::woodRight, x + w, 0.0f, false);
    wood.addColour (0.45, ui::palette::woodLight);
    wood.addColour (0.7, ui::palette::woodMiddle);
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
        // One vertex every 12 units down the cheek, offset sideways by two sine waves of different
        // frequency.
        for (float u = y; u <= y + h; u += 12.0f)
            grain.lineTo (x + w * f + std::sin (0.011f * u + 6.0f * m) * (0.8f + 2.2f * k)
                              + 0.6f * std::sin (0.043f * u + 12.0f * m),
                          u);
        g.setColour (ui::palette::woodGrain.withAlpha (0.18f * a + 0.1f));
        g.strokePath (grain, juce::PathStrokeType (1.2f * t + 0.5f));
    }

    // A white sheen fading from 10 % alpha at the left edge to none at half the width.
    g.setGradientFill (juce::ColourGradient (ui::palette::white.withAlpha (0.1f), x, 0.0f,
                                             ui::palette::white.withAlpha (0.0f), x + w / 2.0f, 0.0f, false));
    g.fillRect (r);

    g.setColour (ui::palette::black.withAlpha (0.6f));
    g.drawRect (r, 1.0f);
}

void VelmorEditor::paintLogo (juce::Graphics& g)
{
    namespace L = ui::layout::logoParts;
    const float lx = (float) ui::layout::logo.getX(), ly = (float) ui::layout::logo.getY();

    // The text becomes a path so it can take a shadow, a gradient fill and an outline; B is the
    // bounds of the glyphs themselves, which the underline, subtitle and version label are placed
    // from.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (ui::makeFont (36.0f, true).withHorizontalScale (1.18f).withExtraKerningFactor (0.14f),
                          "VELMOR", lx, ly + L::baseline);
    juce::Path logo;
    glyphs.createPath (logo);
    const auto B = logo.getBounds();

    g.setColour (ui::palette::black.withAlpha (0.8f));
    g.fillPath (logo, juce::AffineTransform::translation (L::shadowX, L::shadowY));

    juce::ColourGradient face (ui::palette::logoTop, 0.0f, B.getY(), ui::palette::logoBottom, 0.0f, B.getBottom(),
                               false);
    face.addColour (0.48, ui::palette::logoAbove);
    face.addColour (0.52, ui::palette::logoBelow);
    g.setGradientFill (face);
    g.fillPath (logo);

    g.setColour (ui::palette::black.withAlpha (0.55f));
    g.strokePath (logo, juce::PathStrokeType (0.7f));

    g.setColour (ui::palette::red);
    // The red underline spans exactly the glyphs' width.
    g.fillRect (lx, B.getBottom() + L::underlineGap, B.getWidth(), L::underlineHeight);

    g.setColour (ui::palette::textDim);
    g.setFont (ui::makeFont (8.5f, true).withExtraKerningFactor (0.22f));
    g.drawText ("ANALOG POLYPHONIC SYNTHESIZER", ui::layout::logo.getX(), (int) B.getBottom() + L::subtitleGap,
                ui::layout::logo.getWidth(), L::subtitleHeight, juce::Justification::centredLeft, false);

    g.setColour (ui::palette::textDim.withAlpha (0.7f));
    g.setFont (ui::makeFont (9.5f, true));
    g.drawText ("v1.0", (int) B.getRight() + L::versionGap, ui::layout::logo.getY() + L::versionY, L::versionWidth,
                L::versionHeight, juce::Justification::centredLeft, false);
}

// Searches the stepping list on every call, which paintDisplay makes on each repaint.
juce::String VelmorEditor::displayCounter() const
{
    const auto list = browserList();
    // Position 7 in a list of 128 gives "007/128"; positions above 999 have more than three digits
    // and are not cut.
    for (size_t p = 0; p < list.size(); ++p)
        if (list[p] == processor.currentPreset)
            return juce::String ((int) p + 1).paddedLeft ('0', 3) + "/" + juce::String ((int) list.size());
    return {};
}

juce::String VelmorEditor::displayStatus() const
{
    // A result message (timed) wins over the hover read-out (while the mouse rests on the control), both over
    // the Standalone's missing output.
    const uint32_t t = juce::Time::getMillisecondCounter();
    // The unsigned subtraction stays correct when the millisecond counter wraps; a message older
    // than 3.5 s falls through to the hover read-out.
    if (message.isNotEmpty() && t - messageTime < 3500)
        return message;
    if (hoverIndex >= 0 && hoverIndex < kNumParams)
    {
        // Reads the parameter's atomic value, falling back to its default when the tree has no
        // value for that ID.
        const auto* raw = processor.params.getRawParameterValue (kParams[hoverIndex].id);
        const float value = raw != nullptr ? raw->load() : kParams[hoverIndex].def;
        // The parameter's name in capitals, two spaces, then its value as formatParamValue writes
        // it.
        return juce::String (kParams[hoverIndex].name).toUpperCase() + "  "
            + juce::String (formatParamValue (hoverIndex, value));
    }
    if (ui::audioOutputReport().silent())
        return kNoOutputText;
    return {};
}

void VelmorEditor::paintDisplay (juce::Graphics& g)
{
    namespace L = ui::layout::displayParts;
    const auto D = ui::layout::display.toFloat();
    const float bezel = (float) L::bezel;

    g.setColour (ui::palette::black);
    // The bezel is the display grown by `bezel` on every side; jmax keeps the sizes from going
    // negative.
    g.fillRoundedRectangle (D.getX() - bezel, D.getY() - bezel, juce::jmax (0.0f, D.getWidth() + 2.0f * bezel),
                            juce::jmax (0.0f, D.getHeight() + 2.0f * bezel), 4.0f);
    g.setColour (ui::palette::displayBezel);
    g.drawRoundedRectangle (D.getX() - L::bezelLine, D.getY() - L::bezelLine,
                            juce::jmax (0.0f, D.getWidth() + 2.0f * L::bezelLine),
                            juce::jmax (0.0f, D.getHeight() + 2.0f * L::bezelLine), 4.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient (ui::palette::glassTop, 0.0f, D.getY(), ui::palette::glassBottom, 0.0f,
                                             D.getBottom(), false));
    g.fillRect (D);
    g.setColour (ui::palette::black.withAlpha (0.05f));
    // One dark line every scanLinePitch units across the glass.
    for (int y = ui::layout::display.getY(); y < ui::layout::display.getBottom(); y += L::scanLinePitch)
        g.fillRect (ui::layout::display.getX(), y, ui::layout::display.getWidth(), 1);
    // A shade fading from 25 % black at the glass's top edge to nothing shadeHeight below it.
    g.setGradientFill (juce::ColourGradient (ui::palette::black.withAlpha (0.25f), 0.0f, D.getY(),
                                             ui::palette::black.withAlpha (0.0f), 0.0f, D.getY() + L::shadeHeight,
                                             false));
    g.fillRect (D);

    const juce::Colour dark = ui::palette::glassInk, light = ui::palette::glassInkLight;
    const int tx = ui::layout::display.getX() + L::textInset;
    const int W = juce::jmax (0, ui::layout::display.getWidth() - 2 * L::textInset);
    const int dy = ui::layout::display.getY();

    // Bank / category and the position in the stepping list.
    g.setColour (light);
    g.setFont (sansFont (11.0f));
    // The bank and category line leaves counterWidth free at the right, where the counter is drawn
    // right-aligned.
    g.drawText ((processor.presetBank + "  /  " + processor.presetCategory).toUpperCase(), tx, dy + L::topLineY,
                W - L::counterWidth, L::topLineHeight, juce::Justification::centredLeft, true);
    g.drawText (displayCounter(), tx + W - L::counterWidth, dy + L::topLineY, L::counterWidth, L::topLineHeight,
                juce::Justification::centredRight, true);

    const auto status = displayStatus();

    // A " *" after the name marks a preset changed since it was loaded or saved.
    const auto name = processor.presetName + (processor.modified.load() ? " *" : "");
    g.setColour (dark);
    // With a status line the name shrinks to make room for it below, and the voice meter is left
    // out by the early return.
    if (status.isNotEmpty())
    {
        g.setFont (ui::makeFont (15.0f, true));
        g.drawText (name, tx, dy + L::nameY, W, L::nameHeight, juce::Justification::centredLeft, true);
        g.setFont (sansFont (12.5f));
        g.drawText (status, tx, dy + L::statusY, W, L::statusHeight, juce::Justification::centredLeft, true);
        return;
    }

    g.setFont (ui::makeFont (20.0f, true));
    g.drawText (name, tx, dy + L::largeNameY, W - L::meterReserve, L::largeNameHeight, juce::Justification::centredLeft,
                true);

    // Clamped to the meter's 16 bars: with 5 active voices, bars 0 to 4 are dark and the other 11
    // faint.
    const int voices = juce::jlimit (0, 16, processor.uiActiveVoices.load());
    for (int i = 0; i < 16; ++i)
    {
        g.setColour (i < voices ? dark : light.withAlpha (0.25f));
        g.fillRect ((float) (tx + W - L::meterWidth) + L::meterPitch * (float) i, (float) (dy + L::meterY),
                    L::meterBarWidth, L::meterBarHeight);
    }
    g.setColour (light);
    g.setFont (sansFont (9.0f));
    g.drawText ("VOICES", tx + W - L::meterWidth, dy + L::meterCaptionY, L::meterWidth, L::meterCaptionHeight,
                juce::Justification::centredLeft, true);
}

void VelmorEditor::paintSection (juce::Graphics& g, const ui::layout::Section& section)
{
    const int x = section.bounds.getX(), y = section.bounds.getY();
    const int w = section.bounds.getWidth(), h = section.bounds.getHeight();
    namespace L = ui::layout::sectionParts;
    // The title strip is never taller than the section itself.
    const int s = juce::jmin (h, L::stripHeight);
    const int line = L::hairline;

    g.setColour (section.strip);
    g.fillRect (x, y, w, s);
    g.setColour (ui::palette::white.withAlpha (0.1f));
    g.fillRect (x, y, w, line);
    g.setColour (ui::palette::black.withAlpha (0.35f));
    g.fillRect (x, y + s - line, w, line);

    g.setColour (ui::palette::white);
    g.setFont (ui::makeFont (11.0f, true).withExtraKerningFactor (0.08f));
    g.drawText (section.title, x, y, w, s, juce::Justification::centred, true);

    g.setColour (section.strip.withAlpha (0.85f));
    g.fillRect (x, y + h - L::edgeHeight, w, L::edgeHeight);

    // The groove between this section and the next.
    g.setColour (ui::palette::black.withAlpha (0.45f));
    // The groove lies past this section's right edge, from below the strip nearly to the bottom: a
    // dark hairline with a faint light one beside it, for an engraved look.
    g.fillRect (x + w + L::grooveGap, y + s + L::grooveTop, line, h - s - L::grooveTrim);
    g.setColour (ui::palette::white.withAlpha (0.05f));
    g.fillRect (x + w + L::grooveGap + line, y + s + L::grooveTop, line, h - s - L::grooveTrim);
}
