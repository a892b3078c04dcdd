/*
 * Exercises the list of disc sides against a real parameter controller, in both directions:
 * storing copies live parameters and the begin, end and marker strings into the selected side, and
 * applying writes that side back. Sides hold normalised values, while the live strings hold times
 * as text. The tests also follow the change bits that tell the engine what to fetch, the undo
 * entries made by marker edits, and the implicit single side, which has no entry and reads the
 * live state instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "product/processor/DiscSideList.h"
#include "product/processor/SideStringStates.h"
#include "support/ManualClock.h"

namespace
{
using namespace ProductParameters;

class DiscSideListTest : public testing::Test
{
protected:
    // Members are constructed in this order and need it: the controller takes the clock and the
    // side list takes the controller.
    testsupport::ManualClock clock;
    ParamController controller { createParameters(), clock };
    DiscSideList sides { controller };

    DiscSideListTest() { sides.resetToOneSide(); }

    Parameter& parameter (int index) { return controller.getManager().getParameter (index); }

    // Clears the engine's pending marks, so that a later parametersWithDspBit shows only what the
    // step under test has marked.
    void consumeAllDspBits()
    {
        for (int i = 0; i < controller.getManager().size(); ++i)
            parameter (i).consumeChangeBits (Parameter::dspChange);
    }

    // Only tests the bits and leaves them set. The indices come out ascending, which is why the
    // expected list is sorted before the comparison.
    std::vector<int> parametersWithDspBit()
    {
        std::vector<int> indices;
        for (int i = 0; i < controller.getManager().size(); ++i)
            if (parameter (i).testChangeBits (Parameter::dspChange))
                indices.push_back (i);
        return indices;
    }

    void setPlain (int index, double value) { parameter (index).setValue (false, value); }
};

std::vector<int> sortedSideIndices()
{
    std::vector<int> indices (SideParameterIndices.begin(), SideParameterIndices.end());
    std::sort (indices.begin(), indices.end());
    return indices;
}
} // namespace

TEST_F (DiscSideListTest, NewListHasOneSideAtTheParameterDefaults)
{
    ASSERT_EQ (sides.discSides.size(), 1u);
    EXPECT_FALSE (sides.implicitSingleSide);
    EXPECT_EQ (sides.selectedSide.load(), 0);
    const auto& side = sides.discSides.front();
    EXPECT_EQ (side.begin, 0.0);
    EXPECT_EQ (side.end, 0.0);
    EXPECT_TRUE (side.markers.empty());
    // Side values are normalised, so the plain default has to pass through the parameter's own
    // mapping before it can be compared.
    for (const int k : SideParameterIndices)
        EXPECT_EQ (side.values[(std::size_t) k], parameter (k).valueToNormalised (parameter (k).getDefaultValue())) << k;
}

TEST_F (DiscSideListTest, SideIndicesOutsideTheListAreRefused)
{
    EXPECT_FALSE (sides.setSelectedSide (1));
    EXPECT_FALSE (sides.setSelectedSide (-1));
    EXPECT_EQ (sides.getSide (1), nullptr);
    EXPECT_TRUE (sides.setSelectedSide (0));

    // The flag alone makes getSide return null, even though discSides still has its entry. The
    // count stays at one, so callers have to expect a null side for index 0.
    sides.implicitSingleSide = true;
    EXPECT_EQ (sides.getSide (0), nullptr);
    EXPECT_EQ (sides.getSideCount(), 1);
}

TEST_F (DiscSideListTest, WritingMarkersRecordsOneUndoEntryPerChange)
{
    writeMarkersToState ({}, controller); // equal to the present empty text
    EXPECT_FALSE (controller.canUndo());

    writeMarkersToState ({ 10.0, 5.0 }, controller);
    clock.advanceMilliseconds (100); // beyond the merging window
    // A MarkerSet is ordered, so this is the same set as before and gives the same text. No entry
    // is recorded, which is why two undos below are enough to use up the history.
    writeMarkersToState ({ 5.0, 10.0 }, controller);
    clock.advanceMilliseconds (100);
    writeMarkersToState ({}, controller);
    EXPECT_EQ (controller.getStringState ("markers"), "");

    controller.undo();
    EXPECT_EQ (readMarkersFromState (controller), (MarkerSet { 5.0, 10.0 }));
    controller.undo();
    EXPECT_TRUE (readMarkersFromState (controller).empty());
    EXPECT_FALSE (controller.canUndo());
}

TEST_F (DiscSideListTest, StoreCopiesLiveValuesAndStringsIntoTheSelectedSide)
{
    setPlain (LatheGain, -6.0);
    setPlain (DiscSpeedRPM, 1.0);
    // The markers are given out of order on purpose: the set sorts them, and the text written from
    // the side has 5 s before 20 s.
    controller.setStringStates ({ { "project_begin_time_sec", "0:00:10.000" },
                                  { "project_end_time_sec", "0:01:10.500" },
                                  { "markers", "0:00:20.000 0:00:05.000" } },
                                false);
    sides.storeSideSettings();

    const auto& side = sides.discSides.front();
    EXPECT_EQ (side.values[LatheGain], parameter (LatheGain).getNormalisedValue());
    EXPECT_EQ (side.values[DiscSpeedRPM], parameter (DiscSpeedRPM).getNormalisedValue());
    EXPECT_EQ (side.begin, 10.0);
    // 0:01:10.500 is 60 + 10.5 = 70.5 s.
    EXPECT_EQ (side.end, 70.5);
    EXPECT_EQ (side.markers, (MarkerSet { 5.0, 20.0 }));
    EXPECT_EQ (sideToStringStates (side).at ("markers"), "0:00:05.000 0:00:20.000");
}

TEST_F (DiscSideListTest, ApplyOfEqualValuesSetsNothingButMarksAllSideParametersForTheEngine)
{
    sides.storeSideSettings();
    // The flags and bits are cleared after the store and before the apply, so whatever is found
    // below comes from the apply alone.
    controller.presetModified = false;
    controller.changeReasons = 0;
    consumeAllDspBits();

    sides.applySideSettings();

    EXPECT_FALSE (controller.presetModified.load());
    EXPECT_EQ (controller.changeReasons.load(), 0u);
    // The engine marks do not depend on a difference in value: each side parameter is marked even
    // though no live value changed.
    EXPECT_EQ (parametersWithDspBit(), sortedSideIndices());
}

TEST_F (DiscSideListTest, ApplyWritesTheSelectedSideIntoTheLiveState)
{
    sides.discSides.push_back (sides.discSides.front());
    // Taken after push_back, since growing the vector may move its entries and would leave an
    // earlier reference dangling.
    auto& second = sides.discSides.back();
    second.values[LatheWidth] = parameter (LatheWidth).valueToNormalised (40.0);
    // One bad value is planted among good ones to show that it is skipped by itself while the rest
    // of the side is still applied.
    second.values[HPFreq] = std::numeric_limits<float>::quiet_NaN();
    second.begin = 3.0;
    second.end = 63.25;
    second.markers = { 1.5 };
    const double hpBefore = parameter (HPFreq).getValue();
    controller.changeReasons = 0;
    consumeAllDspBits();

    // applySideSettings works on the selected side, so the selection has to come first.
    ASSERT_TRUE (sides.setSelectedSide (1));
    sides.applySideSettings();

    // The tolerance allows for the trip through the normalised value held in the side.
    EXPECT_NEAR (parameter (LatheWidth).getValue(), 40.0, 1.0e-3);
    EXPECT_EQ (parameter (HPFreq).getValue(), hpBefore); // not finite: never reaches the live state
    EXPECT_TRUE (controller.presetModified.load());
    EXPECT_NE (controller.changeReasons.load() & ParamController::sideSwitched, 0u);
    EXPECT_EQ (controller.getStringState ("project_begin_time_sec"), "0:00:03.000");
    // 63.25 s is written as one minute and 3.250 s.
    EXPECT_EQ (controller.getStringState ("project_end_time_sec"), "0:01:03.250");
    EXPECT_EQ (controller.getStringState ("markers"), "0:00:01.500");
    EXPECT_EQ (parametersWithDspBit(), sortedSideIndices());
}

TEST_F (DiscSideListTest, ImplicitSideReadsTheLiveState)
{
    // The flag is set and the list emptied, so nothing but the live state can supply the values
    // below. A null side pointer is how callers ask for it.
    sides.implicitSingleSide = true;
    sides.discSides.clear();
    controller.setStringStates ({ { "project_begin_time_sec", "0:00:02.000" },
                                  { "project_end_time_sec", "0:00:09.000" },
                                  { "markers", "0:00:04.000" } },
                                false);
    setPlain (LatheGain, -6.0);

    EXPECT_EQ (sides.getSideBeginTime (nullptr), 2.0);
    EXPECT_EQ (sides.getSideEndTime (nullptr), 9.0);
    EXPECT_EQ (sides.getSideMarkers (nullptr), (MarkerSet { 4.0 }));
    // The processing value of a gain is linear: -6 dB gives 10^(-6/20) = 0.501187.
    EXPECT_NEAR (sides.getSideProcessingValue (nullptr, LatheGain), 0.501187, 1.0e-6);

    // Store and apply leave an implicit project alone.
    sides.storeSideSettings();
    sides.applySideSettings();
    EXPECT_TRUE (sides.discSides.empty());
}

TEST_F (DiscSideListTest, SideValuesReadThroughTheParameterMappings)
{
    auto& side = sides.discSides.front();
    side.values[LatheGain] = parameter (LatheGain).valueToNormalised (-6.0);
    side.values[LatheWidth] = parameter (LatheWidth).valueToNormalised (100.0);
    side.values[GrooveWidthPreset] = parameter (GrooveWidthPreset).valueToNormalised (1.0);
    side.values[PitchModePreset] = parameter (PitchModePreset).valueToNormalised (1.0);
    setPlain (ImperialDistances, 1.0);

    // The same normalised storage gives different results by parameter: the gain is converted from
    // decibels to a linear factor, while the width comes back as the plain 100.
    EXPECT_NEAR (sides.getSideProcessingValue (&side, LatheGain), 0.501187, 1.0e-6);
    EXPECT_NEAR (sides.getSideProcessingValue (&side, LatheWidth), 100.0, 1.0e-9);
    const auto disc = sides.getSideDiscSettings (&side);
    EXPECT_EQ (disc.grooveWidthPreset, 1);
    EXPECT_EQ (disc.pitchMode, 1);
    EXPECT_TRUE (disc.imperial); // from the live parameter, whatever the side holds
}
