/*
 * Calls the editor's event handlers directly, with no real clicks or typing, and checks what comes
 * out: commands logged by the fixture's processor, markers read back from its state, seeks on a
 * play head, a parameter value, or what the editor itself holds. The log keeps pairs of command id
 * and value in the order sent. Tests that count commands or look at their order therefore empty it
 * just before the step they examine.
 */
#include "ProductEditorFixture.h"
#include "framework/core/VeltmoorAudioPlayHead.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/SideStringStates.h"

namespace
{
namespace Cmd = ProcessorCommandId;

class WidgetEventsTest : public ProductEditorFixture
{
protected:
    // The log is emptied after the editor is built, so commands sent during construction can't be
    // mistaken for a test's own.
    void SetUp() override
    {
        editor = makeEditor();
        processor.commands.clear();
    }

    // As a member of the derived class, the editor is destroyed before anything the base fixture
    // holds.
    std::unique_ptr<CountingEditor> editor;
};

// A play head whose host can be steered, recording the seeks.
class SteerablePlayHead : public VeltmoorAudioProcessor::VeltmoorAudioPlayHead
{
public:
    using VeltmoorAudioPlayHead::VeltmoorAudioPlayHead;
    bool canControlTransport() override { return steerable; }
    // Records the target instead of moving a host, so a test can count seeks as well as read them.
    void transportSeek (double seconds) override { seeks.push_back (seconds); }

    bool steerable = true;
    std::vector<double> seeks;
};
} // namespace

TEST_F (WidgetEventsTest, ProjectNameIsSentTrimmedOnEveryChange)
{
    // An empty name counts as a change too and must go out as one command with an empty string.
    for (const char* typed : { "  Side One \t", "" })
    {
        processor.commands.clear();
        // With false, the text box sends no change message, so the handler call below is the
        // single source of the command.
        editor->inspectionPage.projectNameEditor.setText (typed, false);
        editor->projectNameChanged();
        ASSERT_EQ (processor.commands.size(), 1u);
        EXPECT_EQ (processor.commands[0].first, Cmd::SetProjectName);
        EXPECT_EQ (processor.commands[0].second.toString(), juce::String (typed).trim());
    }
}

TEST_F (WidgetEventsTest, BackToLatheSwitchesViewsBeforeForgettingTheModel)
{
    // Leaving view 2 makes this a real switch; setting view 0 while already in it would send no
    // commands.
    editor->setViewMode (2);
    processor.commands.clear();
    editor->backToLatheClicked();
    // The two ends of the log are compared, which leaves room for other commands between them.
    ASSERT_GE (processor.commands.size(), 2u);
    EXPECT_EQ (processor.commands.front().first, Cmd::SetMicroscopeActive);
    EXPECT_EQ (processor.commands.back().first, Cmd::ForgetCoarseModel);
    EXPECT_EQ (processor.editorViewMode, 0);
}

TEST_F (WidgetEventsTest, DeletingTheLastMarkerClosesThePanelAndStillTellsTheProcessor)
{
    auto& list = editor->markerPanel.listContent;
    list.markerTimes = { 4.0 };
    editor->markersChanged();
    EXPECT_TRUE (editor->markerPanel.isVisible());

    processor.commands.clear();
    // The panel hides once the list is empty, but the change must still be reported, and the state
    // read back must hold no markers.
    list.markerTimes.clear();
    editor->markersChanged();
    EXPECT_FALSE (editor->markerPanel.isVisible());
    ASSERT_EQ (processor.commands.size(), 1u);
    EXPECT_EQ (processor.commands[0].first, Cmd::MarkersChanged);
    EXPECT_TRUE (readMarkersFromState (processor.controller).empty());
}

TEST_F (WidgetEventsTest, JumpToMarkerSeeksOnlyToAnExistingMarkerInASteerableHost)
{
    juce::AudioPlayHead* none = nullptr;
    processor.setPlayHead (none);
    auto* wrapper = new SteerablePlayHead (processor, nullptr);
    // The qualified name calls JUCE's own function without virtual dispatch, so this very object
    // becomes the play head.
    processor.juce::AudioProcessor::setPlayHead (wrapper);
    std::unique_ptr<SteerablePlayHead> owner (wrapper);

    editor->syncedMarkers = { 10.0, 20.0 };
    editor->projectBegin = 60.0;
    // Marker numbers count from 1. With two markers, 3 and 0 match nothing and are ignored, while
    // 1 seeks to the project's begin plus the marker time: 60 + 10 = 70 seconds.
    for (int number : { 3, 0, 1 })
        editor->jumpToMarker (number);
    EXPECT_EQ (wrapper->seeks, std::vector<double> { 70.0 });

    // Marker 2 exists, so the seek count stays at 1 purely because the host can't be steered.
    wrapper->steerable = false;
    editor->jumpToMarker (2);
    EXPECT_EQ (wrapper->seeks.size(), 1u);
    // The processor outlives the play head, so the pointer is taken back before owner deletes it.
    processor.juce::AudioProcessor::setPlayHead (nullptr);
}

TEST_F (WidgetEventsTest, AMeterClickResetsTheHoldsOfEightMeters)
{
    auto& e = *editor;
    // The order matters: the check below expects the first eight to be reset and the last two to
    // keep their holds.
    std::vector<GenericMeter*> all { &e.latheMeterPitch, &e.latheMeterWidth, &e.latheMeterVelocity, &e.outputMeterA,
                                     &e.latheMeterBoxTemp, &e.latheMeterBoxCurrentL, &e.latheMeterBoxCurrentR,
                                     &e.latheMeterBoxTHD, &e.latheMeterBoxSNR, &e.outputMeterB };
    for (auto* meter : all)
    {
        meter->value = 5.0f;
        meter->holdRange = { 1.0f, 9.0f };
    }
    // The clicked meter is index 8 in the list, so it isn't among those reset. A reset shrinks the
    // hold range to the current value, here from 1..9 to 5..5.
    e.meterClicked (&e.latheMeterBoxSNR);
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ (all[i]->holdRange, i < 8 ? juce::Range<float> (5.0f, 5.0f) : juce::Range<float> (1.0f, 9.0f)) << i;
}

TEST_F (WidgetEventsTest, PitchMenuResultsSetThePitchDisplay)
{
    // Id 100002 selects value 1 and 100001 selects 0. Going to 1 first makes the step back to 0 a
    // visible change.
    editor->handleMenuResult (100002);
    EXPECT_EQ (processor.controller.getManager().getParameter (ProductParameters::LatheMeterPitchType).getIntValue(), 1);
    editor->handleMenuResult (100001);
    EXPECT_EQ (processor.controller.getManager().getParameter (ProductParameters::LatheMeterPitchType).getIntValue(), 0);
}

TEST_F (WidgetEventsTest, ARefreshWithoutANewModelKeepsTheHeldOne)
{
    editor->coarseModelRefreshClicked();
    // This copy keeps the model alive, so its address can't be reused by a new one and make the
    // comparison below pass by accident.
    const auto held = editor->heldCoarseModel;
    ASSERT_NE (held, nullptr);
    editor->coarseModelRefreshClicked(); // the processor hands out each model once
    EXPECT_EQ (editor->heldCoarseModel.get(), held.get());

    editor->backToLatheClicked(); // forgotten: the next refresh receives it again
    // Cleared by hand so that a model found here afterwards must have come from the refresh.
    editor->heldCoarseModel = nullptr;
    editor->coarseModelRefreshClicked();
    EXPECT_NE (editor->heldCoarseModel, nullptr);
}
