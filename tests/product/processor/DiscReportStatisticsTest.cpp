/*
 * Turns disc sides into maps of report texts and checks those texts. The fixture drives a prepared
 * processor by commands: a project range and a marker text go into the live state, are stored into
 * the selected side, and are then read back through buildSideReportValues. The tests cover time
 * formatting, track lengths between markers, groove figures in each pitch and unit mode, and which
 * keys exist when there are no markers or no explicit sides.
 */
#include <gtest/gtest.h>

#include <limits>

#include "tests/product/processor/ProcessorTestSupport.h"

using namespace processortest;

namespace
{
const juce::String micrometres (juce::CharPointer_UTF8 (" \xce\xbcm"));

class DiscReportStatisticsTest : public testing::Test
{
protected:
    DiscReportStatisticsTest() { prepareAt (p, 44100.0); }

    // The selected side spans [0, seconds] with the given markers (a marker text).
    void setSide (double seconds, const juce::String& markers)
    {
        // The store command takes the range and markers from the live state, so both have to be
        // set before it runs.
        command (p, ProcessorCommandId::SetProjectRange, range (0.0, seconds));
        p.controller.setStringStates ({ { "markers", markers } }, false);
        command (p, ProcessorCommandId::StoreSideSettings);
        p.restoreSide ({}, p.sides.selectedSide);
    }

    DiscReportValues report (int side = 0) { return p.buildSideReportValues (side); }

    VmrGravoraVeAudioProcessor p;
};
} // namespace

TEST (FormatShortTime, WritesTotalMinutesSecondsAndMilliseconds)
{
    struct Case
    {
        double seconds;
        const char* text;
    };
    // Minutes are not split into hours, so 4500 s gives 75 minutes. Rounding to milliseconds comes
    // before the split: 59.9996 s becomes 60.000 s and carries into the minutes. A value that is
    // not a number reads as zero.
    const Case cases[] { { 75.25, "01:15.250" },  { 4500.0, "75:00.000" }, { -1.5, "-00:01.500" },
                         { 59.9996, "01:00.000" }, { 0.0, "00:00.000" }, { 0.0004, "00:00.000" },
                         { std::numeric_limits<double>::quiet_NaN(), "00:00.000" } };
    for (const auto& c : cases)
        EXPECT_EQ (formatShortTime (c.seconds), c.text) << c.seconds;
}

TEST_F (DiscReportStatisticsTest, MarkersGiveTrackLengthsAndDiameters)
{
    // The markers lie at 10 s, 70 s and 400 s on a side of 300 s, so the third is past its end.
    setSide (300.0, "0:00:10.000 0:01:10.000 0:06:40.000");
    const auto values = report();

    EXPECT_EQ (values.at ("disc_side"), "A");
    EXPECT_EQ (values.at ("content_duration"), "05:00.000");
    EXPECT_EQ (values.at ("markers_count"), "3");
    EXPECT_EQ (values.at ("marker_1_time"), "00:10.000");
    EXPECT_EQ (values.at ("marker_1_length"), "00:10.000");
    // Two seconds come off the distance between neighbouring markers: 70 - 10 - 2 = 58. The first
    // track runs from the start of the side and loses nothing.
    EXPECT_EQ (values.at ("marker_2_length"), "00:58.000");
    EXPECT_TRUE (values.at ("marker_1").endsWith (" cm"));
    EXPECT_TRUE (values.at ("marker_1_imp").endsWith (" inch"));
    EXPECT_GT (values.at ("marker_1").getDoubleValue(), values.at ("marker_2").getDoubleValue())
        << "the groove moves inwards";
    EXPECT_EQ (values.at ("marker_3_time"), "06:40.000") << "a marker beyond the side keeps its time";
    EXPECT_EQ (values.at ("marker_3"), "");
    EXPECT_EQ (values.at ("marker_3_imp"), "");
    // The last track runs to the end of the side, 300 - 400 - 2 = -102 s, and the negative length
    // is reported as it is, not clamped.
    EXPECT_EQ (values.at ("marker_last_length"), formatShortTime (300.0 - 400.0 - 2.0));

    setSide (300.0, "0:00:10.000 0:01:10.000");
    // With the last marker at 70 s the length is 300 - 70 - 2 = 228 s, which is 3:48.
    EXPECT_EQ (report().at ("marker_last_length"), "03:48.000");
}

TEST_F (DiscReportStatisticsTest, ASideWithoutMarkersHasNoMarkerKeys)
{
    setSide (300.0, "");
    const auto values = report();
    EXPECT_EQ (values.at ("markers_count"), "0");
    // The underscore in the prefix keeps markers_count out of this check.
    for (const auto& [key, value] : values)
        EXPECT_FALSE (key.startsWith ("marker_")) << key;
    const auto& consumptionText = values.at ("estimated_consumption");
    const double consumption = consumptionText.upToFirstOccurrenceOf ("%", false, false).getDoubleValue();
    EXPECT_GT (consumption, 0.0);
    EXPECT_LT (consumption, 100.0);
}

TEST_F (DiscReportStatisticsTest, GrooveFiguresFollowPitchModeAndUnits)
{
    struct Case
    {
        float pitchMode, imperial;
        const char *basePitch, *land, *width;
    };
    // A null basePitch marks the fixed pitch row, where fixed_pitch takes the place of base_pitch
    // and land. Imperial mode changes the width from 65 to 51, yet groove_width keeps its
    // micrometre unit.
    const Case cases[] { { 0.0f, 0.0f, "12.9 R/mm", "13", "65" }, { 0.0f, 1.0f, "15.7 R/mm", "13", "51" },
                         { 1.0f, 0.0f, nullptr, nullptr, "65" } };
    for (const auto& c : cases)
    {
        // Both modes are set before setSide, because its store command copies live settings into
        // the side that is reported.
        setNormalised (p, ProductParameters::PitchModePreset, c.pitchMode);
        setNormalised (p, ProductParameters::ImperialDistances, c.imperial);
        setSide (60.0, "");
        const auto values = report();
        EXPECT_EQ (values.at ("groove_width"), c.width + micrometres);
        EXPECT_EQ (values.count ("groove_width_imp"), 1u);
        if (c.basePitch == nullptr)
        {
            EXPECT_EQ (values.at ("fixed_pitch"), "7.0 R/mm");
            EXPECT_EQ (values.count ("base_pitch") + values.count ("land"), 0u);
            continue;
        }
        EXPECT_EQ (values.at ("base_pitch"), c.basePitch);
        EXPECT_EQ (values.at ("land"), c.land + micrometres);
        EXPECT_EQ (values.count ("fixed_pitch"), 0u);
    }
}

TEST_F (DiscReportStatisticsTest, OneMapPerSideAndOneForTheImplicitSide)
{
    setSide (0.0, "");
    EXPECT_EQ (report().at ("estimated_consumption"), "0.0%") << "a side of zero length";
    command (p, ProcessorCommandId::AddSide, 100.0);
    const auto maps = p.getDiscReportValues();
    ASSERT_EQ (maps.size(), 2u);
    EXPECT_EQ (maps[1].at ("disc_side"), "B");
    EXPECT_EQ (maps[1].at ("content_duration"), "20:00.000");

    // Deleting from the back keeps index 0 valid for the second command. With both sides gone the
    // report still has one map, but without a side letter.
    command (p, ProcessorCommandId::DeleteSide, 1);
    command (p, ProcessorCommandId::DeleteSide, 0);
    const auto implicit = p.getDiscReportValues();
    ASSERT_EQ (implicit.size(), 1u);
    EXPECT_EQ (implicit[0].count ("disc_side"), 0u);
    EXPECT_EQ (implicit[0].at ("disc_speed"), "33 1/3");
    EXPECT_TRUE (p.buildSideReportValues (1).empty());
}
