/*
 * Checks the rectangles that ToolbarLayout computes from the editor's width, the scale, the insets
 * on both sides and a width limit for the preset box. The first test pins every control at three
 * scales; the second varies the room at scale 1 and follows the preset box between the controls on
 * its left and right.
 */
#include <gtest/gtest.h>

#include "framework/editor/ToolbarLayout.h"

namespace
{
using R = juce::Rectangle<int>;
} // namespace

// Bounds of every toolbar control on an editor 800 pixels wide without insets.
TEST (ToolbarLayoutTest, BoundsAtTheThreeScales)
{
    struct Case { float scale; R undo, redo, presetBox, previous, next, state, copy, help, settings; };
    // A 24 x 22 button becomes 30 x 28 at 1.25 (27.5 rounded up) and 36 x 33 at 1.5. The previous
    // and next buttons share one column, each half as high: 11 and 11 at scale 1. At 1.5 both
    // halves round up from 16.5 to 17, so the pair is one pixel taller than its neighbours.
    const Case cases[] = {
        { 1.0f, { 3, 3, 24, 22 }, { 28, 3, 24, 22 }, { 66, 3, 214, 22 }, { 281, 3, 24, 11 }, { 281, 14, 24, 11 },
          { 319, 3, 36, 22 }, { 356, 3, 36, 22 }, { 722, 3, 24, 22 }, { 747, 3, 24, 22 } },
        { 1.25f, { 4, 4, 30, 28 }, { 35, 4, 30, 28 }, { 83, 4, 268, 28 }, { 352, 4, 30, 14 }, { 352, 18, 30, 14 },
          { 400, 4, 45, 28 }, { 446, 4, 45, 28 }, { 703, 4, 30, 28 }, { 734, 4, 30, 28 } },
        { 1.5f, { 5, 5, 36, 33 }, { 43, 5, 36, 33 }, { 100, 5, 321, 33 }, { 423, 5, 36, 17 }, { 423, 22, 36, 17 },
          { 480, 5, 54, 33 }, { 536, 5, 54, 33 }, { 681, 5, 36, 33 }, { 719, 5, 36, 33 } },
    };

    for (const auto& c : cases)
    {
        // The -1 sets no explicit limit for the preset box, which then gets its standard 214
        // pixels, scaled.
        const ToolbarLayout layout ({ 800, c.scale, 0, 0, -1 });
        EXPECT_EQ (layout.undo, c.undo) << c.scale;
        EXPECT_EQ (layout.redo, c.redo) << c.scale;
        EXPECT_EQ (layout.presetBox, c.presetBox) << c.scale;
        EXPECT_EQ (layout.previousPreset, c.previous) << c.scale;
        EXPECT_EQ (layout.nextPreset, c.next) << c.scale;
        EXPECT_EQ (layout.stateButtons, c.state) << c.scale;
        EXPECT_EQ (layout.copyButtons, c.copy) << c.scale;
        EXPECT_EQ (layout.help, c.help) << c.scale;
        EXPECT_EQ (layout.settings, c.settings) << c.scale;
    }
}

TEST (ToolbarLayoutTest, PresetBoxWidthFollowsRoomLimitAndInsets)
{
    struct Case { int width, insetLeft, insetRight, maxWidth; int boxX, boxWidth, settingsX; };
    // The settings button starts 53 pixels before the right inset: 800 - 30 - 53 = 717. The box
    // starts at 66 plus the left inset, so 86 for an inset of 20. At a width of 0 the button moves
    // to -53, while the box width stops at 0.
    const Case cases[] = {
        { 400, 0, 0, -1, 66, 129, 347 },   // room below the limit
        { 800, 0, 0, 100, 66, 100, 747 },  // an explicit limit
        { 800, 20, 30, -1, 86, 214, 717 }, // insets move both ends
        { 150, 0, 0, -1, 66, 0, 97 },      // no room: never negative
        { 0, 0, 0, -1, 66, 0, -53 },
    };

    for (const auto& c : cases)
    {
        const ToolbarLayout layout ({ c.width, 1.0f, c.insetLeft, c.insetRight, c.maxWidth });
        EXPECT_EQ (layout.presetBox.getX(), c.boxX) << c.width;
        EXPECT_EQ (layout.presetBox.getWidth(), c.boxWidth) << c.width;
        EXPECT_EQ (layout.settings.getX(), c.settingsX) << c.width;
    }
}
