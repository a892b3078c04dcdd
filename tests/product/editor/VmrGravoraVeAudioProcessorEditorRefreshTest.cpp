#include <algorithm>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "ProductEditorFixture.h"
#include "framework/editor/ToolbarCommands.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "product/processor/MarkerTime.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/SideStringStates.h"
#include "support/FakePlayHead.h"
#include "support/ComponentPainter.h"
#include "support/ManualClock.h"
#include "support/PeerMouse.h"
#include "support/RepaintRecorder.h"
#include "ui/foundations/EmbeddedFonts.h"

namespace
{
using P = ProductParameters::Index;
namespace Id = ProcessorDataId;

// A processor whose published values are whatever the test puts in its table; it
// records every value the editor fetches.
class FakeDataProcessor : public CommandRecordingProcessor
{
public:
    juce::var getDataValue (int id) override
    {
        fetched.push_back (id);
        const auto found = published.find (id);
        return found != published.end() ? found->second : juce::var();
    }

    std::map<int, juce::var> published;
    std::vector<int> fetched;
};

juce::var pair (double a, double b)
{
    return juce::Array<juce::var> { a, b };
}

// A side model: count points falling evenly from the outer to the last radius.
CoarsePlacementModel::Ptr makeModel (int count, double outer, double inner, double last, double rpm)
{
    CoarsePlacementModel::Ptr model (new CoarsePlacementModel());
    model->outerRadius = outer;
    model->innerRadius = inner;
    model->lastRadius = last;
    model->rpm = rpm;
    model->count = count;
    model->points.resize ((size_t) count);
    for (int i = 0; i < count; ++i)
        model->points[(size_t) i].radius = outer - (outer - last) * i / juce::jmax (1, count - 1);
    return model;
}

class ProductEditorRefreshTest : public testing::Test
{
protected:
    ProductEditorRefreshTest()
    {
        clock.setMilliseconds (1000000);
        editor = std::make_unique<VmrGravoraVeAudioProcessorEditor> (processor, clock);
        editor->addToDesktop (0); // the main page refreshes only while it is showing
        editor->setVisible (true);
    }

    ~ProductEditorRefreshTest() override { editor->removeFromDesktop(); }

    // One frame requests, the next reads: two frames make a published value arrive.
    void frames (int count = 2, int millisecondsApart = 40)
    {
        for (int i = 0; i < count; ++i)
        {
            clock.advanceMilliseconds ((std::uint64_t) millisecondsApart);
            editor->editorTick();
        }
    }

    // Frames until the tick interval is the one given (or a hundred frames): a window's
    // state reaches the editor's own X connection on X's own time.
    int framesUntilTickInterval (int interval)
    {
        for (int i = 0; i < 100 && editor->getTickInterval() != interval; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            frames (1);
        }
        return editor->getTickInterval();
    }

    // Puts the editor's window inside host's, as a host embeds it.
    void embedEditorIn (juce::Component& host)
    {
        host.setSize (editor->getWidth(), editor->getHeight());
        host.addToDesktop (0);
        host.setVisible (true);
        editor->removeFromDesktop();
        editor->addToDesktop (0, host.getPeer()->getNativeHandle());
    }

    // Lays an opaque window of the desktop's over the editor's whole.
    void coverEditor (juce::Component& cover)
    {
        cover.setOpaque (true);
        cover.setBounds (editor->getScreenBounds().expanded (20));
        cover.addToDesktop (0);
        cover.setVisible (true);
    }

    void setParameter (int index, double plainValue)
    {
        auto& parameter = processor.controller.getManager().getParameter (index);
        processor.setParameterValue (index, parameter.valueToNormalised (plainValue));
    }

    void setSide (const juce::String& begin, const juce::String& end, const juce::String& markers = {})
    {
        processor.controller.setStringStates (
            { { "project_begin_time_sec", begin }, { "project_end_time_sec", end }, { "markers", markers } }, false);
    }

    void publishPlayhead (double seconds, bool playing = true)
    {
        processor.published[Id::PlayheadInfo] = juce::Array<juce::var> { seconds, true, playing ? 1 : 0 };
    }

    testsupport::ManualClock clock;
    FakeDataProcessor processor;
    std::unique_ptr<VmrGravoraVeAudioProcessorEditor> editor;
};
} // namespace

TEST_F (ProductEditorRefreshTest, OutputHoldsFallBackToTheLevelEveryFiveSeconds)
{
    processor.published[Id::OutputLevelsA] = pair (1.0, 0.5);
    processor.published[Id::OutputLevelsB] = pair (0.1, 0.1);
    frames();
    EXPECT_NEAR (editor->outputHoldADb[0], 0.0, 1e-9);

    processor.published[Id::OutputLevelsA] = pair (0.01, 0.0);
    frames (2, 1000);
    EXPECT_NEAR (editor->outputHoldADb[0], 0.0, 1e-9); // held
    EXPECT_NEAR (editor->outputHoldADb[1], 20.0 * std::log10 (0.5), 1e-9);

    frames (1, 5000);
    EXPECT_NEAR (editor->outputHoldADb[0], -40.0, 1e-9); // fell back at once
    EXPECT_NEAR (editor->outputHoldADb[1], -60.0, 1e-9); // silence is floored
}

TEST_F (ProductEditorRefreshTest, TheOvershootLedGoesRedThenOrangeAndDarkOnceTheHoldIsCleared)
{
    auto& led = editor->outputOverLED;
    processor.published[Id::OutputOvershoot] = pair (std::pow (10.0, 2.5 / 20.0), 0.0); // +2.5 dB
    frames();
    EXPECT_EQ (led.level, 1.0f);
    EXPECT_EQ (led.colourIndex, LEDComponent::pink);
    EXPECT_EQ (led.getTooltip(), "Reduce plugin input signal level by 3.5 dB to prevent plugin output overshoots");

    processor.published[Id::OutputOvershoot] = pair (0.1, 0.1);
    frames (1);
    EXPECT_EQ (led.level, 1.0f);
    EXPECT_EQ (led.colourIndex, LEDComponent::orange);
    EXPECT_TRUE (led.getTooltip().contains ("by 3.5 dB"));

    editor->overshootHoldDb = editor->levelFloorDb; // what a click on the LED does
    frames (1);
    EXPECT_EQ (led.level, 0.0f);
    EXPECT_EQ (led.colourIndex, LEDComponent::pink);
    EXPECT_EQ (led.getTooltip(), "");
}

TEST_F (ProductEditorRefreshTest, PitchMeterTextFollowsTheDisplayModeAndShowsDotsForNoPitch)
{
    const struct
    {
        int pitchType;
        bool imperial;
        double metres;
        juce::String text;
    } cases[] = { { 1, false, 100e-6, "100.0" }, { 1, true, 254e-6, "10.0" }, { 0, false, 100e-6, "10.0" },
                  { 0, true, 254e-6, "1.0" },    { 0, false, 0.0, "..." } };

    for (const auto& c : cases)
    {
        setParameter (P::LatheMeterPitchType, c.pitchType);
        setParameter (P::ImperialDistances, c.imperial ? 1.0 : 0.0);
        processor.published[Id::PitchDistanceValue] = c.metres;
        frames (2, 150);
        EXPECT_EQ (editor->latheMeterPitch.valueLabel.getText(), c.text) << c.pitchType << c.imperial << c.metres;
    }
}

TEST_F (ProductEditorRefreshTest, TheAutomaticTrackingAngleFollowsThePickupGeometry)
{
    const struct
    {
        int pickupType;
        double radius, degrees;
    } cases[] = { { 2, 0.02, 2.0665901991292657 },   { 2, 0.1, -0.6329007722769688 }, { 2, 0.146, 1.626277405381856 },
                  { 3, 0.06, -0.1435392781868785 },  { 3, 0.146, 2.6315134845928156 }, { 4, 0.02, 4.424742441937262 },
                  { 4, 0.1, -0.6703312052223822 },   { 2, 0.25, 6.0 },                 { 4, 0.4, 6.0 } };

    for (const auto& c : cases)
        EXPECT_NEAR (VmrGravoraVeAudioProcessorEditor::automaticTrackingAngle (c.pickupType, c.radius), c.degrees, 1e-9)
            << c.pickupType << " " << c.radius;
}

TEST_F (ProductEditorRefreshTest, ABreakerTripShowsTheIndicatorFromTheNextFrame)
{
    processor.published[Id::BreakerTripped] = true;
    frames();
    EXPECT_TRUE (editor->breakerTripped);
    EXPECT_FALSE (editor->breakerIndicator.isVisible());
    frames (1);
    EXPECT_TRUE (editor->breakerIndicator.isVisible());
}

// A host may ask for a view and never show it, on a display without a window manager,
// whose atoms JUCE needs for any window it makes: the editor makes no window of its own,
// not even when a breaker trip is published to it meanwhile (its bubble is a child).
TEST_F (ProductEditorRefreshTest, AnEditorNotShownPutsNoWindowOnTheDesktop)
{
    auto& desktop = juce::Desktop::getInstance();
    const int windowsBefore = desktop.getNumComponents();
    processor.published[Id::BreakerTripped] = true;

    VmrGravoraVeAudioProcessorEditor unshown (processor, clock);
    for (int i = 0; i < 3; ++i)
    {
        clock.advanceMilliseconds (40);
        unshown.editorTick();
    }
    EXPECT_EQ (desktop.getNumComponents(), windowsBefore);
    EXPECT_FALSE (unshown.messageBubble.isOnDesktop());


    frames (3);
    EXPECT_FALSE (editor->messageBubble.isOnDesktop());
    EXPECT_EQ (editor->messageBubble.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->messageBubble.isVisible());
}

TEST_F (ProductEditorRefreshTest, BypassIsAskedForInEveryFrame)
{
    frames (3);
    EXPECT_EQ (std::count (processor.fetched.begin(), processor.fetched.end(), (int) Id::BypassState), 2);
}

// The shell's tick (preset box, banners, a scale chosen elsewhere) runs in the inspection views too.
TEST_F (ProductEditorRefreshTest, TheShellTickRunsWhileTheMainPageIsHidden)
{
    editor->mainPage.setVisible (false);
    editor->inspectionPage.setVisible (true);
    const int before = editor->getTickCount();
    processor.fetched.clear();

    frames (3);

    EXPECT_EQ (editor->getTickCount(), before + 3);
    EXPECT_EQ (std::count (processor.fetched.begin(), processor.fetched.end(), (int) Id::StereoMeterValue), 0);
}

// A host embeds the editor's window in its own and hides that when the user closes or
// minimises it, keeping the editor: nothing of it runs until the window is back. Frames
// come four times a second only to see whether it is; none mirrors a parameter, paints,
// runs the shell's tick or asks for data, and no tooltip window or X queue waker polls (Ardour
// keeps a closed plug-in window's editor). The first frame back catches up.
TEST_F (ProductEditorRefreshTest, AHiddenHostWindowStopsThePaintWorkAndTheDataRequests)
{
    const auto tooltipWindows = [this]
    {
        const auto& children = editor->getChildren();
        return std::count_if (children.begin(), children.end(),
                              [] (auto* child) { return dynamic_cast<juce::TooltipWindow*> (child) != nullptr; });
    };
    juce::Component host;
    embedEditorIn (host);
    processor.published[Id::OutputLevelsA] = pair (0.5, 0.25);
    processor.published[Id::OutputLevelsB] = pair (0.5, 0.25);
    processor.published[Id::VelocityMeterValues] = pair (0.1, 0.2);
    frames (5); // past the start-up curtain

    host.setVisible (false);
    ASSERT_TRUE (editor->isShowing()) << "JUCE alone cannot tell";
    auto& repaints = testsupport::recordRepaints (*editor);
    processor.published[Id::OutputLevelsA] = pair (0.05, 0.025);
    processor.published[Id::VelocityMeterValues] = pair (0.3, 0.4);
    processor.fetched.clear();
    const auto trim = editor->inputTrimSlider.getValue();
    setParameter (P::InputTrim, 3.0);
    const int before = editor->getTickCount();
    frames (3);

    EXPECT_EQ (editor->getTickCount(), before);
    EXPECT_EQ (editor->getTickInterval(), 250);
    EXPECT_TRUE (repaints.areas.empty());
    EXPECT_TRUE (processor.fetched.empty());
    EXPECT_EQ (editor->inputTrimSlider.getValue(), trim);
    EXPECT_EQ (tooltipWindows(), 0);
    EXPECT_FALSE (editor->queuedEventWaker.has_value());

    host.setVisible (true);
    EXPECT_EQ (framesUntilTickInterval (1000 / editor->getFrameRate()), 1000 / editor->getFrameRate());
    EXPECT_FALSE (repaints.areas.empty());
    EXPECT_GT (std::count (processor.fetched.begin(), processor.fetched.end(), (int) Id::OutputLevelsA), 0);
    EXPECT_NE (editor->inputTrimSlider.getValue(), trim);
    EXPECT_GT (editor->getTickCount(), before);
    EXPECT_EQ (tooltipWindows(), 1);
    EXPECT_TRUE (editor->queuedEventWaker.has_value());
    editor->removeFromDesktop();
}

// A host that closes or minimises the window it embeds the editor's in may keep the editor:
// the dialog goes with the window. A window laid over the editor's is no reason.
TEST_F (ProductEditorRefreshTest, TheDialogGoesWithTheHostsWindowNotUnderAnotherWindow)
{
    frames (5);
    editor->showOverlayInDialog (std::make_unique<EditInstanceNameOverlay> ("RENAME INSTANCE", &processor));
    juce::Component cover;
    coverEditor (cover);
    ASSERT_EQ (framesUntilTickInterval (250), 250);
    EXPECT_NE (editor->dialogHost.getDialog(), nullptr) << "covered, not hidden";
    cover.removeFromDesktop();

    juce::Component host;
    embedEditorIn (host);
    ASSERT_EQ (framesUntilTickInterval (1000 / editor->getFrameRate()), 1000 / editor->getFrameRate());
    ASSERT_NE (editor->dialogHost.getDialog(), nullptr);

    host.setVisible (false);
    ASSERT_EQ (framesUntilTickInterval (250), 250);
    EXPECT_EQ (editor->dialogHost.getDialog(), nullptr);
    editor->removeFromDesktop();
}

// Another window laid over the editor's whole is no change that JUCE sees: X tells the
// editor that its window is fully obscured, and the frames slow down until it is not.
TEST_F (ProductEditorRefreshTest, AWindowCoveringTheEditorWholeSlowsItsFrames)
{
    frames (5);
    ASSERT_EQ (editor->getTickInterval(), 1000 / editor->getFrameRate());

    juce::Component cover;
    coverEditor (cover);
    EXPECT_EQ (framesUntilTickInterval (250), 250);

    cover.setVisible (false);
    EXPECT_EQ (framesUntilTickInterval (1000 / editor->getFrameRate()), 1000 / editor->getFrameRate());
    cover.removeFromDesktop();
}

// The page's own timer wakes the host's GUI thread twenty times a second: it runs only
// while the page shows.
TEST_F (ProductEditorRefreshTest, TheInspectionPageAnimatesOnlyWhileItShows)
{
    for (const auto& [view, running] : { std::pair (2, true), std::pair (0, false), std::pair (1, true) })
    {
        editor->setViewMode (view);
        frames (1);
        EXPECT_EQ (editor->inspectionPage.isTimerRunning(), running) << view;
    }
    editor->setViewMode (0);
}

TEST_F (ProductEditorRefreshTest, HostAutomationFromAnotherThreadMovesItsControlWithinOneFrame)
{
    auto& parameter = processor.controller.getManager().getParameter (P::InputTrim);
    const float target = parameter.valueToNormalised (3.0);
    std::thread host ([&] { processor.hostParameters[(size_t) processor.getHostPosition (P::InputTrim)]->setValue (target); });
    host.join();

    frames (1);

    EXPECT_NEAR (editor->inputTrimSlider.getValue(), target, 1e-6);
}

TEST_F (ProductEditorRefreshTest, TheUnitSwitchRelabelsMetersSlidersAndTheLegendInTheSameFrame)
{
    processor.published[Id::WidthMeterValue] = -25.4e-6; // a 50.8 micrometre groove
    frames (2, 150);
    ASSERT_EQ (editor->latheMeterWidth.valueLabel.getText(), "50.8");

    setParameter (P::ImperialDistances, 1.0);
    frames (1, 10); // no text tick of its own: the switch forces one

    EXPECT_EQ (editor->metricImperialButton.getButtonText(), "Imperial");
    EXPECT_EQ (editor->latheMeterWidth.unitLabel.getText(), "mil");
    EXPECT_EQ (editor->latheMeterWidth.valueLabel.getText(), "2.0");
    EXPECT_TRUE (editor->sineToGeometryGraph.imperial);
    EXPECT_TRUE (editor->inspectionPage.imperialUnits);
    EXPECT_TRUE (editor->inspectionPage.microscope.imperialUnits);
}

TEST_F (ProductEditorRefreshTest, ParametersReachTheirControls)
{
    setParameter (P::PickupType, 1);
    setParameter (P::DiscDiameterType, 0);
    setParameter (P::DiscSpeedRPM, 1);
    setParameter (P::Quality, 1);
    frames (1);

    EXPECT_FALSE (editor->monitorAButton.getToggleState());
    EXPECT_TRUE (editor->monitorBButton.getToggleState());
    EXPECT_FALSE (editor->pickupActiveButton.getToggleState());
    EXPECT_EQ (editor->pickupType.getSelectedId(), 3);
    EXPECT_EQ (editor->discDiameterCombo.getSelectedId(), 1);
    auto& microscope = editor->inspectionPage.microscope;
    EXPECT_EQ (microscope.discSizeIndex, 0);
    EXPECT_NEAR (microscope.discRadius, 0.0875f, 1e-7f);
    EXPECT_EQ (microscope.rpm, 45.0);
    // The microscope's next frame rebuilds the disc at the new size.
    microscope.takeFrameInputs();
    EXPECT_EQ (microscope.renderState.inputs.discRadius, microscope.discRadius);
    EXPECT_TRUE (microscope.renderState.takeDataChange());
    EXPECT_EQ (editor->qualityButton.getButtonText(), "Precise");
    EXPECT_EQ (editor->grooveWidthCombo.getSelectedId(), 1);
}

//==============================================================================
// The disc area.

TEST_F (ProductEditorRefreshTest, SidesOfAtMostASecondOrOfAtLeast2100SecondsOpenTheTimeSetup)
{
    const struct
    {
        const char* end;
        bool setup, pinkEnd;
    } cases[] = { { "0:00:00.000", true, true },
                  { "0:00:01.000", true, true },
                  { "0:00:01.001", false, false },
                  { "0:34:59.999", false, false },
                  { "0:35:00.000", true, false },
                  { "0:35:00.001", true, true } };

    for (const auto& c : cases)
    {
        editor->discTimeSetupOpen = false;
        setSide ("0:00:00.000", c.end);
        processor.published[Id::CoarseModel] = juce::var (makeModel (100, 0.146, 0.06, 0.14, 45.0).get());
        publishPlayhead (0.5);
        frames();
        EXPECT_EQ (editor->discTimeSetupOpen, c.setup) << c.end;
        EXPECT_EQ (editor->discEndValue.findColour (juce::Label::textColourId),
                   c.pinkEnd ? juce::Colour (0xfffe8fb5) : juce::Colour (0xffffffff))
            << c.end;
    }
}

// A side clamped to 35:00 keeps "Ok" dimmed and the disc statistics off: the note under
// "Ok" and both tips say why and which times would do.
TEST_F (ProductEditorRefreshTest, ASpanTheSetupCannotTakeIsExplainedBesideOkAndInTheTips)
{
    setParameter (P::DiscDiameterType, 2);
    setParameter (P::DiscSpeedRPM, 0);
    const struct
    {
        const char *end, *note;
        bool tipped;
    } cases[] = { { "0:35:00.000", "Too long:\nunder 35:00", true },
                  { "0:00:01.000", "Too short:\nover 1 s", true },
                  { "0:20:00.000", "", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.end);
        editor->discTimeSetupOpen = true;
        setSide ("0:00:00.000", c.end);
        processor.published[Id::CoarseModel] = juce::var (makeModel (100, 0.146, 0.06, 0.14, 33.3).get());
        publishPlayhead (0.5);
        frames();
        EXPECT_TRUE (editor->discTimeNote.isVisible());
        EXPECT_EQ (editor->discTimeNote.getText(), c.note);
        EXPECT_EQ (editor->discTimeConfirm.getTooltip().isNotEmpty(), c.tipped);
        EXPECT_EQ (editor->coarseModelButton.getTooltip(), editor->discTimeConfirm.getTooltip());
        EXPECT_EQ (editor->coarseModelButton.isEnabled(), ! c.tipped);
    }
    EXPECT_TRUE (editor->discTimeConfirm.getTooltip().isEmpty());

    setSide ("0:00:00.000", "0:35:00.000");
    frames();
    EXPECT_TRUE (editor->discTimeConfirm.getTooltip().contains ("Set its end before 0:35:00.000"));

    setSide ("0:00:00.000", "0:20:00.000");
    frames();
    editor->buttonClicked (&editor->discTimeConfirm);
    frames();
    EXPECT_FALSE (editor->discTimeNote.isVisible()); // the row of Track Marks has no "Ok"
}

// Markers that an undo, a paste or a side switch put into the state reach the
// side's placement model with the next frame, once.
TEST_F (ProductEditorRefreshTest, MarkersFromAnyStateChangeReachThePlacementModel)
{
    setSide ("0:00:00.000", "0:01:00.000", "0:00:10.000");
    frames();
    processor.commands.clear();
    setSide ("0:00:00.000", "0:01:00.000", "0:00:20.000 0:00:30.000");
    frames (4);

    const auto changes = std::count_if (processor.commands.begin(), processor.commands.end(),
                                        [] (const auto& c) { return c.first == ProcessorCommandId::MarkersChanged; });
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (processor.getCoarseSet (0).getMarkers(), (MarkerSet { 20.0, 30.0 }));
    EXPECT_EQ (editor->editMarkerButton.getButtonText(), "Track Marks (2)");
}

// Every marker removed while the editor was closed: the reopened editor holds none either,
// and still tells the placement model.
TEST_F (ProductEditorRefreshTest, MarkersRemovedWhileTheEditorWasClosedReachThePlacementModel)
{
    setSide ("0:00:00.000", "0:01:00.000", "0:00:10.000");
    frames();
    ASSERT_EQ (processor.getCoarseSet (0).getMarkers(), (MarkerSet { 10.0 }));

    editor->removeFromDesktop();
    editor.reset();
    setSide ("0:00:00.000", "0:01:00.000");
    editor = std::make_unique<VmrGravoraVeAudioProcessorEditor> (processor, clock);
    editor->addToDesktop (0);
    editor->setVisible (true);
    frames();

    EXPECT_TRUE (processor.getCoarseSet (0).getMarkers().empty());
}

// State A was taken before side B existed. With side B selected, every state change shows
// one side: the side buttons keep B, and the timeline, the marker count and list, and the
// span and markers of side B's placement model all agree: A/B states and presets (one stored
// with a side of its own too) leave side B's range and markers, a paste brings its own. Undo
// steps back over the user's changes only: following a range records nothing.
TEST_F (ProductEditorRefreshTest, SidesTimelineMarkersAndModelAgreeAfterEveryStateChange)
{
    namespace Cmd = ProcessorCommandId;
    ToolbarCommands toolbar (processor);
    setSide ("0:00:00.000", "0:10:00.000");
    processor.setDataValue (Cmd::AddSide, 0.0);
    toolbar.copyAb (true);
    toolbar.switchAb();
    processor.setDataValue (Cmd::AddSide, 900.0);
    processor.setDataValue (Cmd::SelectSide, 1);
    processor.setDataValue (Cmd::SetProjectRange, pair (600.0, 1800.0));
    writeMarkersToState ({ 10.0, 20.0, 30.0 }, processor.controller);
    processor.setDataValue (Cmd::MarkersChanged, {});
    frames (4);

    // The next preset carries a side of its own, as presets stored by earlier versions do.
    processor.controller.getManager().slots[1].stringStates = {
        { "project_begin_time_sec", "0:02:00.000" }, { "project_end_time_sec", "0:04:00.000" },
        { "markers", "0:00:05.000 0:00:50.000" } };
    const auto paste = [this]
    {
        editor->pasteStateText ("<VMRGravoraREF project_begin_time_sec=\"0:01:00.000\" "
                                "project_end_time_sec=\"0:05:00.000\" markers=\"0:00:30.000\"/>");
    };
    const struct
    {
        const char* action;
        std::function<void()> act;
        const char *begin, *end;
        int markers;
    } rows[] {
        { "switch to A", [&] { toolbar.switchAb(); }, "0:10:00.000", "0:30:00.000", 3 },
        { "switch to B", [&] { toolbar.switchAb(); }, "0:10:00.000", "0:30:00.000", 3 },
        { "undo the switch", [&] { toolbar.undo(); }, "0:10:00.000", "0:30:00.000", 3 },
        { "redo it", [&] { toolbar.redo(); }, "0:10:00.000", "0:30:00.000", 3 },
        { "next preset", [&] { toolbar.stepPreset (1); }, "0:10:00.000", "0:30:00.000", 3 },
        { "undo the preset", [&] { toolbar.undo(); }, "0:10:00.000", "0:30:00.000", 3 },
        { "paste", paste, "0:01:00.000", "0:05:00.000", 1 },
        { "undo the paste", [&] { toolbar.undo(); }, "0:10:00.000", "0:30:00.000", 3 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.action);
        row.act();
        frames (4);

        EXPECT_TRUE (editor->discSideButtonB.isVisible());
        EXPECT_TRUE (editor->discSideButtonB.getToggleState());
        EXPECT_FALSE (editor->discSideButton.getToggleState());

        const double begin = parseMarkerTime (row.begin), end = parseMarkerTime (row.end);
        EXPECT_EQ (editor->discStartValue.getText(), row.begin);
        EXPECT_EQ (editor->discEndValue.getText(), row.end);
        EXPECT_EQ (editor->playheadProgressBar.totalLength, end - begin);
        EXPECT_EQ (editor->editMarkerButton.getButtonText(), "Track Marks (" + juce::String (row.markers) + ")");
        EXPECT_EQ ((int) editor->markerPanel.listContent.markerTimes.size(), row.markers);
        EXPECT_EQ ((int) editor->playheadProgressBar.markerTimes.size(), row.markers);

        const auto& side = processor.getCoarseSet (1);
        EXPECT_EQ (processor.engine.model->selectedSide, 1);
        EXPECT_DOUBLE_EQ ((double) side.getBeginSample() / side.getSampleRate(), begin);
        EXPECT_DOUBLE_EQ ((double) side.getEndSample() / side.getSampleRate(), end);
        EXPECT_EQ ((int) side.getMarkers().size(), row.markers);
    }
}

TEST_F (ProductEditorRefreshTest, MarkersSplitTheTimelineAndCountDown)
{
    setSide ("0:00:00.000", "0:01:00.000", "0:00:10.000 0:00:11.000");
    publishPlayhead (10.0 - 3.4);
    frames();

    const auto& bar = editor->playheadProgressBar;
    ASSERT_EQ (bar.contentSections.size(), 2);
    EXPECT_EQ (bar.contentSections[0], juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 1.0f));
    EXPECT_EQ (bar.contentSections[1], juce::Rectangle<float> (13.0f, 0.0f, 47.0f, 1.0f));
    ASSERT_EQ (bar.markerSections.size(), 2);
    EXPECT_EQ (bar.markerSections[0], juce::Rectangle<float> (10.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_EQ (bar.markerSections[1], juce::Rectangle<float> (11.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_EQ (editor->editMarkerButton.getButtonText(), "Track Marks (2)");

    const struct
    {
        double position;
        int pickupType;
        juce::String text;
        float alpha;
    } countdown[] = { { 6.6, 0, "Marker in 3 sec", 127.0f / 255.0f }, { 9.2, 0, "Marker Section", 1.0f },
                      { 10.5, 0, "Marker Section", 1.0f },             { 11.9, 0, "Marker Section", 1.0f },
                      { 12.5, 0, "", 1.0f }, { 2.0, 0, "", 1.0f }, { 9.2, 2, "", 1.0f } };
    for (const auto& c : countdown)
    {
        setParameter (P::PickupType, c.pickupType);
        publishPlayhead (c.position);
        frames (1);
        EXPECT_EQ (editor->markerCountdownLabel.getText(), c.text) << c.position;
        EXPECT_NEAR (editor->markerCountdownLabel.getAlpha(), c.alpha, 0.01f) << c.position;
    }
}

TEST_F (ProductEditorRefreshTest, AModelGivesUsageRemainingTimeAndTheDiscPosition)
{
    setSide ("0:00:00.000", "0:10:00.000");
    // 600 s used a quarter of the radius span: 1800 s remain.
    processor.published[Id::CoarseModel] = juce::var (makeModel (195 * 600, 0.146, 0.066, 0.126, 33.333333333333336).get());
    publishPlayhead (300.0);
    frames();

    EXPECT_EQ (editor->discConsumptionValue.getText(), "25.0 %");
    EXPECT_EQ (editor->discCapacityValueLabel.getText(), "0:30:00.000");
    EXPECT_EQ (editor->discPositionValue.getText(), "0:05:00.000");
    EXPECT_EQ (editor->discDurationLabel.getText(), "0:10:00.000");
    EXPECT_TRUE (editor->discPositionDiameterLabel.getText().startsWith ("27.2 cm ("));
    EXPECT_EQ (editor->playheadProgressBar.playheadTime, 300.0);
    EXPECT_TRUE (editor->coarseModelButton.isEnabled());
}

// The remaining time extrapolates the groove the model places over the time it places, also
// when the model still covers another span than the side (the model for a new range comes
// frames later; the longest side caps it).
TEST_F (ProductEditorRefreshTest, TheRemainingTimeExtrapolatesTheSpanTheModelPlaces)
{
    struct Case
    {
        const char* side;
        int points;
        double lastRadius, remaining, tolerance;
    };
    // Radii of a 12" side, as the processor places it.
    const double outer = 0.1463, inner = 0.0532, span = outer - inner;
    const Case cases[] = {
        { "0:10:00.000", 195 * 600, outer - span / 4, 1800.0, 0.01 },       // the model covers the side
        { "0:04:00.000", 195, 0.146257165, 2172.456, 0.01 },                 // one second placed of a silent side
        { "0:04:00.000", 195 * 60, outer - span * 0.15, 340.0, 0.01 },      // a minute placed of four
        { "3:00:00.000", 195 * 7200, outer - span * 2 / 3, 3600.0, 0.01 },  // two hours, the longest side
    };
    for (const auto& c : cases)
    {
        setSide ("0:00:00.000", c.side);
        processor.published[Id::CoarseModel] = juce::var (makeModel (c.points, outer, inner, c.lastRadius, 33.333333333333336).get());
        publishPlayhead (10.0);
        frames();
        EXPECT_NEAR (parseMarkerTime (editor->discCapacityValueLabel.getText()), c.remaining, c.tolerance) << c.side << " " << c.points;
    }
}

// A fresh side serves a model without points, speed or radius span.
TEST_F (ProductEditorRefreshTest, AnEmptyModelShowsDashes)
{
    setSide ("0:00:00.000", "0:10:00.000");
    processor.published[Id::CoarseModel] = juce::var (makeModel (0, 0.0, 0.0, 0.0, 0.0).get());
    publishPlayhead (12.0);
    frames();

    for (auto* label : { &editor->discConsumptionValue, &editor->discCapacityValueLabel,
                         &editor->discPositionDiameterLabel, &editor->discDurationDiameterLabel,
                         &editor->discCapacityDistanceLabel })
        EXPECT_EQ (label->getText(), "-");
    EXPECT_EQ (editor->discPositionValue.getText(), "0:00:12.000");
}

TEST_F (ProductEditorRefreshTest, PreviewBufferAndManualCapacityTexts)
{
    setParameter (P::LatheActive, 1.0);
    processor.published[Id::PreviewBufferFill] = 0.426;
    setParameter (P::HostPlayHeadSync, 0.0);
    processor.published[Id::DiscCapacityValue] = -125.6;
    frames (3);

    EXPECT_TRUE (editor->previewBufferLabel.isVisible());
    EXPECT_EQ (editor->previewBufferLabel.getText(), "Preview Buffer\n43 %");
    EXPECT_EQ (editor->discCapacityValueLabel.getText(), "-02:06.000");
    EXPECT_TRUE (editor->fixedPositionSlider.isVisible());
    EXPECT_FALSE (editor->playheadProgressBar.isVisible());
    EXPECT_FALSE (editor->coarseModelButton.isEnabled());

    processor.published[Id::PreviewBufferFill] = 1.0;
    processor.published[Id::DiscCapacityValue] = 0.0;
    frames (1);
    EXPECT_FALSE (editor->previewBufferLabel.isVisible());
    EXPECT_EQ (editor->discCapacityValueLabel.getText(), "...");

    setParameter (P::HostPlayHeadSync, 1.0);
    frames (1);
    EXPECT_FALSE (editor->fixedPositionSlider.isVisible());
    EXPECT_TRUE (editor->playheadProgressBar.isVisible());
}

// A side button that cannot act is dimmed, and its tip says why.
TEST_F (ProductEditorRefreshTest, SideButtonsFollowTheProcessorsSides)
{
    frames (1);
    EXPECT_TRUE (editor->discSideButton.isVisible());
    EXPECT_FALSE (editor->discSideButtonB.isVisible());
    EXPECT_EQ (editor->discSideButton.getButtonText(), "A");
    for (auto* button : { &editor->addDiscSideButton, &editor->deleteDiscSideButton })
    {
        EXPECT_EQ (button->getAlpha(), 1.0f);
        EXPECT_EQ (button->getTooltip(), juce::String());
    }

    processor.setDataValue (ProcessorCommandId::AddSide, 1300.0);
    frames (1);
    EXPECT_TRUE (editor->discSideButtonB.isVisible());
    EXPECT_FALSE (editor->addDiscSideButton.isEnabled());
    EXPECT_LT (editor->addDiscSideButton.getAlpha(), 0.5f);
    EXPECT_EQ (editor->addDiscSideButton.getTooltip(), "The disc has both its sides, A and B.");
    EXPECT_EQ (editor->deleteDiscSideButton.getAlpha(), 1.0f);
    EXPECT_EQ (editor->discStartCaption.getText(), "Side Start");
    ASSERT_EQ (editor->inspectionPage.discSideCombo.getNumItems(), 2);
    EXPECT_EQ (editor->inspectionPage.discSideCombo.getItemText (1), "Side B");
    EXPECT_EQ (editor->addDiscSideButton.getX(), 324);

    processor.setDataValue (ProcessorCommandId::DeleteSide, 1);
    processor.setDataValue (ProcessorCommandId::DeleteSide, 0);
    frames (1);
    EXPECT_FALSE (editor->deleteDiscSideButton.isEnabled());
    EXPECT_LT (editor->deleteDiscSideButton.getAlpha(), 0.5f);
    EXPECT_EQ (editor->deleteDiscSideButton.getTooltip(), "No side is set up: there is none to delete.");
    EXPECT_EQ (editor->addDiscSideButton.getAlpha(), 1.0f);
}

// A click on a side button asks the processor for that side; the lit button is the side
// it selected. A click on the lit one, the selected side, keeps it lit.
TEST_F (ProductEditorRefreshTest, TheLitSideButtonIsTheSelectedSideWhicheverIsClicked)
{
    processor.setDataValue (ProcessorCommandId::AddSide, 1300.0);
    processor.setDataValue (ProcessorCommandId::SelectSide, 0);
    frames (1);
    const auto lit = [&]
    {
        juce::String shown;
        for (auto* button : { &editor->discSideButton, &editor->discSideButtonB })
            shown << (button->getToggleState() ? button->getButtonText() : "-");
        return shown;
    };
    ASSERT_EQ (lit(), "A-");

    const struct
    {
        const char* click;
        int selected;
        const char* lit;
    } rows[] = { { "A", 0, "A-" }, { "B", 1, "-B" }, { "B", 1, "-B" }, { "A", 0, "A-" }, { "A", 0, "A-" } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.click);
        auto& button = juce::String (row.click) == "A" ? editor->discSideButton : editor->discSideButtonB;
        testsupport::clickThroughPeer (*editor, editor->getLocalPoint (&button, button.getLocalBounds().getCentre()));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        frames (2);
        EXPECT_EQ (processor.sides.selectedSide.load(), row.selected);
        EXPECT_EQ (lit(), row.lit);
    }
}

TEST_F (ProductEditorRefreshTest, TheBreakerMessageFollowsTheBreakerSetting)
{
    const struct
    {
        int setting;
        const char* opening;
    } cases[] = { { 0, "The circuit breaker tripped, lathe deactivated." },
                  { 1, "Warning: The circuit breaker would now trip." },
                  { 2, "The circuit breaker tripped, lathe deactivated." } };

    for (const auto& c : cases)
    {
        const auto text = VmrGravoraVeAudioProcessorEditor::breakerMessage (c.setting);
        EXPECT_TRUE (text.startsWith (c.opening)) << c.setting;
        EXPECT_TRUE (text.contains ("\r\n\r\nReduce the input gain")) << c.setting;
    }
}

TEST_F (ProductEditorRefreshTest, TheMicroscopeButtonNamesTheInspectableStretch)
{
    const struct
    {
        juce::var seconds;
        juce::String text;
        bool enabled;
    } cases[] = { { 7.46, "Inspect last 7.4 s", true }, { 0.4, "Inspect last 0.4 s", false },
                  { 0.0, "...", false },                { juce::var(), "...", false } };

    for (const auto& c : cases)
    {
        processor.published[Id::ModelPositionSec] = c.seconds;
        frames();
        EXPECT_EQ (editor->microscopeButton.getButtonText(), c.text);
        EXPECT_EQ (editor->microscopeButton.isEnabled(), c.enabled) << c.text;
    }
}

// A programme cut through the lathe: a second later the meters and the disc show otherwise.
TEST (ProductEditorPlaying, TwoPicturesASecondApartDifferInTheMetersAndTheDisc)
{
    VmrGravoraVeAudioProcessor processor;
    processor.controller.setStringStates (
        { { "project_begin_time_sec", "0:00:00.000" }, { "project_end_time_sec", "0:12:00.000" } }, false);
    VmrGravoraVeAudioProcessorEditor editor (processor);
    editor.addToDesktop (0);
    editor.setVisible (true);
    constexpr int block = 1920;
    processor.prepareToPlay (48000.0, block);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    std::int64_t sample = 0;

    const auto playSeconds = [&] (int seconds)
    {
        for (int frame = 0; frame < seconds * 25; ++frame)
        {
            for (int i = 0; i < block; ++i, ++sample)
            {
                const double t = (double) sample / 48000.0;
                const auto level = (float) (0.25 + 0.2 * std::sin (t * 2.3));
                buffer.setSample (0, i, level * (float) std::sin (t * 2.0 * juce::MathConstants<double>::pi * 220.0));
                buffer.setSample (1, i, level * (float) std::sin (t * 2.0 * juce::MathConstants<double>::pi * 330.0));
            }
            processor.processBlock (buffer, midi);
            editor.editorTick();
        }
        return editor.createComponentSnapshot (editor.getLocalBounds());
    };

    const auto before = playSeconds (3);
    const auto after = playSeconds (1);
    const auto differs = [&] (juce::Component& c)
    {
        const auto area = editor.getLocalArea (&c, c.getLocalBounds());
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
        return changed;
    };

    EXPECT_GT (differs (editor.meterBackground), 50);
    EXPECT_GT (differs (editor.turntable), 50);
    editor.removeFromDesktop();
    processor.releaseResources();
}

// In the disc-statistics view only the page's play head follows the host, also when the
// editor has not shown the main page since the position was last asked for.
TEST_F (ProductEditorRefreshTest, TheStatisticsViewFollowsThePlayHeadWithItsPreRoll)
{
    setSide ("0:01:00.000", "0:11:00.000");
    setParameter (P::DiscSpeedRPM, 1); // 45 rpm: 4/3 s a revolution
    editor->setViewMode (2);
    editor->inspectionPage.playheadReadCoarseButton.setToggleState (true, juce::dontSendNotification);
    editor->inspectionPage.prerollRevolutions[0] = 3.0;
    // A ten-minute series, so that the play head has room to move.
    juce::AudioBuffer<float> series (4, 6000);
    series.clear();
    editor->inspectionPage.setSeriesData (series, 10.0, 0.0);
    publishPlayhead (75.0);

    frames (3);

    EXPECT_NEAR (editor->inspectionPage.playHeadOverlay.position, 15.0 + 4.0, 1e-9);
    EXPECT_EQ (std::count (processor.fetched.begin(), processor.fetched.end(), (int) Id::OutputLevelsA), 0);
}

namespace
{
// Two disc sides, A [0, 60.011] and B [60, 120.011], each with its own model of 11,703
// points, shown in the disc-statistics view.
struct TwoSides
{
    static void select (FakeDataProcessor& processor, int side)
    {
        processor.sides.selectedSide = side;
        processor.controller.setStringStates ({ { "project_begin_time_sec", side == 0 ? "0:00:00.000" : "0:01:00.000" },
                                                { "project_end_time_sec", side == 0 ? "0:01:00.011" : "0:02:00.011" } },
                                              false);
        processor.published[Id::CoarseModel] =
            juce::var (makeModel (11703, 0.1463, 0.0532, side == 0 ? 0.144 : 0.142, 33.333333333333336).get());
    }

    explicit TwoSides (FakeDataProcessor& p)
    {
        p.sides.implicitSingleSide = false;
        p.sides.discSides.assign (2, DiscSideEntry {});
        p.sides.discSides[0].end = 60.011;
        p.sides.discSides[1].begin = 60.0;
        p.sides.discSides[1].end = 120.011;
    }
};
} // namespace

// Choosing another side in the page's menu shows that side's series on that side's time
// axis, its end as everywhere else, and the play head where the host is on it; a play head
// the user moved on one side stays there when the same side's model is refreshed.
TEST_F (ProductEditorRefreshTest, TheDiscStatisticsShowTheSideChosenInTheirMenu)
{
    TwoSides sides (processor);
    TwoSides::select (processor, 1);
    publishPlayhead (90.0, false);
    frames();
    editor->setViewMode (2);
    frames();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    auto& page = editor->inspectionPage;
    EXPECT_EQ (page.lengthLabel.getText(), "/  02:00.011");
    EXPECT_EQ (page.positionValueLabel.getText(), "01:30.000");
    page.playHeadOverlay.setPositionSec (40.0, true, PositionOrigin::OverlayMouseDown);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    editor->coarseModelRefreshClicked();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (page.positionValueLabel.getText(), "01:40.000");

    TwoSides::select (processor, 0);
    frames();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (page.seriesStartSec, 0.0);
    EXPECT_EQ (page.waveformRulers.seriesStart, 0.0);
    EXPECT_EQ (page.lengthLabel.getText(), "/  01:00.011");
    // The host stands at 1:30, past side A's end: the play head stands at the end.
    EXPECT_EQ (page.positionValueLabel.getText(), "01:00.011");
    EXPECT_DOUBLE_EQ (page.playHeadOverlay.length, 60.011);
}

// A host whose transport stopped past both sides (A 0:00-2:00, B 2:00-4:00, stopped at
// 4:10) with side B on the statistics page: the side chosen in the page's menu is the side
// shown, its play head on that side (at its end, where the host is past it) and its axis,
// and the page's buttons stay usable.
TEST (ProductEditorSides, TheStatisticsShowTheSideChosenInTheMenuWithTheHostPastBothSides)
{
    namespace Cmd = ProcessorCommandId;
    testsupport::ManualClock clock;
    clock.setMilliseconds (1000000);
    CommandRecordingProcessor processor;
    testsupport::FakePlayHead host;
    host.seconds = 250.0;
    host.playing = false;
    processor.setPlayHead (&host);
    processor.prepareToPlay (48000.0, 512);
    processor.controller.setStringStates ({ { "project_begin_time_sec", "0:00:00.000" }, { "project_end_time_sec", "0:02:00.000" } },
                                          false);
    processor.setDataValue (Cmd::AddSide, 120.0);
    processor.setDataValue (Cmd::SelectSide, 1);
    processor.setDataValue (Cmd::SetProjectRange, pair (120.0, 240.0));

    VmrGravoraVeAudioProcessorEditor editor (processor, clock);
    editor.addToDesktop (0);
    editor.setVisible (true);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto frames = [&] (int count)
    {
        for (int i = 0; i < count; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            clock.advanceMilliseconds (40);
            editor.editorTick();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    };
    frames (3);
    editor.setViewMode (2);
    frames (3);
    auto& page = editor.inspectionPage;
    ASSERT_EQ (page.discSideCombo.getNumItems(), 2);
    EXPECT_EQ (page.seriesStartSec, 120.0);
    EXPECT_EQ (page.positionValueLabel.getText(), "04:00.000");

    struct Choice
    {
        int id;
        double start;
        const char *length, *position;
    };
    for (const auto& c : { Choice { 1, 0.0, "/  02:00.000", "02:00.000" }, Choice { 2, 120.0, "/  04:00.000", "04:00.000" } })
    {
        page.discSideCombo.setSelectedId (c.id, juce::sendNotificationSync);
        frames (3);
        const auto side = juce::String ("side ") + (char) ('A' + c.id - 1);
        EXPECT_EQ (processor.sides.selectedSide.load(), c.id - 1) << side;
        EXPECT_EQ (page.discSideCombo.getSelectedId(), c.id) << side;
        EXPECT_EQ (page.seriesStartSec, c.start) << side;
        EXPECT_EQ (page.waveformRulers.seriesStart, c.start) << side;
        EXPECT_EQ (page.lengthLabel.getText(), c.length) << side;
        EXPECT_EQ (page.positionValueLabel.getText(), c.position) << side;
        for (auto* button : std::initializer_list<juce::Component*> { &page.backToLatheButton, &page.playheadReadCoarseButton,
                                                                      &page.viewReportButton })
            EXPECT_TRUE (button->isEnabled() && button->isVisible()) << side << ": " << button->getName();
        EXPECT_TRUE (page.playheadReadCoarseButton.getToggleState()) << side;
    }
    editor.removeFromDesktop();
    processor.setPlayHead (nullptr);
}

// While the side is cut its model grows; the statistics view shows each newer model within
// a second, without a click on its refresh button.
TEST_F (ProductEditorRefreshTest, TheDiscStatisticsFollowTheModelWhilePlaying)
{
    setSide ("0:00:00.000", "0:02:00.000");
    processor.published[Id::CoarseModel] = juce::var (makeModel (195 * 60, 0.1463, 0.0532, 0.145, 33.333333333333336).get());
    publishPlayhead (30.0);
    frames();
    editor->setViewMode (2);
    frames();
    EXPECT_EQ (editor->inspectionPage.microscope.getCoarseModelPoints().size(), (size_t) 195 * 60);

    processor.published[Id::CoarseModel] = juce::var (makeModel (195 * 120, 0.1463, 0.0532, 0.144, 33.333333333333336).get());
    frames (30); // 1.2 s
    EXPECT_EQ (editor->inspectionPage.microscope.getCoarseModelPoints().size(), (size_t) 195 * 120);
    EXPECT_EQ (editor->coarseSeries.getNumSamples(), 195 * 120);
}

// The trip's bubble grows with the editor's scale, as the rest of the editor does.
TEST_F (ProductEditorRefreshTest, TheBreakerBubbleFollowsTheEditorsScale)
{
    processor.published[Id::BreakerTripped] = true;
    std::vector<int> heights;
    for (const float scale : testsupport::uiScales)
    {
        editor->setUIScale (scale);
        editor->breakerTripped = false;
        editor->messageBubble.setVisible (false);
        frames();
        ASSERT_TRUE (editor->messageBubble.isVisible()) << scale;
        heights.push_back (editor->messageBubble.getHeight());
    }
    // The bubble's frame and arrow keep their size: the text alone scales.
    EXPECT_GE (heights[1], (int) (1.15f * (float) heights[0]));
    EXPECT_GE (heights[2], (int) (1.35f * (float) heights[0]));
}

// The bubble of a trip belongs to its own editor: it goes where the host takes that editor's
// window and never shows over another instance.
TEST_F (ProductEditorRefreshTest, ABreakerBubbleStaysInsideItsOwnEditor)
{
    FakeDataProcessor otherProcessor;
    VmrGravoraVeAudioProcessorEditor other (otherProcessor, clock);
    other.addToDesktop (0);
    other.setVisible (true);

    processor.published[Id::BreakerTripped] = true;
    frames();
    ASSERT_TRUE (editor->messageBubble.isVisible());
    EXPECT_EQ (editor->messageBubble.getParentComponent(), editor.get());
    EXPECT_FALSE (editor->messageBubble.isOnDesktop());
    editor->setViewMode (2); // the indicator it points at is out of sight
    EXPECT_FALSE (editor->messageBubble.isVisible());
    editor->setViewMode (0);
    editor->messageBubble.setVisible (true);

    editor->setVisible (false); // the host hides the first instance's window
    for (int i = 0; i < 3; ++i)
        other.editorTick();
    EXPECT_FALSE (editor->messageBubble.isShowing());
    EXPECT_FALSE (other.messageBubble.isVisible());
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
    {
        auto* c = juce::Desktop::getInstance().getComponent (i);
        EXPECT_FALSE (dynamic_cast<juce::BubbleComponent*> (c) != nullptr && c->isShowing());
    }
    other.removeFromDesktop();
}

// A trip in "Action" stops the cut until the breaker is reset: the banner says so in every
// view, and its link resets the breaker.
TEST_F (ProductEditorRefreshTest, ATripInActionShowsABannerInEveryView)
{
    const auto bannerText = [this] { return editor->infoBanner != nullptr ? editor->infoBanner->text : juce::String(); };
    const auto silentText = VmrGravoraVeAudioProcessorEditor::breakerBannerText (TrippedOutput::silence);
    setParameter (P::CircuitBreaker, 1); // "Indication": the output plays on
    processor.published[Id::BreakerTripped] = true;
    frames (3);
    EXPECT_TRUE (editor->breakerIndicator.isVisible());
    EXPECT_EQ (bannerText(), "");

    processor.published[Id::BreakerTripped] = false;
    editor->actionListenerCallback (VmrGravoraVeAudioProcessorEditor::breakerBannerLink);
    setParameter (P::CircuitBreaker, 2);
    frames (1);
    processor.published[Id::BreakerTripped] = true;
    editor->setViewMode (2);
    frames (3);
    EXPECT_EQ (bannerText(), silentText);
    EXPECT_FALSE (editor->messageBubble.isVisible()); // it points at the hidden main page
    editor->setViewMode (1);
    frames (2);
    EXPECT_EQ (bannerText(), silentText);

    // Another banner takes the row for its time; the breaker's comes back after it.
    editor->showInfoBanner (juce::Colours::green, "random seed updated", {}, 3000, false);
    frames (2);
    EXPECT_EQ (bannerText(), "random seed updated");
    editor->closeInfoBanner();
    frames (1);
    EXPECT_EQ (bannerText(), silentText);

    // Closed by the user, it stays closed for this trip.
    editor->closeInfoBanner();
    frames (3);
    EXPECT_EQ (bannerText(), "");

    processor.published[Id::BreakerTripped] = false;
    processor.commands.clear();
    editor->actionListenerCallback (VmrGravoraVeAudioProcessorEditor::breakerBannerLink);
    ASSERT_EQ (processor.commands.size(), 1u);
    EXPECT_EQ (processor.commands[0].first, ProcessorCommandId::ResetCircuitBreaker);

    // The next trip shows it again; its link resets the breaker and takes it away.
    processor.published[Id::BreakerTripped] = true;
    frames (3);
    EXPECT_EQ (bannerText(), silentText);
    processor.published[Id::BreakerTripped] = false;
    editor->actionListenerCallback (VmrGravoraVeAudioProcessorEditor::breakerBannerLink);
    EXPECT_EQ (bannerText(), "");
    EXPECT_FALSE (editor->breakerTripped);
}

// The banner tells what the tripped breaker leaves playing, as the processor reports it,
// and follows a change of monitor while the trip lasts.
TEST_F (ProductEditorRefreshTest, TheBreakerBannerSaysWhatTheOutputPlays)
{
    struct Case
    {
        int output;
        const char* says;
    };
    const Case cases[] = { { TrippedOutput::silence, "the output is silent" },
                           { TrippedOutput::input, "the input plays on" },
                           { TrippedOutput::limitedFeedback, "feedback plays limited" },
                           { TrippedOutput::silence, "the output is silent" } };
    setParameter (P::CircuitBreaker, 2);
    processor.published[Id::BreakerTripped] = true;
    for (const auto& c : cases)
    {
        processor.published[Id::TrippedOutput] = c.output;
        frames (3);
        ASSERT_NE (editor->infoBanner, nullptr) << c.says;
        EXPECT_EQ (editor->infoBanner->text, VmrGravoraVeAudioProcessorEditor::breakerBannerText (c.output));
        EXPECT_TRUE (editor->infoBanner->text.contains (c.says)) << editor->infoBanner->text;
        EXPECT_EQ (editor->infoBanner->link, VmrGravoraVeAudioProcessorEditor::breakerBannerLink);
    }
    EXPECT_TRUE (editor->breakerTripped);
}

// At every scale a standing banner lies between the toolbar's controls, alone or with the
// other one waiting: each control stays in sight and takes the mouse, the banner's text
// fits whole, and clicks where the preset box and the quality button are open their menus
// without resetting the breaker.
TEST_F (ProductEditorRefreshTest, TheToolbarBannersLeaveEveryToolbarControlFree)
{
    struct Case
    {
        const char* what;
        bool tripped, latencyWaits;
        juce::Colour colour;
        juce::String text;
    };
    const auto latency = 999999; // more digits than any latency the product reports
    const auto breakerText = VmrGravoraVeAudioProcessorEditor::breakerBannerText (TrippedOutput::limitedFeedback);
    const auto latencyColour = juce::Colours::greenyellow.withSaturation (0.5f);
    const Case cases[] = {
        { "latency", false, true, latencyColour, VeltmoorEditor::latencyNotice (latency) },
        { "both", true, true, juce::Colours::red, breakerText },
        { "breaker", true, false, juce::Colours::red, breakerText }, // its longest text
    };
    auto& e = *editor;
    setParameter (P::CircuitBreaker, 2);
    processor.published[Id::TrippedOutput] = (int) TrippedOutput::limitedFeedback;
    frames (4); // past the start-up cover, which takes every click
    auto& holdBack = processor.latencyHoldBack;
    const int told = holdBack.requestedLatency();
    holdBack.followTransport (true);
    for (const auto& c : cases)
    {
        processor.published[Id::BreakerTripped] = c.tripped;
        holdBack.request (c.latencyWaits ? latency : told);
        for (const float scale : testsupport::uiScales)
        {
            SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (scale));
            e.setUIScale (scale);
            frames (3);
            ASSERT_NE (e.infoBanner, nullptr);
            auto& banner = *e.infoBanner;
            EXPECT_EQ (banner.text, c.text);
            const auto area = banner.getBounds();
            EXPECT_EQ (area.getY(), 0);
            EXPECT_EQ (area.getHeight(), e.toolbarHeight);
            EXPECT_LE (makeRegularFont (banner.textHeight()).getStringWidthFloat (banner.text), (float) banner.textWidth());
            EXPECT_GE (banner.textHeight(), 12.0f * scale);

            const auto image = e.createComponentSnapshot (e.getLocalBounds());
            const auto bannerColour = InfoBanner::backgroundFor (c.colour);
            EXPECT_TRUE (testsupport::coloursClose (image.getPixelAt (area.getX() + 2, area.getCentreY()), bannerColour, 2));
            const std::pair<const char*, juce::Component*> controls[] = {
                { "undo", &e.undoButton },         { "redo", &e.redoButton },
                { "preset box", &e.presetBox },    { "previous preset", &e.previousPresetButton },
                { "next preset", &e.nextPresetButton }, { "A", &e.stateAButton },
                { "B", &e.stateBButton },          { "A to B", &e.copyAToBButton },
                { "B to A", &e.copyBToAButton },   { "Reset", &e.resetButton },
                { "quality", &e.qualityButton },   { "units", &e.metricImperialButton },
                { "help", &e.helpButton },         { "settings", &e.settingsButton },
            };
            for (const auto& [name, control] : controls)
            {
                if (! control->isVisible())
                    continue; // one of each A/B pair shows
                const auto bounds = control->getBounds();
                EXPECT_FALSE (bounds.intersects (area)) << name;
                auto* hit = e.getComponentAt (bounds.getCentre());
                EXPECT_TRUE (hit == control || control->isParentOf (hit)) << name;
                for (const auto corner : { bounds.getTopLeft(), bounds.getBottomRight() - juce::Point<int> (1, 1) })
                    EXPECT_FALSE (testsupport::coloursClose (image.getPixelAt (corner.x, corner.y), bannerColour, 8))
                        << name << " " << corner.toString();
            }

            for (auto* menuControl : std::initializer_list<juce::Component*> { &e.presetBox, &e.qualityButton })
            {
                processor.commands.clear();
                testsupport::clickThroughPeer (e, menuControl->getBounds().getCentre());
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << menuControl->getName() << ": its menu opened";
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                for (const auto& command : processor.commands)
                    EXPECT_NE (command.first, ProcessorCommandId::ResetCircuitBreaker);
            }
            EXPECT_EQ (e.breakerTripped, c.tripped);
            ASSERT_NE (e.infoBanner, nullptr);
            EXPECT_EQ (e.infoBanner->text, c.text);
        }
    }
}

// A tripped breaker goes before a latency change that waits: its banner takes the toolbar's
// gap from the notice and keeps it while the latency changes again; the notice, with the
// latency that waits then, comes back once the breaker is reset or its banner closed.
TEST_F (ProductEditorRefreshTest, TheBreakerBannerGoesBeforeTheLatencyNotice)
{
    const auto bannerText = [this] { return editor->infoBanner != nullptr ? editor->infoBanner->text : juce::String(); };
    const auto breakerText = VmrGravoraVeAudioProcessorEditor::breakerBannerText (TrippedOutput::silence);
    auto& latency = processor.latencyHoldBack;
    setParameter (P::CircuitBreaker, 2);
    frames (1);
    const int told = latency.requestedLatency();
    latency.followTransport (true);
    latency.request (4096);
    frames (3);
    EXPECT_EQ (bannerText(), VeltmoorEditor::latencyNotice (4096));

    processor.published[Id::BreakerTripped] = true;
    frames (3);
    EXPECT_EQ (bannerText(), breakerText) << "a trip takes the gap from the notice";
    latency.request (8192);
    frames (3);
    EXPECT_EQ (bannerText(), breakerText) << "a new latency waits behind the breaker";

    processor.published[Id::BreakerTripped] = false;
    editor->actionListenerCallback (VmrGravoraVeAudioProcessorEditor::breakerBannerLink);
    frames (1);
    EXPECT_EQ (bannerText(), VeltmoorEditor::latencyNotice (8192)) << "back after the reset";

    // Closed by the user, the breaker's banner stays closed for this trip, the notice beside it.
    processor.published[Id::BreakerTripped] = true;
    frames (3);
    EXPECT_EQ (bannerText(), breakerText);
    editor->closeInfoBanner();
    frames (3);
    EXPECT_EQ (bannerText(), VeltmoorEditor::latencyNotice (8192));
    latency.request (told); // taken back: nothing waits any more
    frames (3);
    EXPECT_EQ (bannerText(), "");
}
