// The about overlay's text, its entries that copy or open what they show, and its painting.
#include "AboutPanel.h"
#include "Fonts.h"
#include "LibraryFolder.h"
#include "Palette.h"
#include "PanelLayout.h"

namespace ui
{
namespace
{
// The version is the build's (the project's VERSION in CMakeLists.txt), which the plug-in's definitions carry.
#ifndef JucePlugin_VersionString
#error "The panel is built with the plug-in's definitions, which name its version."
#endif
// Fills the Version entry's value, so a click on that entry copies the full version string along
// with the word size and the compile date.
const char* const kVersion = JucePlugin_VersionString;

// The description is drawn with drawFittedText in at most four lines, so longer text is squashed
// or cut to fit rather than wrapped further.
const char* const kDescription =
    "A polyphonic synthesizer with an analog-style voice: two DCOs with sync and cross modulation, sub oscillator and "
    "noise, pulse width modulation, high-pass and resonant 24 / 12 dB ladder filter with drive, two envelopes with key "
    "follow, velocity dynamics, BBD ensemble chorus I / II / I+II, arpeggiator, unison, oscillator drift, delay and "
    "reverb. Imports JX-8P and Super JX tone dumps (.syx).";
} // namespace

// Shifts the packed version code and masks one byte at a time. For 0x010203 this gives 1 and 2, so
// the line ends in "Version 1.2" and the patch byte is left out.
juce::String AboutPanel::productLine()
{
    // JucePlugin_VersionCode holds the major, minor and patch numbers a byte each: 0x010203 is 1.2.3.
    return juce::String ("Analog Polyphonic Synthesizer   -   Version ")
        + juce::String ((JucePlugin_VersionCode >> 16) & 0xff) + "."
        + juce::String ((JucePlugin_VersionCode >> 8) & 0xff);
}

// The order of entries is the painting order, top to bottom. isCredit matches the credit by its
// label text, so renaming "Development by" would make the credit clickable and give it a hint.
AboutPanel::AboutPanel()
{
    // The credit first, then five support entries: the first and the last open a link, the others copy.
    entries = {
        { "Development by", "The Orvantix team", {}, {} },
        { "Website", "https://orvantix.example/velmor", "https://orvantix.example/velmor", {} },
        { "Version",
          juce::String ("VELMOR ") + kVersion + " (" + juce::String (sizeof (void*) == 8 ? "64-bit" : "32-bit")
              + ", built " + __DATE__ + ")",
          {},
          {} },
        { "User folder", libraryFolder().getFullPathName(), {}, {} },
        { "Support e-mail", "support@orvantix.example", {}, {} },
        { "User manual", "https://orvantix.example/velmor/manual", "https://orvantix.example/velmor/manual", {} },
    };

    // The button only forwards to onClose, so with no handler set a click does nothing.
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
}

AboutPanel::~AboutPanel() = default;

// "copied" is shown only while the copied text equals this entry's value and less than
// kCopiedHintTime has passed. The unsigned subtraction stays right across counter wrap. For
// example, a copy at 10000 with now at 12000 gives 2000 < 2500, so the hint is "copied"; at 12600
// it falls back to "click to copy".
juce::String AboutPanel::hintFor (const Entry& entry, juce::uint32 now) const
{
    if (isCredit (entry))
        return {};
    if (copiedText == entry.valueText && now - copiedTime < kCopiedHintTime)
        return "copied";
    return entry.link.isNotEmpty() ? "click to open" : "click to copy";
}

// This depends on hitArea, which only paint sets, so before the first paint no entry is hit. The
// first match in list order wins.
const AboutPanel::Entry* AboutPanel::entryAt (juce::Point<int> position) const
{
    for (const auto& entry : entries)
        if (! isCredit (entry) && entry.hitArea.contains (position))
            return &entry;
    return nullptr;
}

void AboutPanel::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (entryAt (e.getPosition()) != nullptr ? juce::MouseCursor::PointingHandCursor
                                                         : juce::MouseCursor::NormalCursor);
}

void AboutPanel::mouseUp (const juce::MouseEvent& e)
{
    // A link entry only opens its link and never touches copiedText, so it never shows "copied".
    const auto* entry = entryAt (e.getPosition());
    if (entry == nullptr)
        return;

    if (entry->link.isNotEmpty())
    {
        desktop.openLink (entry->link);
        return;
    }
    // A copy always counts as done, even when the system clipboard did not take the text.
    desktop.copyText (entry->valueText);
    // The text is remembered rather than the entry, so hintFor matches entries by their value
    // text.
    copiedText = entry->valueText;
    copiedTime = juce::Time::getMillisecondCounter();
    repaint();
}

void AboutPanel::paint (juce::Graphics& g)
{
    drawPanel (g, "ABOUT");

    namespace L = layout::about;
    // x and y are the origin that every layout offset below is added to.
    const int x = 0, y = 0, w = getWidth();

    juce::GlyphArrangement glyphs;
    // The logo text is turned into a path so that a diagonal gradient spanning its bounds can fill
    // the letters from top-left to bottom-right.
    glyphs.addLineOfText (makeFont (52.0f, true).withExtraKerningFactor (0.3f), "VELMOR", (float) x + (float) L::textX,
                          (float) y + L::logoBaseline);
    juce::Path logo;
    glyphs.createPath (logo);
    const auto B = logo.getBounds();
    g.setGradientFill (juce::ColourGradient (palette::aboutLogoStart, B.getX(), B.getY(), palette::aboutLogoEnd,
                                             B.getRight(), B.getBottom(), false));
    g.fillPath (logo);

    g.setColour (palette::text);
    g.setFont (makeFont (15.0f, true));
    g.drawText (productLine(), L::productLine.translated (x, y), juce::Justification::centredLeft, true);

    g.setColour (palette::textDim);
    g.setFont (makeFont (12.5f, false));
    // The width is the panel width less descriptionMargin, clamped at zero so a very narrow panel
    // gives an empty box instead of a negative width.
    g.drawFittedText (kDescription, x + L::textX, y + L::descriptionY, juce::jmax (0, w - L::descriptionMargin),
                      L::descriptionHeight, juce::Justification::topLeft, 4);

    // One timestamp is taken for the whole paint, so every entry's hint is judged at the same
    // moment.
    const auto now = juce::Time::getMillisecondCounter();
    const auto valueFont = makeFont (14.5f, false);
    int ry = y + L::firstEntryY;
    // The loop takes a non-const reference because painting writes each entry's hitArea, which
    // entryAt reads on the next mouse event.
    for (auto& entry : entries)
    {
        g.setColour (palette::textDim);
        g.setFont (makeFont (13.0f, true));
        g.drawText (entry.labelText, x + L::textX, ry, L::labelWidth, L::entryHeight, juce::Justification::centredLeft,
                    true);

        g.setColour (entry.link.isNotEmpty() ? palette::amber : palette::text);
        g.setFont (makeFont (14.5f, isCredit (entry)));
        g.drawText (entry.valueText, x + L::valueX, ry, L::valueWidth, L::entryHeight, juce::Justification::centredLeft,
                    true);

        // The width is measured with the regular value font plus hitAreaExtra, not clipped to
        // valueWidth. The bold credit is measured the same way but is skipped by entryAt.
        entry.hitArea = { x + L::valueX, ry, valueFont.getStringWidth (entry.valueText) + L::hitAreaExtra,
                          L::entryHeight };

        if (! isCredit (entry))
        {
            const auto hint = hintFor (entry, now);
            g.setColour (hint == "copied" ? palette::gold : palette::textDim.withAlpha (0.6f));
            g.setFont (makeFont (11.0f, false));
            // The hint starts hintGap to the right of the measured value, so it follows the length
            // of the text.
            g.drawText (hint, entry.hitArea.getRight() + L::hintGap, ry, L::hintWidth, L::entryHeight,
                        juce::Justification::centredLeft, true);
        }
        ry += L::entryPitch;
    }
}

void AboutPanel::resized()
{
    namespace foot = layout::overlayPanel;
    // The close button sits in the bottom-right corner, inset by the shared overlay footer
    // margins.
    closeButton.setBounds (getLocalBounds()
                               .reduced (foot::footInsetX, foot::footInsetY)
                               .removeFromBottom (foot::footHeight)
                               .removeFromRight (foot::closeWidth));
}
} // namespace ui
