// The overlay base: Escape closes through onClose, other keys travel on, and the panel drawing.
#include "Overlay.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace
{
struct PanelOverlay : ui::Overlay
{
    void paint (juce::Graphics& g) override { drawPanel (g, "PRESET BROWSER"); }
};

// A parent that records the keys that reach it.
struct KeyCatcher : juce::Component
{
    int keys = 0;
    bool keyPressed (const juce::KeyPress&) override
    {
        ++keys;
        return true;
    }
};

TEST (Overlay, EscapeAsksTheOwnerToClose)
{
    PanelOverlay overlay;
    int closes = 0;
    overlay.onClose = [&closes] { ++closes; };

    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 1);
}

TEST (Overlay, WithoutOnCloseEscapeIsNotHandled)
{
    PanelOverlay overlay;
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST (Overlay, KeysFromAChildReachTheOverlayAndThenTheParents)
{
    KeyCatcher parent;
    PanelOverlay overlay;
    juce::TextButton child ("CLOSE");
    parent.addAndMakeVisible (overlay);
    overlay.addAndMakeVisible (child);
    int closes = 0;
    overlay.onClose = [&closes] { ++closes; };

    // The framework passes an unhandled key up the parent chain, as it does for the focused child.
    const auto deliver = [&] (const juce::KeyPress& key)
    {
        for (auto* c = static_cast<juce::Component*> (&child); c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (key))
                return;
    };
    deliver (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (parent.keys, 0);
    deliver (juce::KeyPress ('x'));
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (parent.keys, 1);
}

// Channels within one step of the expected colour (translucent pixels are stored premultiplied).
::testing::AssertionResult near (juce::Colour actual, uint32_t expected)
{
    const juce::Colour e (expected);
    const int d = std::max ({ std::abs (actual.getAlpha() - e.getAlpha()), std::abs (actual.getRed() - e.getRed()),
                              std::abs (actual.getGreen() - e.getGreen()), std::abs (actual.getBlue() - e.getBlue()) });
    if (d <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << e.toDisplayString (true);
}

TEST (Overlay, PanelAndTitleBarAtTheEditorsOverlaySize)
{
    PanelOverlay overlay;
    overlay.setSize (1324, 577);
    const auto image = overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f);

    // Veil outside the panel (18, 12, 1288, 553).
    EXPECT_TRUE (near (image.getPixelAt (8, 300), 0xee0c0d0f));
    EXPECT_TRUE (near (image.getPixelAt (600, 5), 0xee0c0d0f));
    EXPECT_TRUE (near (image.getPixelAt (600, 570), 0xee0c0d0f));
    // Panel body below the 30 px title bar.
    EXPECT_TRUE (near (image.getPixelAt (600, 300), ui::palette::panel.getARGB()));
    EXPECT_TRUE (near (image.getPixelAt (1200, 44), ui::palette::panel.getARGB()));
    // Title bar: red, brighter at the top than at the bottom, with square lower corners.
    const auto top = image.getPixelAt (1200, 14);
    const auto bottom = image.getPixelAt (1200, 40);
    EXPECT_GT (top.getRed(), top.getGreen() + 100);
    EXPECT_GT (top.getRed(), bottom.getRed());
    EXPECT_GT (image.getPixelAt (19, 41).getRed(), 100);
    // Panel outline at its right edge.
    EXPECT_FALSE (near (image.getPixelAt (1305, 300), ui::palette::panel.getARGB()));
}
} // namespace
