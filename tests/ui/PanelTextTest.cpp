// The panel's text measured on the painted editor: bold text is bold and capitals sit centred in their
// boxes, as they do in a face with Arial's metrics.
#include "Palette.h"
#include "UiTestSupport.h"

#include <algorithm>

namespace
{
// How much of each pixel of `area` the text covers, 0 to 1, for text brighter than its background: the
// background of a row is its pixel at `backgroundX`, the text's colour is `textLevel` (green channel).
std::vector<std::vector<float>> coverage (const juce::Image& image, juce::Rectangle<int> area, int backgroundX,
                                          float textLevel)
{
    std::vector<std::vector<float>> rows;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const float background = image.getPixelAt (backgroundX, y).getFloatGreen();
        std::vector<float> row;
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const float level = image.getPixelAt (x, y).getFloatGreen();
            row.push_back (
                juce::jlimit (0.0f, 1.0f, (level - background) / juce::jmax (1e-3f, textLevel - background)));
        }
        rows.push_back (row);
    }
    return rows;
}

// The vertical centre of the inked rows (a row is inked where some pixel is more than half covered), in
// image coordinates of pixel edges.
float inkCentre (const std::vector<std::vector<float>>& rows, int top)
{
    int first = -1, last = -1;
    for (int r = 0; r < (int) rows.size(); ++r)
        if (*std::max_element (rows[(size_t) r].begin(), rows[(size_t) r].end()) > 0.5f)
        {
            first = first < 0 ? r : first;
            last = r;
        }
    return first < 0 ? -1000.0f : (float) top + (float) (first + last + 1) / 2.0f;
}

using PanelText = EditorTest;

TEST_F (PanelText, TitlesAreBoldAndCentred)
{
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto& sections = ui::layout::sections();
    const auto lfo = std::find_if (sections.begin(), sections.end(), [] (const auto& s) { return s.title == "LFO"; });
    ASSERT_NE (lfo, sections.end());

    // The white title on the section's strip, its rows between the strip's top and bottom lines.
    const auto strip = lfo->bounds.withHeight (17);
    const auto text = strip.reduced (0, 1).withSizeKeepingCentre (50, 15);
    const auto rows = coverage (image, text, strip.getX() + 3, 1.0f);
    EXPECT_NEAR (inkCentre (rows, text.getY()), (float) strip.getCentreY() + 0.5f, 1.0f) << "LFO title";

    // The stem of the "L": the first inked column and its neighbours, on the rows above the foot.
    int stemColumn = -1;
    for (int c = 0; c < text.getWidth() && stemColumn < 0; ++c)
        for (const auto& row : rows)
            if (row[(size_t) c] > 0.5f)
                stemColumn = c;
    ASSERT_GE (stemColumn, 1);
    float widths = 0.0f;
    int stemRows = 0;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        if (rows[r][(size_t) stemColumn] < 0.5f)
            continue;
        if (rows[r][(size_t) stemColumn + 3] > 0.5f) // the foot, running on to the right
            continue;
        for (int c = stemColumn - 1; c <= stemColumn + 2; ++c)
            widths += rows[r][(size_t) c];
        ++stemRows;
    }
    ASSERT_GE (stemRows, 4);
    EXPECT_GT (widths / (float) stemRows, 1.3f) << "stem of the L of LFO (a regular face draws it 0.9 px wide)";
}

TEST_F (PanelText, ButtonAndCaptionTextIsCentred)
{
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // BROWSE on its button face (the face's lip is left out of the centre, as the button draws it).
    const auto button = editor->browseButton.getBounds();
    const auto face = button.withTrimmedTop (2).withTrimmedBottom (4).reduced (8, 0);
    const auto text = face.withSizeKeepingCentre (50, face.getHeight());
    const auto rows = coverage (image, text, face.getX(), ui::palette::text.getFloatGreen());
    EXPECT_NEAR (inkCentre (rows, text.getY()), (float) button.getY() + (float) button.getHeight() / 2.0f, 1.0f)
        << "BROWSE";
}
} // namespace
