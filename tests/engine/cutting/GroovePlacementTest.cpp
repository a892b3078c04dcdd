/*
 * Checks the window and delay lengths that GroovePitch and GroovePlacement derive from sample rate
 * and disc speed. The pitch is prepared first, because the placement's prepare takes it as an
 * argument.
 */
#include "engine/cutting/GroovePlacement.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rpm33 = 33.333333333333336;
} // namespace

TEST (GroovePlacement, LookAheadAndRevolutionLengthsFollowRateAndSpeed)
{
    struct Case
    {
        double fs, rpm;
        std::uint32_t lookAhead, revolution, wall, land;
    };
    // Lengths round up to whole frames. At 192000 Hz and 78 rpm a turn is 147692.3 frames, giving
    // 147693, and half of it gives 73847. The land windows follow the rate alone: 192000 / 13 =
    // 14769.2 gives 14770.
    const Case cases[] {
        { 176400.0, rpm33, 158760, 317520, 158760, 13570 },
        { 176400.0, 45.0, 117600, 235200, 117600, 13570 },
        { 384000.0, 16.666666666666668, 691200, 1382400, 691200, 29539 },
        { 192000.0, 78.0, 73847, 147693, 73847, 14770 },
    };
    for (const auto& c : cases)
    {
        GroovePitch history;
        history.prepare (c.fs, c.rpm, 0.5);
        GroovePlacement placement;
        placement.prepare (c.fs, history);
        EXPECT_EQ (history.lookAheadLength, c.lookAhead) << c.fs << " Hz, " << c.rpm << " rpm";
        EXPECT_EQ (history.halfWidthMinWindow.getSize(), c.lookAhead);
        // One entry longer than the look-ahead, unlike the half-width window.
        EXPECT_EQ (history.spacingMaxWindow.getSize(), c.lookAhead + 1);
        EXPECT_EQ (history.lookAheadFrameDelay.getLength(), c.lookAhead);
        EXPECT_EQ (history.previousRevolutionRadius.getLength(), c.revolution);
        EXPECT_EQ (history.previousRevolutionWall.getLength(), c.wall);
        EXPECT_EQ (placement.landMaxWindow.getSize(), c.land);
        EXPECT_EQ (placement.landMinWindow.getSize(), c.land);
    }
}
