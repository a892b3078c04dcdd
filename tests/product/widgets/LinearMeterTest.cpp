/*
 * Checks the linear meter by painting it into a recording renderer and comparing the filled
 * rectangles, label bounds and requested repaint areas with worked pixel positions. MeterFixture
 * builds a sized, coloured and ranged meter; fillsIn paints it once and picks the fills of one
 * colour, so a test tells marker, hold shading and track apart by colour. Tests that need a meter
 * without a range, or one whose range comes from its tick lists, build a LinearMeter directly. The
 * repaint test attaches a recorder after its set-up and clears it between steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "product/widgets/LatheMeterTables.h"
#include "product/widgets/LinearMeter.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "ui/foundations/Palettes.h"

using testsupport::RecordingRenderer;

namespace
{
const juce::Colour bar { 0xff8bb9e7 };

// A 300 x 92 meter over 0 .. 100 at scale 1: M = 18, 2.64 px per unit, track 16 .. 285.
struct MeterFixture
{
    explicit MeterFixture (float low = 0.0f, float high = 100.0f, float scale = 1.0f)
    {
        meter.setScale (scale);
        meter.setSize (300, 92);
        meter.barColour = bar;
        meter.setTicksAndRange ({}, {}, {}, {}, low, high);
    }

    // The rectangles filled in colour c, in drawing order.
    std::vector<juce::Rectangle<float>> fillsIn (juce::Colour c)
    {
        // Each call paints the whole meter into a new recording, so the fills show the state at
        // the time of the call and do not pile up across calls.
        testsupport::Recording r (meter.getWidth(), meter.getHeight());
        meter.paint (r.g);
        std::vector<juce::Rectangle<float>> fills;
        for (const auto& op : r.renderer.ofKind (RecordingRenderer::Kind::fillRect))
            if (op.isColour (c))
                fills.push_back (op.bounds);
        return fills;
    }

    LinearMeter meter;
};

// The tolerance covers float rounding in edges worked out from 2.64 px per unit.
void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1e-3) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 1e-3) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1e-3) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1e-3) << what;
}
} // namespace

TEST (LinearMeter, LaysOutAtEachScale)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        float scale;
        int margin;
        R tickArea, barArea, secondBarArea, title, value, unit;
    };
    // Sizes grow with the scale while the component stays 300 x 92, so the labels at the bottom
    // move up: the title's top is 92 - 20 - 4 = 68 at scale 1 and 92 - 30 - 6 = 56 at 1.5. Halves
    // round up, as in the margin 18 * 1.25 = 22.5, which gives 23.
    const Case cases[] = {
        { 1.0f, 18, { 0, 3, 300, 26 }, { 16, 33, 269, 26 }, { 16, 47, 269, 12 },
          { 10, 68, 140, 20 }, { 130, 67, 150, 20 }, { 190, 68, 100, 20 } },
        { 1.25f, 23, { 0, 4, 300, 33 }, { 21, 42, 260, 33 }, { 21, 60, 260, 15 },
          { 13, 62, 150, 25 }, { 138, 61, 163, 25 }, { 187, 62, 100, 25 } },
        { 1.5f, 27, { 0, 5, 300, 39 }, { 24, 50, 254, 39 }, { 24, 71, 254, 18 },
          { 15, 56, 160, 30 }, { 145, 54, 175, 30 }, { 185, 56, 100, 30 } },
    };
    for (const auto& c : cases)
    {
        MeterFixture f (0.0f, 100.0f, c.scale);
        auto& m = f.meter;
        EXPECT_EQ (m.tickMargin, c.margin) << c.scale;
        // Exact equality holds because 5, 6.25 and 7.5 have exact float values.
        EXPECT_EQ (m.markerWidth, 5.0f * c.scale);
        EXPECT_EQ (m.tickArea, c.tickArea) << c.scale;
        EXPECT_EQ (m.barArea, c.barArea) << c.scale;
        EXPECT_EQ (m.titleLabel.getBounds(), c.title) << c.scale;
        EXPECT_EQ (m.valueLabel.getBounds(), c.value) << c.scale;
        EXPECT_EQ (m.unitLabel.getBounds(), c.unit) << c.scale;

        // Comes after the single-bar checks because it shortens barArea: at scale 1 the track 33
        // .. 59 becomes 33 .. 45 and 47 .. 59, with a gap of 2 px.
        m.setShowSecondValue (true);
        EXPECT_EQ (m.secondBarArea, c.secondBarArea) << c.scale;
        EXPECT_EQ (m.barArea, c.secondBarArea.withY (c.barArea.getY())) << "two bars share the track height";
    }
}

TEST (LinearMeter, TicksStandOnTheBottomOfTheTickBand)
{
    for (float scale : { 1.0f, 1.5f })
    {
        MeterFixture f (0.0f, 100.0f, scale);
        f.meter.setTicksAndRange ({ 25.0f }, { 50.0f }, {}, {}, 0.0f, 100.0f);
        const float bottom = (float) f.meter.tickArea.getBottom();
        // Tick positions are cut to a whole pixel, so a tick 1 px wide fills one pixel column. At
        // scale 1.5 the band ends at 5 + 39 = 44, so the major tick spans 38 .. 44 and the minor
        // one 41 .. 44.
        const int x50 = (int) f.meter.xOf (50.0f), x25 = (int) f.meter.xOf (25.0f);
        EXPECT_EQ (f.meter.majorTickPath.getBounds(), juce::Rectangle<float> ((float) x50, bottom - 4.0f * scale, 1.0f, 4.0f * scale));
        EXPECT_EQ (f.meter.minorTickPath.getBounds(), juce::Rectangle<float> ((float) x25, bottom - 2.0f * scale, 1.0f, 2.0f * scale));
    }
}

TEST (LinearMeter, DerivesItsRangeFromTheTickLists)
{
    struct Case
    {
        const char* name;
        juce::Array<float> minor, major;
        float low, high;
    };
    // Minor ticks can widen the range but do not shrink it: minors 9 and 1 inside 10 .. 0 change
    // nothing, while 12 and -2 give 12 .. -2. A falling scale keeps its larger number in rangeLow.
    const Case cases[] = {
        { "the stereo meter", lathemeters::stereo().minorTicks, lathemeters::stereo().majorTicks, -1.0f, 1.0f },
        { "minor ticks beyond the major ones widen a rising scale", { -5.0f, 55.0f }, { 0.0f, 50.0f }, -5.0f, 55.0f },
        { "a falling pair of lists", { 9.0f, 1.0f }, { 10.0f, 5.0f, 0.0f }, 10.0f, 0.0f },
        { "minor ticks beyond the major ones widen a falling scale", { 12.0f, -2.0f }, { 10.0f, 0.0f }, 12.0f, -2.0f },
        { "only minor ticks: their own ends", { 20.0f, 30.0f }, {}, 20.0f, 30.0f },
        { "no ticks: no scale", {}, {}, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        LinearMeter meter;
        meter.setTicks (c.minor, c.major, {}, {});
        EXPECT_EQ (meter.rangeLow, c.low) << c.name;
        EXPECT_EQ (meter.rangeHigh, c.high) << c.name;
    }
}

TEST (LinearMeter, MarkerStandsAtTheValueAndStopsAtTheScaleEnds)
{
    struct Case
    {
        const char* name;
        float low, high, value, centre;
    };
    // A value outside the scale stops at the nearer end, whichever way the scale runs: -3 on 10 ..
    // 0 stops at 0, whose centre is 300 - 18 = 282.
    const Case cases[] = {
        { "in range", 0.0f, 100.0f, 50.0f, 150.0f },
        { "beyond the top", 0.0f, 100.0f, 150.0f, 282.0f },
        { "below the bottom", 0.0f, 100.0f, -10.0f, 18.0f },
        { "a falling scale puts its low end at the left", 10.0f, 0.0f, 10.0f, 18.0f },
        { "a falling scale clamps beyond its right end", 10.0f, 0.0f, -3.0f, 282.0f },
    };
    for (const auto& c : cases)
    {
        MeterFixture f (c.low, c.high);
        f.meter.setValue (c.value);
        // Only the marker matches, as the hold shading has the bar colour at a tenth of its alpha.
        const auto fills = f.fillsIn (bar);
        ASSERT_EQ (fills.size(), 1u) << c.name;
        expectNear (fills[0], { c.centre - 2.5f, 33.0f, 5.0f, 26.0f }, c.name);
    }
}

TEST (LinearMeter, HoldShadingStaysInsideTheTrackKeepingItsWidth)
{
    const auto shade = bar.withMultipliedAlpha (0.1f);
    struct Case
    {
        const char* name;
        juce::Range<float> holds;
        juce::Rectangle<float> shading;
    };
    // The shading reaches half a marker, 2.5 px, beyond each hold: 25 .. 50 lies at 84 .. 150 px
    // and becomes 81.5 with width 71. The holds 95 .. 150 give 55 * 2.64 + 5 = 150.2 px, which
    // slides left until it ends at 285.
    const Case cases[] = {
        { "inside", { 25.0f, 50.0f }, { 81.5f, 33.0f, 71.0f, 26.0f } },
        { "past the right end: moved left", { 95.0f, 150.0f }, { 285.0f - 150.2f, 33.0f, 150.2f, 26.0f } },
        { "past the left end: moved right", { -20.0f, 0.0f }, { 16.0f, 33.0f, 57.8f, 26.0f } },
        { "wider than the track: shortened", { -200.0f, 300.0f }, { 16.0f, 33.0f, 269.0f, 26.0f } },
    };
    for (const auto& c : cases)
    {
        MeterFixture f;
        f.meter.setValue (50.0f);
        f.meter.holdRange = c.holds;
        const auto fills = f.fillsIn (shade);
        ASSERT_EQ (fills.size(), 1u) << c.name;
        expectNear (fills[0], c.shading, c.name);
    }

    MeterFixture f;
    f.meter.drawHoldRange = false;
    f.meter.setValue (50.0f);
    EXPECT_TRUE (f.fillsIn (shade).empty());
}

TEST (LinearMeter, SecondBarShowsItsHoldsWhateverTheFirstBarDoes)
{
    MeterFixture f;
    f.meter.drawHoldRange = false;
    f.meter.setShowSecondValue (true);
    f.meter.setValues (50.0f, 75.0f);
    f.meter.holdRange2 = { 25.0f, 75.0f };
    const auto track2 = f.meter.secondBarArea.toFloat();

    // drawHoldRange covers the first bar alone, so the one shading found belongs to the second
    // bar.
    EXPECT_EQ (f.fillsIn (bar.withMultipliedAlpha (0.1f)).size(), 1u);
    const auto markers = f.fillsIn (bar);
    ASSERT_EQ (markers.size(), 2u);
    // Markers come in drawing order, the first bar's first; 75 lies at 18 + 75 * 2.64 = 216.
    expectNear (markers[1], { 18.0f + 198.0f - 2.5f, track2.getY(), 5.0f, track2.getHeight() }, "second marker");
    EXPECT_EQ (f.fillsIn (MainPalette[9]).size(), 2u) << "both tracks";
}

TEST (LinearMeter, ZoneColoursTheMarker)
{
    MeterFixture f (-1.0f, 1.0f);
    const auto& zone = lathemeters::stereoZone();
    // The meter is given an address, so the zone must outlive the paints below.
    f.meter.zone = &zone;
    f.meter.setValue (-0.8f);
    EXPECT_EQ (f.fillsIn (zone.colourLow).size(), 1u);
    // The zone's colour replaces the one the fixture put into barColour.
    EXPECT_EQ (f.meter.barColour, zone.colourLow);
}

TEST (LinearMeter, WithoutAScaleDrawsNothing)
{
    LinearMeter meter;
    meter.setSize (300, 92);
    meter.setValue (3.0f);
    testsupport::Recording r (300, 92);
    // Without ticks or a range a value has no position, so not even the track is filled.
    meter.paint (r.g);
    EXPECT_TRUE (r.renderer.operations.empty());
}

TEST (LinearMeter, RepaintsOnlyTheTrackThatChanged)
{
    MeterFixture f;
    f.meter.setShowSecondValue (true);
    f.meter.setValues (10.0f, 20.0f);
    // Attached after the first values, so that the repaints of the set-up are not recorded.
    auto& recorder = testsupport::recordRepaints (f.meter);
    using Areas = std::vector<juce::Rectangle<int>>;

    f.meter.setValues (10.0f, 30.0f);
    EXPECT_EQ (recorder.areas, Areas { f.meter.secondBarArea });
    recorder.clear();
    f.meter.setValues (40.0f, 30.0f);
    EXPECT_EQ (recorder.areas, Areas { f.meter.barArea });
    recorder.clear();
    f.meter.setValue (40.0f);
    EXPECT_TRUE (recorder.areas.empty()) << "an unchanged value";
    f.meter.setValue (41.0f);
    EXPECT_EQ (recorder.areas, Areas { f.meter.barArea });
    recorder.clear();
    // Measured from 41, the marker moves 0.05 * 2.64 = 0.13 px and the hold edge lies 0.21 px
    // away.
    f.meter.setValue (41.05f);
    f.meter.widenHolds (41.08f, 20.0f);
    EXPECT_TRUE (recorder.areas.empty()) << "marker and hold edge moved less than a pixel";
    // The centre is now at 126.77 px, against 126.24 for 41, so about half a pixel of travel since
    // the last repaint is enough here.
    f.meter.setValue (41.2f);
    EXPECT_EQ (recorder.areas, Areas { f.meter.barArea }) << "small steps that add up to a pixel";
    recorder.clear();
    f.meter.resetHolds (false);
    EXPECT_TRUE (recorder.areas.empty());
    // With false the reset asked for no repaint; with true it repaints the whole component once,
    // not a single track.
    f.meter.resetHolds (true);
    EXPECT_EQ (recorder.wholeRepaints, 1);
}

TEST (LinearMeter, ValueTextsHaveOneDecimal)
{
    LinearMeter meter;
    meter.setValuesText (12.34f, 5.0f);
    EXPECT_EQ (meter.valueLabel.getText(), "12.3  5.0");
    // This rounds to zero from below, and the text must not read -0.0.
    meter.setValueText (-0.04f);
    EXPECT_EQ (meter.valueLabel.getText(), "0.0");
}
