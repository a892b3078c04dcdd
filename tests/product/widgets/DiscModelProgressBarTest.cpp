/*
 * Paints the bar that shows the state of each disc segment and compares pixels or recorded fills
 * with the expected colours. The bar holds only a pointer to the array of states, so each test
 * keeps the array alive while the bar paints. Segments are spread over the width, whatever the
 * number of pixels for each.
 */
#include <gtest/gtest.h>

#include "product/widgets/DiscModelProgressBar.h"
#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/Palettes.h"

namespace
{
// Read at run time: the palette is set up in another translation unit.
const juce::Colour& background = MainPalette[8];
const juce::Colour& pink = MainPalette[19];
const juce::Colour& blue = MainPalette[17];

int r (float n, float scale)
{
    // Rounds half up for the positive numbers used here: r (2, 1.25) is 3.
    return (int) (n * scale + 0.5f);
}

// The colour of each pixel column along the middle row.
std::vector<juce::Colour> columns (DiscModelProgressBar& bar)
{
    const auto image = testsupport::paintComponent (bar);
    std::vector<juce::Colour> colours;
    for (int x = 0; x < image.getWidth(); ++x)
        colours.push_back (image.getPixelAt (x, image.getHeight() / 2));
    return colours;
}
} // namespace

TEST (DiscModelProgressBar, ColoursOnePixelColumnPerSegmentAtItsDesignWidth)
{
    // State 0 leaves the background, 2 is blue and 1 is pink. The 7 shows that another non-zero
    // state is drawn pink as well.
    const juce::Array<int> states { 2, 1, 0, 2, 7 };
    DiscModelProgressBar bar;
    bar.setSize (5, 2);
    bar.segmentStates = &states;
    EXPECT_EQ (columns (bar), (std::vector<juce::Colour> { blue, pink, background, blue, pink }));
}

TEST (DiscModelProgressBar, SpreadsTheSegmentsOverTheWholeWidthAtEveryScale)
{
    // Under the coarse-model button: r128 - r8 wide, r2 high (120, 150 and 180 px).
    for (const auto scale : testsupport::uiScales)
    {
        juce::Array<int> states;
        for (int i = 0; i < 120; ++i)
            states.add (i < 60 ? 1 : 2);
        states.set (119, 0);

        DiscModelProgressBar bar;
        bar.setScale (scale);
        bar.setSize (r (128, scale) - r (8, scale), r (2, scale));
        bar.segmentStates = &states;
        const auto colours = columns (bar);
        const auto w = bar.getWidth();
        // First column of the empty last segment. At a width of 150 it is 148.75, rounded to 149,
        // so just one column shows the background; pink ends at 75.
        const auto lastSegment = juce::roundToInt (w * 119.0 / 120.0);

        for (int x = 0; x < w; ++x)
        {
            const auto expected = x < w / 2 ? pink : (x < lastSegment ? blue : background);
            ASSERT_EQ (colours[(size_t) x], expected) << "scale " << scale << ", x " << x;
        }
    }
}

TEST (DiscModelProgressBar, DisabledColumnsAreFaintOverAnOpaqueBackground)
{
    const juce::Array<int> states { 2, 0 };
    juce::Component parent;
    DiscModelProgressBar bar;
    parent.addAndMakeVisible (bar);
    bar.setSize (2, 2);
    bar.segmentStates = &states;
    // Only the parent is disabled: a JUCE component counts as disabled when a parent is, and the
    // bar must fade for that too. The alpha 0x4c is 76 of 255, about 30 percent.
    parent.setEnabled (false);

    testsupport::expectPixels (testsupport::paintComponent (bar),
                               { { 0, 1, background.overlaidWith (blue.withAlpha ((juce::uint8) 0x4c)) }, { 1, 1, background, 0 } });
}

TEST (DiscModelProgressBar, ShowsOnlyTheBackgroundWithoutStatesOrHeight)
{
    const juce::Array<int> noneRecorded { 0, 0, 0 };
    const juce::Array<int> filled { 1, 2, 1 };
    struct Case
    {
        const char* name;
        const juce::Array<int>* states;
        int height;
    };
    const Case cases[] = { { "no states", nullptr, 2 }, { "all empty", &noneRecorded, 2 }, { "no height", &filled, 0 } };

    for (const auto& c : cases)
    {
        DiscModelProgressBar bar;
        bar.setSize (3, c.height);
        bar.segmentStates = c.states;
        testsupport::Recording rec (3, 2);
        // Paint is called directly on a 3 by 2 recording, so the bar of zero height is drawn as
        // well. One fill in each case means that no segment was drawn on top of the background.
        bar.paint (rec.g);
        const auto fills = rec.renderer.ofKind (testsupport::RecordingRenderer::Kind::fillRect);
        ASSERT_EQ (fills.size(), 1u) << c.name;
        EXPECT_TRUE (fills[0].isColour (background)) << c.name;
    }
}

TEST (DiscModelProgressBar, ClicksReachTheComponentBelow)
{
    juce::Component parent;
    DiscModelProgressBar bar;
    // Components start invisible, and getComponentAt finds nothing in an invisible parent.
    parent.setVisible (true);
    parent.setSize (200, 20);
    parent.addAndMakeVisible (bar);
    bar.setBounds (4, 10, 120, 2);
    // The point lies inside the bar, which covers x 4 to 123 and y 10 to 11, so finding the parent
    // shows that the bar lets the mouse through.
    EXPECT_EQ (parent.getComponentAt (50, 11), &parent);
}
