/*
 * Tests two icon shapes by asking whether chosen points lie inside their paths, without drawing
 * anything. Each probe carries a name, a position in design units and the expected answer, and the
 * name and position are printed on failure. The microscope's probes are plain coordinates, while
 * the disc's are given as radius and angle and converted first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/foundations/IconPaths.h"

namespace
{
struct Probe
{
    const char* where;
    float x, y;
    bool filled;
};

// Path::contains applies the path's own winding rule, so these probes test the cut-out holes as
// well as the outline.
void expectFilling (const juce::Path& path, std::initializer_list<Probe> probes)
{
    for (const auto& p : probes)
        EXPECT_EQ (path.contains (p.x, p.y), p.filled) << p.where << " (" << p.x << ", " << p.y << ")";
}

// A point of the disc at a radius (in design units) and an angle clockwise from 12 o'clock.
Probe onDisc (const char* where, float radius, float degrees, bool filled)
{
    // The centre is half the design width of 547.74. As y grows downwards, the cosine is
    // subtracted: radius 100 at 45 degrees gives about (344.58, 203.16).
    const float centre = 273.87f, a = juce::degreesToRadians (degrees);
    return { where, centre + radius * std::sin (a), centre - radius * std::cos (a), filled };
}
} // namespace

TEST (IconPaths, BothFillTheirDesignSquareWithNonZeroWinding)
{
    auto microscope = makeMicroscopeIconPath();
    auto disc = makeDiscIconPath();

    EXPECT_TRUE (microscope.isUsingNonZeroWinding());
    EXPECT_TRUE (disc.isUsingNonZeroWinding());
    EXPECT_EQ (microscope.getBounds(), juce::Rectangle<float> (0, 0, 512, 512));
    auto discBounds = disc.getBounds();
    EXPECT_NEAR (discBounds.getX(), 0.0f, 1e-3f);
    EXPECT_NEAR (discBounds.getY(), 0.0f, 1e-3f);
    EXPECT_NEAR (discBounds.getWidth(), 547.74f, 1e-3f);
    EXPECT_NEAR (discBounds.getHeight(), 547.74f, 1e-3f);
}

TEST (IconPaths, TheMicroscopeHasATubeAnArmAFootAndAStage)
{
    expectFilling (makeMicroscopeIconPath(), {
        { "tube body", 208, 200, true },
        { "eyepiece", 208, 8, true },
        { "objective", 208, 345, true },
        { "left of the eyepiece, above the rounded shoulder", 134, 36, false },
        { "beside the objective", 164, 345, false },
        { "arm", 433, 207, true },
        { "stem of the arm", 330, 150, true },
        { "inside the arm's bend", 380, 380, false },
        { "between tube and arm", 304, 200, false },
        { "stage", 200, 400, true },
        { "between stage and foot", 200, 432, false },
        { "foot", 256, 480, true },
        { "rounded foot corner", 2, 510, false },
        { "left of the tube", 100, 200, false },
    });
}

TEST (IconPaths, TheDiscHasAnEmptyHoleAndRingAroundItsLabelAndTwoGroovesUpperRight)
{
    // Pairs of probes bracket an edge: empty at 44 and filled at 47 puts the hole's edge between
    // those radii, and 69 and 73 do the same for the label.
    expectFilling (makeDiscIconPath(), {
        onDisc ("centre", 0, 0, false),
        onDisc ("spindle hole", 44, 200, false),
        onDisc ("label", 47, 0, true),
        onDisc ("label", 69, 120, true),
        onDisc ("ring around the label", 73, 0, false),
        onDisc ("ring around the label", 85, 250, false),
        onDisc ("disc inside the grooves", 100, 45, true),
        onDisc ("inner groove", 150, 45, false),
        onDisc ("inner groove near its end", 150, 88, false),
        onDisc ("beside the inner groove", 150, 135, true),
        onDisc ("between the grooves", 180, 45, true),
        onDisc ("outer groove", 218.8f, 10, false),
        onDisc ("beside the outer groove", 218.8f, 300, true),
        onDisc ("rim", 260, 45, true),
        onDisc ("outside", 280, 45, false),
    });
}
