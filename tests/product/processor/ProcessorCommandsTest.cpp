/*
 * Drives the processor through its editor commands and checks that the live states, the stored
 * sides, the engine and the host agree afterwards. The selected side lives in the parameters and
 * string states, and its entry in sides.discSides catches up when a command such as SelectSide or
 * AddSide stores it; several tests therefore select another side before they read an entry. The
 * engine holds sets and level histories matched to the entries by index. Tests that use the
 * fixture start from a new processor prepared at 48 kHz; some table-driven ones build a processor
 * per case.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "framework/editor/ToolbarCommands.h"
#include "product/processor/MarkerTime.h"
#include "support/StateChangeCounter.h"
#include "tests/product/processor/ProcessorTestSupport.h"

using namespace processortest;

namespace
{
constexpr double fs = 48000.0;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Sides [0, 1200], [1300, 2500], [2600, 3800], each with one marker.
void makeThreeSides (VmrGravoraVeAudioProcessor& p)
{
    // Side 0 gets its span and marker through the live states, and AddSide stores them into its
    // entry. The two added sides come out 1200 s long, so starts of 1300 and 2600 leave gaps of
    // 100 s between the sides.
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 1200.0));
    p.controller.setStringStates ({ { "markers", "0:00:10.000" } }, false);
    command (p, ProcessorCommandId::AddSide, 1300.0);
    command (p, ProcessorCommandId::AddSide, 2600.0);
    // Side 0 is still selected, so these markers go straight into the entries. They reach the live
    // markers string when SelectSide applies the side: 11.0 then reads 0:00:11.000.
    p.sides.discSides[1].markers = { 11.0 };
    p.sides.discSides[2].markers = { 12.0 };
}

class ProcessorCommandsTest : public testing::Test
{
protected:
    // The processor is a member, so it is already constructed when this body prepares it.
    ProcessorCommandsTest() { prepareAt (p, fs); }

    juce::String stringState (const juce::String& key) { return p.controller.getStringState (key); }
    // The default of -99 marks a missing attribute, so a test that expects 0 fails if nothing was
    // written.
    int attribute (const char* name) { return p.stateProperties.getIntAttribute (name, -99); }
    // The index is not checked: it must be below the number of sections the engine reports.
    std::pair<double, double> section (int i) { return p.engine.getSectionTimes()[(std::size_t) i]; }

    // Gives the first side a minute and plays audio onto it.
    void recordFirstSide()
    {
        // The end is written into the entry without a command, so restoreSide has to carry it to
        // the engine before audio is recorded.
        p.sides.discSides[0].end = 60.0;
        p.restoreSide ({}, 0);
        recordSide (p, 0);
    }

    // Returns a copy of the slots as they are now. To see what a command changed, call it again
    // after the command; the settings copied along are dropped.
    AudioSlots firstSideInput()
    {
        AudioSlots slots;
        CoarsePlacementSettings settings;
        p.getCoarseSet (0).copyInputTo (slots, settings);
        return slots;
    }

    VmrGravoraVeAudioProcessor p;
};
} // namespace

TEST_F (ProcessorCommandsTest, SetProjectRangeMovesTheSelectedSideWithOneUndoEntry)
{
    // Taken before the command, so the check below counts what the command adds, whatever the
    // setup left in the history.
    const int historyTop = p.controller.getHistory().getTop();
    command (p, ProcessorCommandId::SetProjectRange, range (75.25, 200.0));

    // A position is seconds times 48000 times the oversampling factor: 75.25 s gives 3612000 and
    // 200 s gives 9600000 before the factor.
    EXPECT_EQ (p.getCoarseSet (0).getBeginSample(), 3612000 * p.engine.oversamplingFactor);
    EXPECT_EQ (p.getCoarseSet (0).getEndSample(), 9600000 * p.engine.oversamplingFactor);
    EXPECT_EQ (p.engine.model->rpm, 100.0 / 3.0);
    EXPECT_EQ (stringState ("project_begin_time_sec"), "0:01:15.250");
    EXPECT_EQ (stringState ("project_end_time_sec"), "0:03:20.000");
    EXPECT_EQ (p.controller.getHistory().getTop(), historyTop + 1);
    // Begin and end travel in the same entry, so a single undo takes back both; two entries would
    // let an undo stop halfway with a mixed span.
    EXPECT_EQ (p.controller.getHistory().undoEntry().stringStates.size(), 2u);

    // Equal ends are the limit of a valid range. One step further, an end before the begin, is
    // refused, as the next test shows.
    command (p, ProcessorCommandId::SetProjectRange, range (10.0, 10.0));
    EXPECT_EQ (section (0), std::make_pair (10.0, 10.0)) << "an empty span is accepted";
}

TEST_F (ProcessorCommandsTest, SetProjectRangeIgnoresBadRanges)
{
    // A valid span goes in first, so a refused command that still wrote one of the two ends would
    // show against 75.25 or 200.
    command (p, ProcessorCommandId::SetProjectRange, range (75.25, 200.0));
    const int historyTop = p.controller.getHistory().getTop();

    // The value 1.0e300 is finite and in order, so a check for NaN and infinity alone would let it
    // pass, yet no 64-bit sample position can hold it. The last three are not ranges: a plain
    // number, a time string and an empty value.
    const juce::var bad[] { range (30.0, 10.0), range (notANumber, 10.0), range (0.0, inf), range (-inf, 10.0),
                            range (0.0, 1.0e300), juce::var (12.0), juce::var ("0:00:10.000"), juce::var() };
    for (const auto& value : bad)
    {
        command (p, ProcessorCommandId::SetProjectRange, value);
        EXPECT_EQ (section (0), std::make_pair (75.25, 200.0)) << juce::JSON::toString (value);
        EXPECT_EQ (stringState ("project_begin_time_sec"), "0:01:15.250");
        EXPECT_EQ (p.controller.getHistory().getTop(), historyTop);
    }
}

TEST_F (ProcessorCommandsTest, AddSideTakesTheRequestedStartOrGoesAfterTheLastSide)
{
    struct Case
    {
        double requested, begin;
    };
    // The existing side covers 0 to 1200. A start of 1300 is free and is kept; 600 lies inside
    // that side, so the new one moves to its end at 1200; 1200 only touches it and is kept. With
    // -1300 the new side ends at -100, before the first begins, so a negative start stands too.
    const Case cases[] { { 1300.0, 1300.0 }, { 600.0, 1200.0 }, { 1200.0, 1200.0 }, { -1300.0, -1300.0 } };
    for (const auto& c : cases)
    {
        VmrGravoraVeAudioProcessor q;
        prepareAt (q, fs);
        command (q, ProcessorCommandId::SetProjectRange, range (0.0, 1200.0));
        // The selected side has a marker here, so the empty list expected below shows that markers
        // are not copied to the new side.
        q.controller.setStringStates ({ { "markers", "0:00:30.000" } }, false);

        command (q, ProcessorCommandId::AddSide, c.requested);

        ASSERT_EQ (q.sides.discSides.size(), 2u);
        EXPECT_EQ (q.sides.discSides[1].begin, c.begin) << c.requested;
        EXPECT_EQ (q.sides.discSides[1].end, c.begin + 1200.0);
        EXPECT_TRUE (q.sides.discSides[1].markers.empty());
        // Adding a side leaves the selection where it was; the new side takes effect in the live
        // states only when it is selected.
        EXPECT_EQ (q.sides.selectedSide.load(), 0);
        EXPECT_EQ (q.stateProperties.getIntAttribute ("side_count"), 2);
        EXPECT_EQ (q.engine.disc.sides.size(), 2u);
        EXPECT_EQ (q.engine.levelHistories.size(), 2u);
        EXPECT_EQ (q.engine.getSectionTimes()[1], std::make_pair (c.begin, c.begin + 1200.0));
    }
}

TEST_F (ProcessorCommandsTest, AddSideCopiesTheSelectedSideSettings)
{
    // The speed is changed in the live parameter, not in entry 0. A copy made from the entry
    // without storing first would hand the new side the old speed.
    setNormalised (p, ProductParameters::DiscSpeedRPM, 0.25f);
    command (p, ProcessorCommandId::AddSide, 5000.0);
    EXPECT_EQ (p.sides.discSides[1].values[ProductParameters::DiscSpeedRPM], 0.25f)
        << "the live settings were stored before the copy";
}

TEST_F (ProcessorCommandsTest, AddSideIgnoresBadStartsAndStopsAtTheLastLetter)
{
    // The text "1300" is refused although a juce::var would convert it to a number, so the command
    // has to look at the type and not just at the converted value.
    for (const juce::var& bad : { juce::var (notANumber), juce::var (inf), juce::var ("1300"), juce::var() })
        command (p, ProcessorCommandId::AddSide, bad);
    EXPECT_EQ (p.sides.discSides.size(), 1u);

    // The first side already starts at 0, so the requested start is taken and the new sides line
    // up behind one another. With the existing side, 39 requests would make 40; the limit refuses
    // the surplus without an error, and the engine has to stop at the same count.
    for (int i = 1; i < 40; ++i)
        command (p, ProcessorCommandId::AddSide, 0.0);
    EXPECT_EQ ((int) p.sides.discSides.size(), VmrGravoraVeAudioProcessor::maximumSideCount);
    EXPECT_EQ ((int) p.engine.disc.sides.size(), VmrGravoraVeAudioProcessor::maximumSideCount);
}

TEST (ProcessorCommands, DeleteSideSelectsTheSideThatTookItsPlace)
{
    struct Case
    {
        int selectedBefore, deleted, selectedAfter;
        std::pair<double, double> selectedSpan;
    };
    // The selection goes to the deleted index, or to the last side if that index is gone, whatever
    // was selected before. Deleting 2 of three sides leaves 0 and 1, so 1 is selected; deleting 0
    // selects the side that moved down from index 1; deleting 1 selects the former side 2, with
    // its span of 2600 to 3800.
    const Case cases[] { { 0, 2, 1, { 1300.0, 2500.0 } }, { 2, 0, 0, { 1300.0, 2500.0 } },
                         { 1, 1, 1, { 2600.0, 3800.0 } } };
    for (const auto& c : cases)
    {
        VmrGravoraVeAudioProcessor p;
        prepareAt (p, fs);
        makeThreeSides (p);
        command (p, ProcessorCommandId::SelectSide, c.selectedBefore);

        command (p, ProcessorCommandId::DeleteSide, c.deleted);

        EXPECT_EQ (p.sides.discSides.size(), 2u);
        EXPECT_EQ (p.engine.disc.sides.size(), 2u);
        EXPECT_EQ (p.engine.levelHistories.size(), 2u);
        EXPECT_EQ (p.sides.selectedSide.load(), c.selectedAfter) << c.deleted;
        EXPECT_EQ (p.engine.model->selectedSide, c.selectedAfter);
        EXPECT_EQ (p.stateProperties.getIntAttribute ("side_count"), 2);
        EXPECT_EQ (p.stateProperties.getIntAttribute ("side_selected"), c.selectedAfter);
        // The begin is read back from the live string, which shows that the side was applied to
        // the states and not merely numbered as selected.
        EXPECT_EQ (parseMarkerTime (p.controller.getStringState ("project_begin_time_sec")), c.selectedSpan.first);
        EXPECT_EQ (p.engine.getSectionTimes()[(std::size_t) c.selectedAfter], c.selectedSpan)
            << "sets and entries stay parallel";
    }
}

// The model thread watches for switches every few milliseconds only while the play head
// can enter another side; with one side (the default) it sleeps its 200 ms.
TEST_F (ProcessorCommandsTest, SideSwitchesAreWatchedForOnlyWithTwoSidesOrMore)
{
    constexpr int watching = 10, resting = 200;
    EXPECT_EQ (p.refreshThread.waitMs(), resting) << "a new processor has one side";
    struct Step
    {
        int command;
        double value;
        int waitMs;
    };
    // The steps build on one another, and the entry count runs 2, 1, 0, 1, 2. With no entries the
    // implicit side remains, and the next AddSide turns it into an entry instead of adding a
    // second side, so the thread keeps resting until the step after that.
    const Step steps[] { { ProcessorCommandId::AddSide, 1300.0, watching },
                         { ProcessorCommandId::DeleteSide, 0.0, resting },
                         { ProcessorCommandId::DeleteSide, 0.0, resting },
                         { ProcessorCommandId::AddSide, 1300.0, resting },
                         { ProcessorCommandId::AddSide, 2600.0, watching } };
    for (const auto& step : steps)
    {
        command (p, step.command, step.value);
        EXPECT_EQ (p.refreshThread.waitMs(), step.waitMs) << p.sides.discSides.size() << " sides";
    }
}

// A/B states hold no span or markers: a switch with another side selected leaves that side
// its own, selecting back stores no other side's span into it, and a span set in one state
// stays in the other.
TEST_F (ProcessorCommandsTest, AnAbSwitchKeepsEverySideItsOwnSpanAndMarkers)
{
    ToolbarCommands toolbar (p);
    makeThreeSides (p);
    toolbar.copyAb (true); // unlinks: A and B hold side A's strings
    toolbar.switchAb();    // to B
    command (p, ProcessorCommandId::SelectSide, 1);
    toolbar.switchAb(); // to A
    // Side 1 covers 1300 to 2500 s, which reads 0:21:40 to 0:41:40. State A was captured with side
    // 0 selected, so a span held in the state would show 0:00:00 to 0:20:00 here.
    EXPECT_EQ (stringState ("project_begin_time_sec"), "0:21:40.000");
    EXPECT_EQ (stringState ("project_end_time_sec"), "0:41:40.000");
    EXPECT_EQ (stringState ("markers"), "0:00:11.000");

    // Selecting side 0 stores the live strings into entry 1, which is where a foreign span brought
    // in by the switch would end up for good.
    command (p, ProcessorCommandId::SelectSide, 0);
    EXPECT_EQ (p.sides.discSides[1].begin, 1300.0);
    EXPECT_EQ (p.sides.discSides[1].end, 2500.0);
    EXPECT_EQ (p.sides.discSides[1].markers, (MarkerSet { 11.0 }));
    EXPECT_EQ (stringState ("project_end_time_sec"), "0:20:00.000");

    toolbar.switchAb(); // to B, side A still selected
    // The new end of 1000 s reads 0:16:40. It is set while B is active and has to survive the
    // switch to A and back.
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 1000.0));
    toolbar.switchAb(); // to A
    EXPECT_EQ (stringState ("project_end_time_sec"), "0:16:40.000");
    toolbar.switchAb();
    EXPECT_EQ (stringState ("project_end_time_sec"), "0:16:40.000");
}

// Likewise the side parameters: a state captured on one side hands no other side its
// disc size or speed, and on one side A and B keep their own.
TEST_F (ProcessorCommandsTest, AnAbSwitchKeepsEverySideItsOwnSettings)
{
    using namespace ProductParameters;
    ToolbarCommands toolbar (p);
    makeThreeSides (p);
    command (p, ProcessorCommandId::SelectSide, 1);
    // Side 1 gets values that differ from those given to side 0 below, so a setting that crosses
    // over can be told apart. Selecting side 0 then stores them into entry 1.
    setNormalised (p, DiscDiameterType, 0.0f); // 7"
    setNormalised (p, DiscSpeedRPM, 0.25f);    // 45
    command (p, ProcessorCommandId::SelectSide, 0);
    setNormalised (p, DiscDiameterType, 0.5f); // 10"
    setNormalised (p, DiscSpeedRPM, 1.0f);     // 78
    toolbar.copyAb (true); // unlinks: A and B hold side A's settings
    toolbar.switchAb();    // to B
    command (p, ProcessorCommandId::SelectSide, 1);
    toolbar.switchAb(); // to A
    EXPECT_EQ (normalised (p, DiscDiameterType), 0.0f);
    EXPECT_EQ (normalised (p, DiscSpeedRPM), 0.25f);

    command (p, ProcessorCommandId::SelectSide, 0);
    // The SelectSide above has just stored the live parameters into entry 1, so these checks would
    // catch values of side 0 that the A/B switch had left in them.
    EXPECT_EQ (p.sides.discSides[1].values[DiscDiameterType], 0.0f);
    EXPECT_EQ (p.sides.discSides[1].values[DiscSpeedRPM], 0.25f);
    EXPECT_EQ (normalised (p, DiscSpeedRPM), 1.0f);

    toolbar.switchAb(); // to B, side A still selected
    // On the side the states were captured on, A and B do differ: from here 0.5 belongs to B while
    // A keeps 1.0.
    setNormalised (p, DiscSpeedRPM, 0.5f);
    toolbar.switchAb(); // to A: its own speed of side A
    EXPECT_EQ (normalised (p, DiscSpeedRPM), 1.0f);
    toolbar.switchAb();
    EXPECT_EQ (normalised (p, DiscSpeedRPM), 0.5f);
    // The last switch went from A to B and is a history step of its own. Undo therefore returns to
    // the 1.0 of A and redo to the 0.5 of B; the diameter is 0.5 in both, since copyAb made them
    // equal.
    toolbar.undo();
    EXPECT_EQ (normalised (p, DiscSpeedRPM), 1.0f) << "undoing the switch goes back to A";
    toolbar.redo();
    EXPECT_EQ (normalised (p, DiscSpeedRPM), 0.5f);
    EXPECT_EQ (normalised (p, DiscDiameterType), 0.5f);
}

TEST_F (ProcessorCommandsTest, SelectAndDeleteIgnoreIndicesWithoutASide)
{
    makeThreeSides (p);
    command (p, ProcessorCommandId::SelectSide, 1);
    // With three sides, 3 is the first index past the end. NaN and 1.0e12 fit no int, so they must
    // be refused before the conversion, and "x" would convert to 0 and hit the first side.
    const juce::var bad[] { 3, -1, notANumber, 1.0e12, "x" };
    for (const auto& index : bad)
    {
        command (p, ProcessorCommandId::SelectSide, index);
        command (p, ProcessorCommandId::DeleteSide, index);
    }
    EXPECT_EQ (p.sides.discSides.size(), 3u);
    EXPECT_EQ (p.sides.selectedSide.load(), 1);
}

TEST_F (ProcessorCommandsTest, SelectSideStoresTheOldSideAndAppliesTheNewOne)
{
    makeThreeSides (p);
    // The other entries were made before this change, so side 1 holds a different width. That
    // makes it visible both that the old side is stored and that the new one is applied.
    setNormalised (p, ProductParameters::LatheWidth, 0.75f);
    command (p, ProcessorCommandId::SelectSide, 1);
    EXPECT_NE (normalised (p, ProductParameters::LatheWidth), 0.75f);
    EXPECT_EQ (p.controller.getStringState ("markers"), "0:00:11.000");
    EXPECT_EQ (attribute ("side_selected"), 1);

    // Coming back reads entry 0, which holds 0.75 only if the first SelectSide stored the live
    // value before it overwrote it.
    command (p, ProcessorCommandId::SelectSide, 0);
    EXPECT_EQ (normalised (p, ProductParameters::LatheWidth), 0.75f);
    EXPECT_EQ (p.engine.model->selectedSide, 0);
}

TEST_F (ProcessorCommandsTest, DeletingTheOnlySideReturnsToTheImplicitSideAndAddSideLeavesIt)
{
    command (p, ProcessorCommandId::SetProjectRange, range (5.0, 65.0));
    p.controller.setStringStates ({ { "markers", "0:00:20.000" } }, false);

    // Index 0 is the sole side. Its entry goes, but the engine keeps a set, so there is still a
    // side to work on; the side count of 0 is what tells the two situations apart.
    command (p, ProcessorCommandId::DeleteSide, 0);
    EXPECT_TRUE (p.sides.implicitSingleSide);
    EXPECT_TRUE (p.sides.discSides.empty());
    EXPECT_EQ (attribute ("side_count"), 0);
    EXPECT_EQ (attribute ("side_selected"), 0);
    EXPECT_EQ (p.engine.disc.sides.size(), 1u) << "the set serves the implicit side";

    // The requested 5000 is not used: the command makes an entry of the implicit side from the
    // live states, so its span of 5 to 65 s and its marker at 20 s come back.
    command (p, ProcessorCommandId::AddSide, 5000.0);
    EXPECT_FALSE (p.sides.implicitSingleSide);
    ASSERT_EQ (p.sides.discSides.size(), 1u);
    EXPECT_EQ (p.sides.discSides[0].begin, 5.0);
    EXPECT_EQ (p.sides.discSides[0].end, 65.0);
    EXPECT_EQ (p.sides.discSides[0].markers, MarkerSet { 20.0 });
    EXPECT_EQ (attribute ("side_count"), 1);
    EXPECT_EQ (p.engine.disc.sides.size(), 1u);
}

TEST_F (ProcessorCommandsTest, NewSeedDrawsASeedAndRedesignsThePickup)
{
    auto& pickup = p.controller.getManager().getParameter (ProductParameters::PickupType);
    // A draw may repeat the current seed, so the test tries up to 20 times and returns at the
    // first change. The range and the change bit are checked on each try, repeated seed or not.
    for (int i = 0; i < 20; ++i)
    {
        const int before = p.seed;
        // Clears the bit first; otherwise one left from setup or from the previous try would
        // satisfy the check below.
        pickup.consumeChangeBits (Parameter::dspChange);
        command (p, ProcessorCommandId::NewSeed);
        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (p.seed, 9999998));
        EXPECT_EQ (p.engine.model->seed, p.seed);
        EXPECT_TRUE (pickup.testChangeBits (Parameter::dspChange));
        if (p.seed != before)
            return;
    }
    FAIL() << "the seed never changed";
}

TEST_F (ProcessorCommandsTest, ClearSideModelForgetsTheRecordedAudioAndOverflowTheTouchedMarks)
{
    recordFirstSide();
    auto& set = p.getCoarseSet (0);
    // Takes a new copy on every call, so each check sees the state after the latest command.
    const auto input = [this] { return firstSideInput(); };
    const int filled = input().filledCount();
    // Without recorded audio the later checks for an unchanged count and for zero would prove
    // nothing.
    ASSERT_GT (filled, 0);
    ASSERT_TRUE (input().touchedChanged.load());

    {
        // The refresh thread takes the changed flag when it recomputes the model: held
        // out (in the processor's lock order) until the flag has been read.
        const juce::ScopedLock audio (p.getCallbackLock());
        const juce::ScopedLock refresh (p.refreshThread.refreshMutex);
        command (p, ProcessorCommandId::ClearModelOverflow);
        EXPECT_FALSE (input().touchedChanged.load());
        EXPECT_FALSE (input().isTouched (0));
        EXPECT_EQ (input().filledCount(), filled) << "overflow keeps the audio";
        EXPECT_TRUE (set.hasChanged());
    }

    // Unlike the overflow command, this one also drops the audio and returns the level history to
    // its empty state, with an index of -1 and a count of 0.
    command (p, ProcessorCommandId::ClearSideModel);
    EXPECT_EQ (input().filledCount(), 0);
    EXPECT_FALSE (input().isFilled (0));
    const auto& history = p.engine.levelHistories[0];
    ASSERT_EQ (history.slots.size(), 20u);
    // The slots stay in place, and their four readings add up to -4.0, as when each of them is -1.
    for (const auto& slot : history.slots)
        EXPECT_EQ (slot.peakLeft + slot.peakRight + slot.meanSquareLeft + slot.meanSquareRight, -4.0);
    EXPECT_EQ (history.lastIndex, -1);
    EXPECT_EQ (history.count, 0);
}

TEST_F (ProcessorCommandsTest, ResetCircuitBreakerRearmsATrippedBreaker)
{
    auto& head = p.engine.model->cutterHead;
    head.setBreakerMode (CutterHead::BreakerMode::action);
    StereoFrame drive[32];
    // Declared outside the loop so that the ramp runs on from block to block. It grows by 20 /
    // sampleRate per frame, a steady velocity of 20 per second; starting again at 0 would put a
    // jump into the drive. The loop gives up after 100 blocks of 32, or 3200 frames, and the
    // assertion then reports it.
    double excursion = 0.0;
    for (int block = 0; block < 100 && ! head.isTripped(); ++block)
    {
        for (auto& frame : drive)
        {
            excursion += 20.0 / p.engine.model->sampleRate;
            frame = { excursion, excursion };
        }
        head.process (drive, 32);
    }
    ASSERT_TRUE ((bool) p.getDataValue (ProcessorDataId::BreakerTripped));

    command (p, ProcessorCommandId::ResetCircuitBreaker);
    EXPECT_FALSE ((bool) p.getDataValue (ProcessorDataId::BreakerTripped));
    // The reset does more than release the breaker: the head's temperature is back at ambient as
    // well.
    EXPECT_EQ ((double) p.getDataValue (ProcessorDataId::HeadTemperatureValue), CutterHead::ambientTemperature);
}

TEST_F (ProcessorCommandsTest, ResetGrooveBufferEmptiesTheNextSnapshot)
{
    auto& grooves = p.engine.disc.grooveBuffer;
    GrooveBuffer::Sample sample;
    sample.point = { 0.1, 0.11, 0.5, 0.105 };
    for (int i = 0; i < 10; ++i)
        grooves.record (i, false, sample);
    command (p, ProcessorCommandId::SetMicroscopeActive, true);
    EXPECT_TRUE (grooves.microscopeActive.load());

    command (p, ProcessorCommandId::ResetGrooveBuffer);
    const auto value = p.getDataValue (ProcessorDataId::GrooveBufferData);
    // The var owns a reference to the snapshot, so this plain pointer is valid only as long as
    // value is in scope.
    auto* snapshot = dynamic_cast<GrooveBuffer::Buffer*> (value.getObject());
    ASSERT_NE (snapshot, nullptr);
    EXPECT_EQ (snapshot->count, 0);
    EXPECT_EQ (snapshot->lastPosition, -1);
}

// The snapshot's ring is as large as the recording's and lives only while the editor holds it.
TEST_F (ProcessorCommandsTest, TheSnapshotRingLivesOnlyWithItsHolder)
{
    auto& grooves = p.engine.disc.grooveBuffer;
    command (p, ProcessorCommandId::SetMicroscopeActive, true);
    const auto value = p.getDataValue (ProcessorDataId::GrooveBufferData);
    auto* shot = dynamic_cast<GrooveBuffer::Buffer*> (value.getObject());
    ASSERT_NE (shot, nullptr);
    EXPECT_EQ (shot->size(), grooves.recording->size());
    // A count of 1 means that value is the sole owner: once it goes out of scope the snapshot and
    // its ring are freed.
    EXPECT_EQ (shot->getReferenceCount(), 1);
}

// The recording ring is built by the first opening, on the editor's thread, and then
// follows every prepare; an instance whose microscope never opened holds none.
TEST_F (ProcessorCommandsTest, TheGrooveRecordingExistsFromTheMicroscopesFirstOpening)
{
    auto& grooves = p.engine.disc.grooveBuffer;
    // The ring holds 18 seconds at the model's rate, rounded to the nearest sample: a model rate
    // of 96000 gives 1728000. The rate is read at each call, so the same lambda gives the new size
    // after another prepare.
    const auto ringAtModelRate = [&] { return (std::size_t) std::floor (p.engine.model->sampleRate * 18.0 + 0.5); };
    // A prepare before the first opening must not build the ring, so the size is still 0 after it.
    prepareAt (p, 96000.0);
    EXPECT_EQ (grooves.recording->size(), 0u);

    p.postDataValue (ProcessorCommandId::SetMicroscopeActive, true);
    EXPECT_TRUE (grooves.microscopeActive.load());
    EXPECT_EQ (grooves.recording->size(), ringAtModelRate());

    // Closing the microscope keeps the ring, and the prepare below resizes it although the
    // microscope is closed.
    p.postDataValue (ProcessorCommandId::SetMicroscopeActive, false);
    EXPECT_EQ (grooves.recording->size(), ringAtModelRate());
    prepareAt (p, fs);
    EXPECT_EQ (grooves.recording->size(), ringAtModelRate());
}

// A render call holds the callback lock: the ring is built while it runs, so that the
// render calls after it never wait for the allocation.
TEST_F (ProcessorCommandsTest, TheGrooveRecordingIsBuiltOutsideTheCallbackLock)
{
    auto& grooves = p.engine.disc.grooveBuffer;
    // Another thread may be putting the ring in place, so its size is read under the groove
    // buffer's own lock.
    const auto ringSize = [&] {
        const GrooveBuffer::ScopedLock hold (grooves);
        return grooves.recording->size();
    };
    std::thread editor;
    {
        const juce::ScopedLock rendering (p.getCallbackLock());
        editor = std::thread ([this] { p.postDataValue (ProcessorCommandId::SetMicroscopeActive, true); });
        // Waits up to about five seconds for the ring to appear while this thread keeps the
        // callback lock. If building it needed that lock, the wait would run out and the size
        // would still be 0.
        for (int wait = 0; wait < 5000 && ringSize() == 0; ++wait)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        EXPECT_GT (ringSize(), 0u);
        // Switching the microscope on does need the callback lock, so the flag stays off until
        // this scope ends, even with the ring already built.
        EXPECT_FALSE (grooves.microscopeActive.load());
    }
    // Joined after the lock is released: joining inside the scope would deadlock, as the editor
    // thread is waiting for that lock.
    editor.join();
    EXPECT_TRUE (grooves.microscopeActive.load());
}

TEST_F (ProcessorCommandsTest, UnknownIdsChangeNothing)
{
    juce::MemoryBlock before, after;
    p.getStateInformation (before);
    // The payload is a valid range, so an id that was wrongly routed to a range command would show
    // up in the saved state. The ids lie on both sides of the valid ones, with count as the first
    // one past them.
    for (const int id : { -1, (int) ProcessorCommandId::count, 1000, std::numeric_limits<int>::min() })
        command (p, id, range (1.0, 2.0));
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
}

TEST_F (ProcessorCommandsTest, AnEditorEditOfThePreprocessingClearsOnlyTheTouchedMarks)
{
    recordFirstSide();
    const auto touched = [this] { return firstSideInput().touchedChanged.load(); };
    auto& trim = p.controller.getManager().getParameter (ProductParameters::InputTrim);

    // Host automation is not an edit from the editor: the marks stay.
    p.controller.changeReasons = 0;
    trim.setValue (false, -3.0);
    p.updateAllDspParameters();
    EXPECT_TRUE (touched());

    // The same parameter changes again, and to a new value so that there is something to apply;
    // only the reason differs from the first half.
    p.controller.changeReasons = ParamController::parameterEdited;
    trim.setValue (false, -6.0);
    p.updateAllDspParameters();
    EXPECT_FALSE (touched());
}

// Every edit of the disc project outside the parameters tells the host once, on the
// message thread; a command that changes nothing of it, and what an editor that opens
// posts (the range and markers it finds), tell nothing.
TEST_F (ProcessorCommandsTest, EditsOfTheProjectTellTheHostTheSessionChanged)
{
    testsupport::StateChangeCounter host (p);
    // The cases run in order on one processor and build on one another: "the same side times"
    // changes nothing because the case before it set them.
    const struct
    {
        const char* edit;
        std::function<void()> make;
        int told;
    } cases[] = {
        { "side times", [&] { command (p, ProcessorCommandId::SetProjectRange, range (5.0, 65.0)); }, 1 },
        { "the same side times", [&] { command (p, ProcessorCommandId::SetProjectRange, range (5.0, 65.0)); }, 0 },
        { "the range a preset brought", [&] { command (p, ProcessorCommandId::ProjectRangeChanged); }, 0 },
        { "project name", [&] { command (p, ProcessorCommandId::SetProjectName, "Master A"); }, 1 },
        { "the same project name", [&] { command (p, ProcessorCommandId::SetProjectName, "Master A"); }, 0 },
        { "markers",
          [&] {
              // This alone changes just the live text. MarkersChanged is what takes it over into
              // the side, and repeating that command further down finds nothing new.
              p.controller.setStringStates ({ { "markers", "0:00:10.000" } }, true);
              command (p, ProcessorCommandId::MarkersChanged);
          },
          1 },
        { "the markers the side holds", [&] { command (p, ProcessorCommandId::MarkersChanged); }, 0 },
        { "the first side", [&] { command (p, ProcessorCommandId::AddSide, 1300.0); }, 1 },
        { "a second side", [&] { command (p, ProcessorCommandId::AddSide, 1300.0); }, 1 },
        { "another side selected", [&] { command (p, ProcessorCommandId::SelectSide, 1); }, 1 },
        { "the selected side selected", [&] { command (p, ProcessorCommandId::SelectSide, 1); }, 0 },
        { "a side that is not there deleted", [&] { command (p, ProcessorCommandId::DeleteSide, 7); }, 0 },
        { "a side deleted", [&] { command (p, ProcessorCommandId::DeleteSide, 1); }, 1 },
        { "the last side deleted", [&] { command (p, ProcessorCommandId::DeleteSide, 0); }, 1 },
        { "side settings stored for a report", [&] { command (p, ProcessorCommandId::StoreSideSettings); }, 0 },
    };
    for (const auto& c : cases)
    {
        c.make();
        // The count has to start again after each take, or the cases that expect 0 would still see
        // the notice of the one before.
        EXPECT_EQ (host.take(), c.told) << c.edit;
    }
    EXPECT_EQ (host.toldOffMessageThread, 0);
}
