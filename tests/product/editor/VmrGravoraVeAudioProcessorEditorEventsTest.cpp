/*
 * Drives the product editor's handlers directly, such as buttonClicked, comboBoxChanged and
 * qualityMenuCallback, and checks what reaches the processor along two paths: parameter values
 * read back from the controller, and the commands that the test processor records in order.
 * Control states are put in place silently and the handler is then called by hand, so an event is
 * handled at a known moment without a message loop. The fixture starts a test with a new editor
 * and an empty command list; tests that act several times clear the list between steps. The later
 * tests turn to the rules behind the events: project range, marker placement, dimming,
 * double-click areas and menu contents.
 */
#include "ProductEditorFixture.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/SideStringStates.h"
#include "support/ComponentPainter.h"

namespace
{
using P = ProductParameters::Index;
namespace Cmd = ProcessorCommandId;

// The product editor with the confirmation dialog answered by the test.
class ConfirmingEditor : public CountingEditor
{
public:
    using CountingEditor::CountingEditor;

    // Keeps the question and its callback instead of opening a dialog. The callback does not run
    // here, so an action that waits for a yes stays undone until the test calls pending(). A
    // non-empty pending therefore also tells that a question came up; a second question replaces
    // the first.
    void askToConfirm (const juce::String&, const juce::String& text, std::function<void()> onConfirm) override
    {
        askedText = text;
        pending = std::move (onConfirm);
    }

    juce::String askedText;
    std::function<void()> pending;
};

class EditorEventsTest : public ProductEditorFixture
{
protected:
    // The list is cleared after the construction, so anything recorded while the editor was being
    // built does not count among a test's own commands.
    void SetUp() override
    {
        editor = std::make_unique<ConfirmingEditor> (processor);
        processor.commands.clear();
    }

    // Reads the value in the parameter's own terms, not scaled to 0..1: a choice comes back as its
    // index, such as 3 for the pickup model with box id 4.
    double plain (int index) { return processor.controller.getManager().getParameter (index).getValue(); }

    // Gives the ids in the order they were sent and drops the payloads, which the tests read from
    // commands[i].second where they matter.
    std::vector<int> commandIds() const
    {
        std::vector<int> ids;
        for (auto& c : processor.commands)
            ids.push_back (c.first);
        return ids;
    }

    // Puts the button in the state it has after the user's click, without notifying, then calls
    // the handler once. Neither visibility nor the enabled flag is looked at, so a disabled button
    // can be clicked too, which the test of the refused marker button relies on.
    void click (juce::Button& button, bool toggleState)
    {
        button.setToggleState (toggleState, juce::dontSendNotification);
        editor->buttonClicked (&button);
    }

    // Both times are h:mm:ss.mmm strings on the project's timeline. The side's length is their
    // difference: 0:01:00.000 to 0:01:20.000 makes a side of 20 s.
    void setStrings (const juce::String& begin, const juce::String& end)
    {
        processor.controller.setStringStates ({ { "project_begin_time_sec", begin }, { "project_end_time_sec", end } }, false);
    }

    // Held by pointer so that a test can swap in a fresh editor and lose the state the old one had
    // gathered.
    std::unique_ptr<ConfirmingEditor> editor;
};
} // namespace

TEST_F (EditorEventsTest, ParameterButtonsWriteTheirParameterFromTheToggleState)
{
    auto& e = *editor;
    struct Row
    {
        juce::Button& button;
        bool toggle;
        int index;
        double expected;
    };
    // The two sync buttons write one parameter in opposite senses: manual on gives 0, manual off
    // gives 1. The tracking-angle button is inverted as well, its on state turning the automatic
    // mode to 0. The monitor buttons share the pickup type, A writing 0 and B writing 1.
    const Row rows[] = {
        { e.dawSyncButton, true, P::HostPlayHeadSync, 1 },        { e.manualSyncButton, true, P::HostPlayHeadSync, 0 },
        { e.manualSyncButton, false, P::HostPlayHeadSync, 1 },    { e.preprocessorActiveButton, false, P::ProcessorActive, 0 },
        { e.ellipticalHPFActiveButton, true, P::EllipticalHPActive, 1 },
        { e.excursionHPFActiveButton, true, P::ExcursionHPActive, 1 },
        { e.velocityLPFActiveButton, true, P::VelocityLPActive, 1 }, { e.bypassButton, true, P::Bypass, 1 },
        { e.latheActiveButton, false, P::LatheActive, 0 },       { e.monitorAButton, true, P::PickupType, 0 },
        { e.monitorBButton, true, P::PickupType, 1 },            { e.wearButton, false, P::PickupWearActive, 0 },
        { e.dustButton, false, P::PickupDustActive, 0 },         { e.noiseButton, false, P::PickupNoiseActive, 0 },
        { e.trackingAngleButton, true, P::PickupTrackingAngleAuto, 0 },
        { e.trackingAngleButton, false, P::PickupTrackingAngleAuto, 1 },
        { e.defectsActiveButton, false, P::PickupDefectActive, 0 }, { e.pickupDeltaButton, true, P::PickupDelta, 1 },
    };
    for (auto& row : rows)
    {
        // Starts from a value other than the expected one, so that a handler which writes nothing
        // fails. An expected 0 starts at 1, an expected pickup type of 1 starts at 3, and the
        // other rows, which expect 1, start at 0.
        setParameter (row.index, row.expected == 0 ? 1 : (row.index == P::PickupType ? 3 : 0));
        click (row.button, row.toggle);
        EXPECT_EQ (plain (row.index), row.expected) << row.button.getButtonText() << " " << row.index;
    }

    // The pickup button takes the model chosen in its box ("Club" has id 4).
    e.pickupType.setSelectedId (4, juce::dontSendNotification);
    // The box id is one more than the parameter's value, so id 4 has to arrive as 3. The parameter
    // still holds the 1 written by the monitor B row, so reading 3 proves the write.
    click (e.pickupActiveButton, true);
    EXPECT_EQ (plain (P::PickupType), 3);

    // The unit button flips its parameter whatever its own state.
    setParameter (P::ImperialDistances, 0);
    // The toggle states passed in are the opposite of the results, false giving 1 and true giving
    // 0, so a handler that copied the button's state would fail both checks.
    click (e.metricImperialButton, false);
    EXPECT_EQ (plain (P::ImperialDistances), 1);
    click (e.metricImperialButton, true);
    EXPECT_EQ (plain (P::ImperialDistances), 0);
    // These buttons work through parameters alone. The list has not been cleared since SetUp, so a
    // command sent by any click above would show up here.
    EXPECT_TRUE (processor.commands.empty());
}

TEST_F (EditorEventsTest, CommandButtonsSendTheirCommandsInOrder)
{
    auto& e = *editor;
    struct Row
    {
        const char* name;
        std::function<void()> act;
        std::vector<int> expected;
    };
    // The rows run in order on one editor and inherit its state: "lathe on without a trip" sends
    // nothing only because the row before it has cleared the trip. Reset depends on the sync mode,
    // clearing the side's model in host mode and resetting the model state in manual mode. With
    // two sides no further side is added, and with none there is nothing to delete.
    const Row rows[] = {
        { "side A", [&] { click (e.discSideButton, false); }, { Cmd::SelectSide } },
        { "side B", [&] { click (e.discSideButtonB, false); }, { Cmd::SelectSide } },
        { "reset in host mode", [&] { setParameter (P::HostPlayHeadSync, 1); click (e.resetButton, false); },
          { Cmd::ClearSideModel, Cmd::ResetGrooveBuffer } },
        { "reset in manual mode", [&] { setParameter (P::HostPlayHeadSync, 0); click (e.resetButton, false); },
          { Cmd::ResetModelState, Cmd::ResetGrooveBuffer } },
        { "breaker reset", [&] { e.breakerTripped = true; click (e.breakerResetButton, false); }, { Cmd::ResetCircuitBreaker } },
        { "lathe on after a trip", [&] { e.breakerTripped = true; click (e.latheActiveButton, true); },
          { Cmd::ResetCircuitBreaker, Cmd::NewSeed } },
        { "lathe on without a trip", [&] { click (e.latheActiveButton, true); }, {} },
        { "add side with two sides", [&] { e.lastSideCount = 2; click (e.addDiscSideButton, false); }, {} },
        { "add side with one side", [&] { e.lastSideCount = 1; click (e.addDiscSideButton, false); }, { Cmd::AddSide } },
        { "delete without sides", [&] { e.lastSideCount = 0; click (e.deleteDiscSideButton, false); }, {} },
        { "alt-click on the microscope button", [&] {
             // currentModifiers is static and shared by the whole process, so it has to be put
             // back right after the click; otherwise later clicks would also be taken for
             // alt-clicks.
             juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
             click (e.microscopeButton, false);
             juce::ModifierKeys::currentModifiers = {};
         },
          { Cmd::ResetGrooveBuffer } },
    };
    for (auto& row : rows)
    {
        processor.commands.clear();
        row.act();
        EXPECT_EQ (commandIds(), row.expected) << row.name;
        // Both trip rows enter with breakerTripped set, so this checks that the handler resets the
        // editor's own flag as well as sending the command.
        EXPECT_FALSE (e.breakerTripped) << row.name;
    }
    EXPECT_EQ (processor.editorViewMode, 0); // the alt-click stayed on the main page
}

TEST_F (EditorEventsTest, AddSideSendsThePlayheadTimeAndSideButtonsTheirIndex)
{
    auto& e = *editor;
    e.lastSideCount = 0;
    e.projectBegin = 30.0;
    e.playheadOffset = 4.5;
    click (e.addDiscSideButton, false);
    click (e.discSideButtonB, false);
    ASSERT_EQ (processor.commands.size(), 2u);
    // The new side starts at the play head's place on the project's timeline: the begin of 30 s
    // plus the offset of 4.5 s. Side buttons send a zero-based index, so B is 1.
    EXPECT_EQ ((double) processor.commands[0].second, 34.5);
    EXPECT_EQ ((int) processor.commands[1].second, 1);
}

TEST_F (EditorEventsTest, DeletingASideWithMarkersAsksFirst)
{
    auto& e = *editor;
    e.lastSideCount = 2;
    // Set before showModel, because the states a model brings count for the side selected when it
    // is shown. With another side selected at that moment, the first delete below would ask.
    e.lastSelectedSide = 1;
    // A new side's model places its whole length, with nothing recorded yet.
    CoarsePlacementModel model;
    // A full count of points says nothing about recording. With the segment states left at their
    // defaults and no markers, the side counts as empty and goes without a question.
    model.points.resize (234000);
    model.count = 234000;
    e.showModel (model);

    click (e.deleteDiscSideButton, false); // nothing on the side: no question
    EXPECT_EQ (commandIds(), std::vector<int> { Cmd::DeleteSide });
    EXPECT_FALSE ((bool) e.pending);

    processor.commands.clear();
    writeMarkersToState ({ 5.0 }, processor.controller);
    click (e.deleteDiscSideButton, false);
    // With a marker on the side the click itself sends nothing. DeleteSide, carrying index 1, goes
    // out only when the stored callback runs below.
    EXPECT_TRUE (processor.commands.empty());
    ASSERT_TRUE ((bool) e.pending);
    EXPECT_TRUE (e.askedText.contains ("Side B"));
    e.pending();
    ASSERT_EQ (commandIds(), std::vector<int> { Cmd::DeleteSide });
    EXPECT_EQ ((int) processor.commands[0].second, 1);

}

// Without markers, the segment states of the selected side's own model tell whether anything
// was recorded; the states of another side, or none yet, tell nothing, so the question comes.
TEST_F (EditorEventsTest, DeletingASideWithoutMarkersAsksUnlessItsOwnModelShowsNothingRecorded)
{
    // Only one row goes without a question: the states must belong to the side being deleted,
    // index 1, and show nothing recorded. A missing model or one from another side counts as a
    // possible recording.
    const struct
    {
        const char* name;
        int statesSide; // -1: no model shown yet
        bool recorded, asks;
    } rows[] = {
        { "none yet", -1, false, true },
        { "this side, recorded", 1, true, true },
        { "this side, nothing recorded", 1, false, false },
        { "another side, recorded", 0, true, true },
        { "another side, nothing recorded", 0, false, true },
    };
    for (const auto& row : rows)
    {
        // A fresh editor for each row keeps the model shown in one row from answering for the
        // next. The new editor is built before the assignment destroys the old one, so for a
        // moment both are attached to the same processor.
        editor = std::make_unique<ConfirmingEditor> (processor);
        auto& e = *editor;
        e.lastSideCount = 2;
        if (row.statesSide >= 0)
        {
            CoarsePlacementModel model;
            // One played segment is enough to make the side count as recorded; the others keep the
            // model's default state.
            model.segmentStates[7] = row.recorded ? CoarsePlacementModel::playedBefore : CoarsePlacementModel::unplayed;
            e.lastSelectedSide = row.statesSide;
            e.showModel (model);
        }
        // Switches to the side to be deleted without showing a model for it, so states shown for
        // side 0 stay behind as another side's.
        e.lastSelectedSide = 1;
        processor.commands.clear();

        click (e.deleteDiscSideButton, false);
        // The question and the command exclude each other: a row that asks must have sent nothing
        // yet, and a row that does not ask must have sent the delete at once.
        EXPECT_EQ ((bool) e.pending, row.asks) << row.name;
        EXPECT_EQ (processor.commands.empty(), row.asks) << row.name;
    }

    // The next side takes a deleted side's index: until its own model arrives the states
    // shown are the deleted side's, so a second delete asks first.
    editor = std::make_unique<ConfirmingEditor> (processor);
    auto& e = *editor;
    e.lastSideCount = 2;
    e.lastSelectedSide = 0;
    // A default model has nothing recorded, and it is shown while side 0 is selected, so the first
    // delete goes through without a question.
    e.showModel (CoarsePlacementModel {});
    click (e.deleteDiscSideButton, false);
    ASSERT_FALSE ((bool) e.pending);
    // Nothing here changes the selected index or the shown states between the two clicks, so the
    // first delete itself has to end the states' claim to describe side 0.
    click (e.deleteDiscSideButton, false);
    EXPECT_TRUE ((bool) e.pending) << "a second delete before the next side's model arrived";
}

TEST_F (EditorEventsTest, ComboBoxesWriteTheirParameters)
{
    auto& e = *editor;
    struct Row
    {
        juce::ComboBox& box;
        int id, index;
        double expected;
    };
    // Box ids start at 1, because JUCE uses 0 for no selection, while the parameters count from 0.
    // Each row therefore expects its id less one: pickup id 5 gives 4, speed id 3 gives 2.
    const Row rows[] = {
        { e.riaaDecoderCombo, 2, P::PickupRIAADecode, 1 }, { e.ellipticalSlopeCombo, 2, P::EllipticalHPSlope, 1 },
        { e.excursionSlopeCombo, 2, P::HPSlope, 1 },       { e.velocitySlopeCombo, 2, P::VelocityLPSlope, 1 },
        { e.grooveWidthCombo, 2, P::GrooveWidthPreset, 1 }, { e.pitchModeCombo, 2, P::PitchModePreset, 1 },
        { e.pickupType, 5, P::PickupType, 4 },             { e.pickupType, 3, P::PickupType, 2 },
        { e.discDiameterCombo, 2, P::DiscDiameterType, 1 }, { e.discRPMCombo, 3, P::DiscSpeedRPM, 2 },
    };
    for (auto& row : rows)
    {
        row.box.setSelectedId (row.id, juce::dontSendNotification);
        e.comboBoxChanged (&row.box);
        EXPECT_EQ (plain (row.index), row.expected) << row.index;
    }

    // The side box is filled here by hand so that id 2 exists to be selected. Unlike the boxes
    // above it writes no parameter but sends a command, again with the id less one.
    e.inspectionPage.discSideCombo.clear (juce::dontSendNotification);
    e.inspectionPage.discSideCombo.addItem ("Side A", 1);
    e.inspectionPage.discSideCombo.addItem ("Side B", 2);
    e.inspectionPage.discSideCombo.setSelectedId (2, juce::dontSendNotification);
    e.comboBoxChanged (&e.inspectionPage.discSideCombo);
    ASSERT_EQ (commandIds(), std::vector<int> { Cmd::SelectSide });
    EXPECT_EQ ((int) processor.commands[0].second, 1);
}

TEST_F (EditorEventsTest, BoundSlidersWriteTheirNormalisedValue)
{
    // The slider's value is passed on as the normalised value, so 0.25 must come back unchanged
    // from getNormalisedValue rather than from the plain value the other tests read.
    editor->inputTrimSlider.setValue (0.25, juce::dontSendNotification);
    editor->sliderValueChanged (&editor->inputTrimSlider);
    EXPECT_FLOAT_EQ (processor.controller.getManager().getParameter (P::InputTrim).getNormalisedValue(), 0.25f);
}

TEST_F (EditorEventsTest, ProjectRangeRules)
{
    struct Row
    {
        // begin, end and playhead are in seconds on the project's timeline. start tells which edge
        // is set to the play head: true for the begin, false for the end.
        double begin, end, playhead;
        bool start;
        double newBegin, newEnd;
    };
    // Traced for the moving cases: 10..100 is 90 s long, so a start at 150 ends at 240. 50..100
    // with its end set to 20 would begin at -30 and is held at 0. 10..10.5 is too short and
    // becomes 10..11. The stored 100..50 counts as 100..1300, so a start at 200 lies inside and
    // keeps 1300, while one at 1400 lies beyond and moves the 1200 s along to 2600.
    const Row rows[] = {
        { 10, 100, 40, true, 40, 100 },     // start inside the range
        { 10, 100, 150, true, 150, 240 },   // start beyond the end moves the range, same length
        { 10, 100, 60, false, 10, 60 },     // end inside the range
        { 50, 100, 20, false, 0, 20 },      // end before the begin: back by the length, not below 0...
        { 50, 100, 80, true, 80, 100 },
        { 200, 300, 150, false, 50, 150 },  // ...and keeping the length when room allows
        { 10, 10.2, 10.5, false, 10, 11 },  // at least 1 s
        { 0, 5000, 10, true, 10, 2110 },    // at most 2100 s
        { 100, 50, 200, true, 200, 1300 },  // a stored end before the begin counts as begin + 1200 s
        { 100, 50, 1400, true, 1400, 2600 },
    };
    for (auto& row : rows)
    {
        const auto range = VmrGravoraVeAudioProcessorEditor::computeProjectRange (row.begin, row.end, row.playhead, row.start);
        EXPECT_DOUBLE_EQ (range.begin, row.newBegin) << row.begin << " " << row.end << " " << row.playhead;
        EXPECT_DOUBLE_EQ (range.end, row.newEnd) << row.begin << " " << row.end << " " << row.playhead;
    }
    // Marker times count from the side's begin, so moving the begin 5 s later takes 5 from each.
    // On a side of 60 s, 2 becomes -3 and is dropped, 10 and 30 become 5 and 25, and 95 becomes
    // 90, past the end, and is dropped too.
    EXPECT_EQ (VmrGravoraVeAudioProcessorEditor::shiftMarkers ({ 2.0, 10.0, 30.0, 95.0 }, 5.0, 60.0),
               (MarkerSet { 5.0, 25.0 }));
}

TEST_F (EditorEventsTest, SettingTheStartKeepsMarkersOnTheTimelineAndTellsTheProcessorOnlyOnChange)
{
    auto& e = *editor;
    e.projectBegin = 10.0;
    e.projectEnd = 100.0;
    writeMarkersToState ({ 3.0, 20.0, 50.0 }, processor.controller);
    processor.playheadValid = true;
    processor.playheadSeconds = 25.0;

    click (e.discStartSetButton, false);
    // The range goes out before the markers, whose new times are relative to the new begin.
    ASSERT_EQ (commandIds(), (std::vector<int> { Cmd::SetProjectRange, Cmd::MarkersChanged }));
    EXPECT_EQ ((double) processor.commands[0].second[0], 25.0);
    EXPECT_EQ ((double) processor.commands[0].second[1], 100.0);
    // The begin moves from 10 to 25, so the markers lose 15: 3 falls before the start and is
    // dropped, 20 becomes 5 and 50 becomes 35. On the timeline they have not moved, since 10 + 20
    // and 25 + 5 are both 30.
    EXPECT_EQ (readMarkersFromState (processor.controller), (MarkerSet { 5.0, 35.0 }));

    processor.commands.clear();
    processor.playheadSeconds = 80.0;
    // The side shrinks to 25..80, which is 55 s, and the last marker at 35 still fits. With the
    // marker set unchanged, MarkersChanged is not sent.
    click (e.discEndSetButton, false); // the begin stays: no marker moves
    EXPECT_EQ (commandIds(), std::vector<int> { Cmd::SetProjectRange });
}

TEST_F (EditorEventsTest, AddMarkerLandsTwoSecondsEarlierStepsPastTakenTimesAndStaysInsideTheSide)
{
    auto& e = *editor;
    setStrings ("0:01:00.000", "0:01:20.000"); // a side of 20 s
    e.discPositionValue.setText ("", juce::dontSendNotification);
    e.updateControlStates();
    EXPECT_FALSE (e.addMarkerButton.isEnabled()); // no position yet

    e.discPositionValue.setText ("0:00:10.500", juce::dontSendNotification);
    e.updateControlStates();
    EXPECT_TRUE (e.addMarkerButton.isEnabled());
    // The first click lands at 10.5 - 2 = 8.5. The second finds 8.5 taken and moves on to 10.5.
    // Each click that adds a marker sends its own MarkersChanged.
    click (e.addMarkerButton, false);
    click (e.addMarkerButton, false);
    EXPECT_EQ (readMarkersFromState (processor.controller), (MarkerSet { 8.5, 10.5 }));
    EXPECT_EQ (commandIds(), (std::vector<int> { Cmd::MarkersChanged, Cmd::MarkersChanged }));
    EXPECT_TRUE (e.markerPanel.isVisible());

    // 1 - 2 would be before the side's start, so the marker is held at 0. The handler reads the
    // label's text itself, so no updateControlStates is needed before the click.
    e.discPositionValue.setText ("0:00:01.000", juce::dontSendNotification);
    click (e.addMarkerButton, false);
    EXPECT_EQ (e.markerPanel.listContent.markerTimes.count (0.0), 1u);

    // Near the end the steps past taken times would leave the side.
    e.markerPanel.listContent.markerTimes = { 19.0 };
    e.discPositionValue.setText ("0:00:21.000", juce::dontSendNotification);
    click (e.addMarkerButton, false);
    EXPECT_EQ (e.markerPanel.listContent.markerTimes, (std::set<double> { 19.0 }));
}

// Side B at 2:00-22:00: a play head before its start shows a negative position, one past
// its end a position beyond its length; neither is a place on the side for a marker. The
// refused "+" is dimmed, and its tip says why.
TEST_F (EditorEventsTest, AddMarkerIsRefusedWhileThePlayHeadIsOffTheSide)
{
    auto& e = *editor;
    setStrings ("0:02:00.000", "0:22:00.000");
    const juce::String before = "The play head is before the side's start: a marker needs it on the side.";
    const juce::String past = "The play head is past the side's end: a marker needs it on the side.";
    // The side is 20 minutes long. The positions one millisecond before its start and one past its
    // end pin both edges, and an empty text stands for no position at all.
    const struct
    {
        const char* shown;
        juce::String tip;
    } refused[] = { { "-0:01:30.000", before }, { "-0:00:00.001", before }, { "0:20:00.001", past },
                    { "", "No play-head position yet: a marker needs the play head on the side." } };
    for (const auto& r : refused)
    {
        SCOPED_TRACE (r.shown);
        e.discPositionValue.setText (r.shown, juce::dontSendNotification);
        e.updateControlStates();
        EXPECT_FALSE (e.addMarkerButton.isEnabled());
        EXPECT_LT (e.addMarkerButton.getAlpha(), 0.5f);
        EXPECT_EQ (e.addMarkerButton.getTooltip(), r.tip);
        click (e.addMarkerButton, false); // a click the frame has not caught up with yet
        EXPECT_TRUE (readMarkersFromState (processor.controller).empty());
        EXPECT_TRUE (processor.commands.empty());
    }

    // The end itself still belongs to the side: 20 minutes are 1200 s, and the marker lands 2 s
    // earlier, at 1198.
    e.discPositionValue.setText ("0:20:00.000", juce::dontSendNotification); // the side's last moment
    e.updateControlStates();
    EXPECT_TRUE (e.addMarkerButton.isEnabled());
    EXPECT_EQ (e.addMarkerButton.getAlpha(), 1.0f);
    EXPECT_EQ (e.addMarkerButton.getTooltip(), juce::String());
    click (e.addMarkerButton, false);
    EXPECT_EQ (readMarkersFromState (processor.controller), (MarkerSet { 1198.0 }));
}

// Painted at every scale, the refused "+" stands out from the page behind it far less than
// the "+" that adds a marker: it looks disabled, as the editor's other refused buttons do.
TEST_F (EditorEventsTest, TheRefusedAddMarkerButtonIsPaintedDimmed)
{
    auto& e = *editor;
    setStrings ("0:02:00.000", "0:22:00.000");
    auto& button = e.addMarkerButton;
    // Shows a position, lets the editor refresh its controls and paints the whole main page on
    // black. Visibility is set after the refresh, so that the refresh has no say in whether the
    // button is in the picture.
    const auto paintAt = [&] (const char* shown, bool visible)
    {
        e.discPositionValue.setText (shown, juce::dontSendNotification);
        e.updateControlStates();
        button.setVisible (visible);
        return testsupport::paintComponent (e.mainPage, juce::Colours::black);
    };
    // Summed over the button's area, how far each channel of its pixels lies from the page's.
    const auto contrast = [&] (const juce::Image& image, const juce::Image& page)
    {
        // A pixel of 200, 200, 200 over a page pixel of 150, 150, 150 adds 150. The absolute
        // values keep lighter and darker pixels from cancelling out.
        double sum = 0.0;
        // Only the button's own area is compared, so the position text that differs between the
        // pictures elsewhere on the page does not count.
        const auto area = button.getBounds();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto a = image.getPixelAt (x, y), b = page.getPixelAt (x, y);
                sum += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                     + std::abs (a.getBlue() - b.getBlue());
            }
        return sum;
    };

    for (const float scale : testsupport::uiScales)
    {
        SCOPED_TRACE (scale);
        e.setUIScale (scale);
        // The page without the button is painted anew at each scale, because the button's bounds
        // and everything behind it change with the scale.
        const auto page = paintAt ("0:01:00.000", false);
        const auto enabled = contrast (paintAt ("0:01:00.000", true), page);
        const auto refused = contrast (paintAt ("-0:01:00.000", true), page);
        EXPECT_GT (enabled, 0.0);
        EXPECT_LT (refused, 0.5 * enabled);
    }
}

TEST_F (EditorEventsTest, QualityMenuResults)
{
    auto& e = *editor;
    struct Row
    {
        int result, index;
        double expected;
        bool resetsBreaker;
    };
    // The breaker's ids are its parameter value plus 20. Choosing any of its modes resets a trip,
    // while the quality choices leave the trip and its indicator as they were.
    const Row rows[] = {
        { 1, P::Quality, 0, false },        { 2, P::Quality, 1, false },
        { 20, P::CircuitBreaker, 0, true }, { 21, P::CircuitBreaker, 1, true },
        { 22, P::CircuitBreaker, 2, true },
    };
    for (auto& row : rows)
    {
        processor.commands.clear();
        // Set again for each row, since a breaker row clears both the flag and the indicator and
        // the next row needs a trip to start from.
        e.breakerTripped = true;
        e.breakerIndicator.setVisible (true);
        e.qualityMenuCallback (row.result);
        EXPECT_EQ (plain (row.index), row.expected) << row.result;
        EXPECT_EQ (commandIds(), row.resetsBreaker ? std::vector<int> { Cmd::ResetCircuitBreaker } : std::vector<int> {});
        // The reset clears the editor's trip too, so a later trip shows again.
        EXPECT_EQ (e.breakerTripped, ! row.resetsBreaker) << row.result;
        EXPECT_EQ (e.breakerIndicator.isVisible(), ! row.resetsBreaker) << row.result;
    }

    setParameter (P::ReportPreviewLatency, 0);
    // Id 30 is a toggle: it flips the parameter on each call instead of writing a fixed value, so
    // the same result gives 1 and then 0.
    e.qualityMenuCallback (30);
    EXPECT_EQ (plain (P::ReportPreviewLatency), 1);
    e.qualityMenuCallback (30);
    EXPECT_EQ (plain (P::ReportPreviewLatency), 0);
    const auto quality = plain (P::Quality);
    // JUCE reports 0 when a menu is dismissed without a choice. That and an unknown negative id
    // must leave the setting alone.
    e.qualityMenuCallback (0);
    e.qualityMenuCallback (-1);
    EXPECT_EQ (plain (P::Quality), quality);
}

TEST_F (EditorEventsTest, DoubleClickRectanglesAtOneAndAQuarter)
{
    auto& e = *editor;
    e.setUIScale (1.25f);
    EXPECT_EQ (e.seedRectangle().withZeroOrigin(), juce::Rectangle<int> (0, 0, 255, 44));
    EXPECT_EQ (e.seedRectangle().getPosition(), e.background.getPosition() + juce::Point<int> (20, 23));
    // The bar's bounds are relative to the main page, so the page's position is added to reach
    // editor coordinates. The area then reaches 5 pixels further on each side, which makes it 10
    // wider and 10 higher than the bar.
    const auto bar = e.modelProgressBar.getBounds() + e.mainPage.getPosition();
    EXPECT_EQ (e.mapRectangle(), bar.expanded (5));

    // Builds a left-to-default mouse event with a click count of 2 whose component is the editor,
    // so the point is taken in editor coordinates, the same ones seedRectangle and mapRectangle
    // use.
    const auto doubleClick = [&] (juce::Point<int> at) {
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), {}, 0.0f, 0.0f,
                                      0.0f, 0.0f, 0.0f, &e, &e, juce::Time(), at.toFloat(), juce::Time(), 2, false);
        processor.commands.clear();
        e.mouseDoubleClick (event);
        return commandIds();
    };
    const auto seed = e.seedRectangle();
    EXPECT_EQ (doubleClick (seed.getPosition()), std::vector<int> { Cmd::NewSeed });
    EXPECT_EQ (doubleClick (seed.getBottomRight()), std::vector<int> {}); // right and bottom are outside
    // The map's area answers only while the progress bar is visible. The same point is tried with
    // the bar hidden, where the double-click must send nothing.
    e.modelProgressBar.setVisible (true);
    EXPECT_EQ (doubleClick (e.mapRectangle().getPosition()), std::vector<int> { Cmd::ClearModelOverflow });
    e.modelProgressBar.setVisible (false);
    EXPECT_EQ (doubleClick (e.mapRectangle().getPosition()), std::vector<int> {});
}

TEST_F (EditorEventsTest, DimmingFollowsSectionsBypassAndBreaker)
{
    auto& e = *editor;
    // JUCE keeps a component's alpha in 8 bits, so a dimmed control reads back as a whole number
    // of 255ths, here about 0.302, and not as a round decimal.
    constexpr float dim = 77.0f / 255.0f;
    struct Inputs
    {
        bool preprocessor, elliptical, lathe, bypass, tripped, monitorA, defects, dust;
        int pickup;
    };
    struct Row
    {
        Inputs in;
        std::vector<std::pair<juce::Component*, bool>> bright;
    };
    // Each row lists only the components that tell its case apart. Bypass dims even the section
    // switches but leaves the microscope button bright. The last two rows both have a trip: with
    // the lathe still on, its button and the current meter are dim; with it off, the current meter
    // is bright while pitch and SNR stay dim.
    const Row rows[] = {
        { { true, true, true, false, false, false, true, true, 2 },
          { { &e.excursionHPFActiveButton, true }, { &e.ellipticalHPFreqSlider, true }, { &e.latheMeterPitch, true },
            { &e.latheMeterBoxCurrentL, true }, { &e.latheMeterBoxTHD, true }, { &e.latheMeterBoxSNR, true },
            { &e.defectsEditButton, true }, { &e.dustClickSlider, true }, { &e.latheActiveButton, true } } },
        { { true, false, true, false, false, false, false, false, 0 },
          { { &e.ellipticalHPFreqSlider, false }, { &e.excursionHPFActiveButton, true }, { &e.latheMeterBoxTHD, false },
            { &e.defectsEditButton, false }, { &e.defectsActiveButton, true }, { &e.dustClickSlider, false } } },
        { { true, true, true, true, false, false, true, true, 2 }, // bypassed
          { { &e.excursionHPFActiveButton, false }, { &e.latheMeterPitch, false }, { &e.preprocessorActiveButton, false },
            { &e.latheActiveButton, false }, { &e.latheMeterBoxTHD, false }, { &e.microscopeButton, true } } },
        { { true, true, true, false, true, true, true, true, 2 }, // breaker tripped, monitoring the input
          { { &e.latheMeterBoxCurrentR, false }, { &e.latheActiveButton, false }, { &e.defectsActiveButton, false },
            { &e.pickupDeltaButton, false } } },
        { { true, true, false, false, true, false, true, true, 2 }, // lathe off after a trip
          { { &e.latheMeterBoxCurrentL, true }, { &e.latheMeterPitch, false }, { &e.latheMeterBoxSNR, false } } },
    };
    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& in = rows[i].in;
        // The states go in silently, so no handler writes parameters or commands;
        // updateControlStates alone turns them into alphas. The pickup type is the one input that
        // is set through its parameter.
        e.preprocessorActiveButton.setToggleState (in.preprocessor, juce::dontSendNotification);
        e.ellipticalHPFActiveButton.setToggleState (in.elliptical, juce::dontSendNotification);
        e.latheActiveButton.setToggleState (in.lathe, juce::dontSendNotification);
        e.bypassButton.setToggleState (in.bypass, juce::dontSendNotification);
        e.monitorAButton.setToggleState (in.monitorA, juce::dontSendNotification);
        e.defectsActiveButton.setToggleState (in.defects, juce::dontSendNotification);
        e.dustButton.setToggleState (in.dust, juce::dontSendNotification);
        e.breakerTripped = in.tripped;
        setParameter (P::PickupType, in.pickup);
        e.updateControlStates();
        for (auto [component, bright] : rows[i].bright)
            EXPECT_FLOAT_EQ (component->getAlpha(), bright ? 1.0f : dim) << "row " << i << " " << component->getName();
    }
    // Left over from the last row, where the bypass button is off and the lathe is off: the
    // panel's title still reports the defects as bypassed.
    EXPECT_EQ (e.defectsPanel.titleLabel.getText(), "PLAYBACK DEFECTS (bypassed)");
}

namespace
{
// Each item as "id:text" with "*" when ticked; submenus as "[text]" followed by their items.
juce::StringArray describe (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    // The iterator stays on one level by default, so submenus are entered by the recursive call
    // below.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The list is flat: nothing marks where a submenu ends, so a following item may belong to
        // it or to the level above. Entries with id 0 and no submenu, such as separators, are left
        // out.
        if (item.subMenu != nullptr)
        {
            items.add ("[" + item.text + "]");
            items.addArray (describe (*item.subMenu));
        }
        else if (item.itemID != 0)
            items.add (juce::String (item.itemID) + ":" + item.text + (item.isTicked ? "*" : ""));
    }
    return items;
}
} // namespace

TEST_F (EditorEventsTest, MenusCarryTheirIdsTextsAndTicks)
{
    auto& e = *editor;
    // Values other than 0 put the ticks on a later entry: quality 1 ticks id 2, and breaker mode 2
    // ticks id 22.
    setParameter (P::Quality, 1);
    setParameter (P::CircuitBreaker, 2);
    setParameter (P::ReportPreviewLatency, 1);
    EXPECT_EQ (describe (e.buildQualityMenu()),
               (juce::StringArray { "1:Eco", "2:Precise*", "[Virtual Circuit Breaker]", "20:Off", "21:Indication",
                                    "22:Action*", "30:Report Preview Latency*" }));

    setParameter (P::LatheMeterPitchType, 1);
    EXPECT_EQ (describe (e.buildMeterMenu (&e.latheMeterPitch)), (juce::StringArray { "100001:Lines", "100002:Distance*" }));
    EXPECT_TRUE (describe (e.buildMeterMenu (&e.latheMeterWidth)).isEmpty());

    // The item already in the menu must survive in first place, since addSpecialMenus adds to a
    // menu that others have filled.
    juce::PopupMenu context;
    context.addItem (5, "Own item");
    VmrGravoraVeAudioProcessorEditor::addSpecialMenus (context);
    EXPECT_EQ (describe (context), (juce::StringArray { "5:Own item", "[Copy Special]", "9000:Copy Processors State",
                                                        "9001:Copy Lathe State", "[Paste Special]",
                                                        "8000:Paste Processors State", "8001:Paste Lathe State" }));
}
