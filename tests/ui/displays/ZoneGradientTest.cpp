/*
 * Checks the colour stops that makeZoneGradient derives from a zone's five edges and three
 * colours. Each edge is divided by the total to give its position, and the tests compare the
 * complete list of stops, since an extra or missing one would shift the colours between its
 * neighbours. They also cover a second call on a gradient already filled, and input that is
 * refused and must leave the gradient as it was.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/displays/ZoneGradient.h"

namespace
{
// Positions as the float edge / total they come from.
using Stops = std::vector<std::pair<float, juce::uint32>>;

// JUCE keeps positions as double. Casting them back to float lets a literal such as 0.05 match
// 5.0f / 100.0f exactly.
Stops stopsOf (const juce::ColourGradient& g)
{
    Stops stops;
    for (int i = 0; i < g.getNumColours(); ++i)
        stops.emplace_back ((float) g.getColourPosition (i), g.getColour (i).getARGB());
    return stops;
}

const juce::Colour dark { 0xff101010 }, blue { 0xff8bb9e7 }, pink { 0xfffe8fb5 };
// dark lightened: each channel moves a third of the way to white, so 0x10 = 16 becomes 16 + 239 /
// 3 = 95 = 0x5f.
constexpr juce::uint32 lightDark = 0xff5f5f5f;
} // namespace

TEST (ZoneGradient, PlacesTheZoneColoursAtItsEdges)
{
    struct Case
    {
        const char* name;
        HeatMapZone zone;
        float total;
        Stops stops;
    };
    // Stops at one position keep the last one added; it alone colours what lies above.
    const Case cases[] = {
        { "width zone in micrometres: grey to 10 %, light blue from 12.5 %",
          { 0.0f, 0.0f, 5.0f, 10.0f, 12.5f, dark, dark, blue }, 100.0f,
          { { 0.0, lightDark }, { 0.05, lightDark }, { 0.1, lightDark }, { 0.125, blue.getARGB() }, { 1.0, blue.getARGB() } } },
        { "land zone: its own cold colour below the first edge, the hot colour equal to the normal one lightened",
          { 0.2f, 0.3f, 0.65f, 1.0f, 1.0f, pink, dark, dark }, 1.0f,
          { { 0.0, lightDark }, { 0.2, pink.getARGB() }, { 0.3, lightDark }, { 0.65, lightDark }, { 1.0, lightDark }, { 1.0, lightDark }, { 1.0, lightDark } } },
        { "edges above full scale add no stops",
          { 0.0f, 0.0f, 2.0f, 3.0f, 4.0f, dark, dark, blue }, 1.0f,
          { { 0.0, lightDark }, { 1.0, lightDark } } },
        { "a last edge just above full scale leaves the top normal",
          { 0.0f, 0.0f, 0.5f, 0.9f, 1.01f, dark, dark, blue }, 1.0f,
          { { 0.0, lightDark }, { 0.5, lightDark }, { 0.9, lightDark }, { 1.0, lightDark } } },
        { "a first edge below zero starts at the bottom",
          { -1.0f, 0.5f, 0.6f, 0.7f, 0.8f, pink, dark, blue }, 1.0f,
          { { 0.0, pink.getARGB() }, { 0.5, lightDark }, { 0.6, lightDark }, { 0.7, lightDark }, { 0.8, blue.getARGB() }, { 1.0, blue.getARGB() } } },
    };

    for (const auto& c : cases)
    {
        juce::ColourGradient gradient;
        // The gradient starts without stops here. An ASSERT is needed because the points and stops
        // of a refused zone would mean nothing.
        ASSERT_TRUE (makeZoneGradient (gradient, c.zone, 240.0f, c.total)) << c.name;
        EXPECT_EQ (stopsOf (gradient), c.stops) << c.name;
        // Position 0 is at the bottom, y = 240, and position 1 at the top, so larger values lie
        // higher up.
        EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 240.0f)) << c.name;
        EXPECT_EQ (gradient.point2, juce::Point<float> (0.0f, 0.0f)) << c.name;
        EXPECT_FALSE (gradient.isRadial);
    }
}

TEST (ZoneGradient, AFirstEdgeAboveFullScaleRecoloursOnlyTheFirstTwoStops)
{
    juce::ColourGradient gradient;
    ASSERT_TRUE (makeZoneGradient (gradient, { 0.0f, 0.0f, 0.5f, 0.9f, 0.95f, dark, dark, blue }, 100.0f, 1.0f));

    // Reuses the gradient filled above. All five edges exceed the total of 1, so no stop is added
    // or moved; the stops at 0 and 0.5 change colour and the other three stay.
    ASSERT_TRUE (makeZoneGradient (gradient, { 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, pink, dark, dark }, 100.0f, 1.0f));
    // pink lightened the same way as dark: 0x8f = 143 becomes 143 + 112 / 3 = 180 = 0xb4.
    const juce::uint32 lightPink = 0xfffeb4cd;
    EXPECT_EQ (stopsOf (gradient), (Stops { { 0.0, lightPink }, { 0.5, lightPink }, { 0.9, lightDark }, { 0.95, blue.getARGB() }, { 1.0, blue.getARGB() } }));
}

TEST (ZoneGradient, RefusesATotalThatIsNotPositiveAndEdgesThatAreNotNumbers)
{
    // Comparisons with NaN are false, so a plain test for total <= 0 would let it through;
    // infinity is positive and would pass such a test as well.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::pair<HeatMapZone, float> refused[] = {
        { { 0.0f, 0.0f, 5.0f, 10.0f, 12.5f, dark, dark, blue }, 0.0f },
        { { 0.0f, 0.0f, 5.0f, 10.0f, 12.5f, dark, dark, blue }, -100.0f },
        { { 0.0f, 0.0f, 5.0f, 10.0f, 12.5f, dark, dark, blue }, nan },
        { { 0.0f, 0.0f, 5.0f, 10.0f, 12.5f, dark, dark, blue }, inf },
        { { nan, 0.0f, 5.0f, 10.0f, 12.5f, dark, dark, blue }, 100.0f },
        { { 0.0f, 0.0f, 5.0f, 10.0f, inf, dark, dark, blue }, 100.0f },
    };

    for (const auto& [zone, total] : refused)
    {
        // Starts from a red to green gradient, so that any stop written before the refusal would
        // show up.
        juce::ColourGradient gradient (juce::Colours::red, 0.0f, 10.0f, juce::Colours::green, 0.0f, 0.0f, false);
        EXPECT_FALSE (makeZoneGradient (gradient, zone, 100.0f, total)) << total;
        EXPECT_EQ (stopsOf (gradient), (Stops { { 0.0, juce::Colours::red.getARGB() }, { 1.0, juce::Colours::green.getARGB() } }));
    }
}
