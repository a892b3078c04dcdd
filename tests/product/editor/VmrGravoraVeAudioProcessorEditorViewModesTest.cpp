#include "ProductEditorFixture.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/ProductParameters.h"

namespace
{
using P = ProductParameters::Index;
using ViewModesTest = ProductEditorFixture;

CoarsePlacementModel::Ptr makeModel (int n)
{
    CoarsePlacementModel::Ptr model (new CoarsePlacementModel());
    model->points.resize ((size_t) n);
    model->count = n;
    model->outerRadius = 0.146;
    model->innerRadius = 0.06;
    for (int i = 0; i < n; ++i)
        model->points[(size_t) i] = { 0.145 - i * 1e-6, -25e-6, -3e-6, 4e-6, -5e-6, 0.0, 0.2 };
    return model;
}

// Blocks of a sine on each channel (its phase step per sample) at 48 kHz through the
// processor, with afterBlock run after each.
void cutSines (VmrGravoraVeAudioProcessor& processor, int blocks, int size, float leftStep, float rightStep,
               const std::function<void()>& afterBlock = {})
{
    processor.prepareToPlay (48000.0, size);
    juce::AudioBuffer<float> audio (2, size);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < size; ++i)
                audio.setSample (ch, i, 0.3f * std::sin ((float) (block * size + i) * (ch == 0 ? leftStep : rightStep)));
        processor.processBlock (audio, midi);
        if (afterBlock)
            afterBlock();
    }
}

// Whether the microscope's next frame rebuilds its scene for newly handed-in data.
bool nextFrameRebuilds (MicroscopeComponent& microscope)
{
    microscope.takeFrameInputs();
    return microscope.renderState.takeDataChange();
}
} // namespace

TEST_F (ViewModesTest, TheCurrentViewOnlyRefreshesTheProjectName)
{
    auto editor = makeEditor();
    processor.commands.clear();
    processor.projectName = "Album Side";
    editor->setViewMode (0);
    EXPECT_EQ (editor->inspectionPage.projectNameEditor.getText(), "Album Side");
    EXPECT_TRUE (processor.commands.empty());
    EXPECT_TRUE (editor->mainPage.isVisible());
}

TEST_F (ViewModesTest, SwitchingViewsShowsOnePageAndTellsTheEngine)
{
    auto editor = makeEditor();
    auto& e = *editor;
    struct Row
    {
        int view;
        bool active, mainVisible, pageVisible, grooveMode;
    };
    const Row rows[] = { { 1, false, false, true, true }, { 2, true, false, true, false }, { 0, true, true, false, false } };
    for (auto& row : rows)
    {
        processor.commands.clear();
        e.setViewMode (row.view);
        ASSERT_FALSE (processor.commands.empty());
        EXPECT_EQ (processor.commands[0].first, ProcessorCommandId::SetMicroscopeActive);
        EXPECT_EQ ((bool) processor.commands[0].second, row.active) << row.view;
        EXPECT_EQ (processor.editorViewMode, row.view);
        EXPECT_EQ (e.mainPage.isVisible(), row.mainVisible) << row.view;
        EXPECT_EQ (e.inspectionPage.isVisible(), row.pageVisible) << row.view;
        EXPECT_EQ (e.background.inspectionView, row.pageVisible) << row.view;
        if (row.pageVisible)
        {
            EXPECT_EQ (e.inspectionPage.grooveMode, row.grooveMode) << row.view;
        }
    }
}

TEST_F (ViewModesTest, TheMicroscopeOwnsCopiesOfTheCoarseModel)
{
    setParameter (P::HostPlayHeadSync, 1);
    setParameter (P::GrooveWidthPreset, 1);
    setParameter (P::ImperialDistances, 1);
    auto editor = makeEditor();
    auto& e = *editor;
    e.heldCoarseModel = makeModel (1000);
    e.playheadOffset = 3.0;
    auto& microscope = e.inspectionPage.microscope;
    nextFrameRebuilds (microscope);
    e.setViewMode (2);

    ASSERT_EQ (microscope.getCoarseModelPoints().size(), 1000u);
    EXPECT_NE (&microscope.getCoarseModelPoints(), &e.coarseModelPoints);
    EXPECT_TRUE (nextFrameRebuilds (microscope));
    EXPECT_EQ (microscope.pointsPerSecond, 195.0);
    EXPECT_DOUBLE_EQ (e.inspectionPage.nominalGrooveWidth, 76.2e-6);
    EXPECT_NEAR (e.inspectionPage.usedDiscFraction, (0.145 - 999e-6 - 0.146) / (0.06 - 0.146), 1e-12);

    // The editor's next rebuild does not touch what the microscope holds.
    const auto first = microscope.getCoarseModelPoints()[0].radius;
    e.coarseModelPoints.clear();
    EXPECT_EQ (microscope.getCoarseModelPoints()[0].radius, first);
}

TEST_F (ViewModesTest, ManualModeShowsNoSeriesAndThePlayheadAtZero)
{
    setParameter (P::HostPlayHeadSync, 0);
    auto editor = makeEditor();
    auto& e = *editor;
    e.heldCoarseModel = makeModel (500);
    e.setViewMode (2);
    auto& microscope = e.inspectionPage.microscope;
    EXPECT_TRUE (microscope.getCoarseModelPoints().empty());
    EXPECT_EQ (e.coarseSeries.getNumChannels(), 0);
    EXPECT_LE (e.inspectionPage.playHeadOverlay.position, 0.0);
}

TEST_F (ViewModesTest, TheGrooveViewHandsOverACopyOfThePreparedBuffer)
{
    cutSines (processor, 40, 512, 0.05f, 0.05f);
    auto editor = makeEditor();
    auto& e = *editor;
    auto& microscope = e.inspectionPage.microscope;
    nextFrameRebuilds (microscope);
    e.setViewMode (1);

    EXPECT_EQ (microscope.getGroove().size(), microscope.groovePointCount);
    EXPECT_TRUE (nextFrameRebuilds (microscope));
    EXPECT_TRUE (e.microscopeButton.getButtonText().startsWith ("Inspect last "));
}

// The page opens at the groove's start, where the ribbon narrows to nothing: the readouts
// show the groove itself there, within the extremes the statistics found.
TEST_F (ViewModesTest, TheGrooveReadoutsShowTheGrooveAtThePlayhead)
{
    // Three seconds cut on a side long enough for them, with an editor open.
    processor.controller.setStringStates ({ { "project_begin_time_sec", "0:00:00.000" },
                                            { "project_end_time_sec", "0:12:00.000" } },
                                          false);
    auto editor = makeEditor();
    cutSines (processor, 75, 1920, 0.05f, 0.03f, [&] { editor->editorTick(); });
    auto& page = editor->inspectionPage;
    editor->setViewMode (1);
    ASSERT_GT (page.microscope.groovePointCount, 1000u);

    for (double seconds : { 0.0, 1e9 })
    {
        page.updateVisibleRange (false, seconds);
        const auto& width = page.widthPanel;
        ASSERT_TRUE (width.currentSet && width.minSet && width.maxSet) << seconds;
        EXPECT_GE (width.currentValue, width.minValue) << seconds;
        EXPECT_LE (width.currentValue, width.maxValue) << seconds;
        EXPECT_GT (page.velocityPanel.currentValue, 0.0f) << seconds;
    }

    // The snapshot, as large as the recording, went once the microscope had its points; each
    // opening fetches the groove anew, so leaving the view lets go of the last one, its
    // ribbon too. (The page has no window, so no OpenGL thread takes builds here.)
    EXPECT_TRUE (processor.getCachedValue (ProcessorDataId::GrooveBufferData).isVoid());
    auto& microscope = page.microscope;
    microscope.waitForMeshes();
    editor->setViewMode (0);
    EXPECT_EQ (microscope.getGroove().size(), 0u);
    EXPECT_EQ (microscope.groovePointCount, 0u);
    EXPECT_EQ (page.waveform.thumbnail.getNumChannels(), 0);
    microscope.waitForMeshes();
    const auto* ribbon = microscope.grooveMesh->standard.take();
    ASSERT_NE (ribbon, nullptr);
    EXPECT_EQ (ribbon->vertices.begin(), nullptr);
    EXPECT_EQ (microscope.grooveMesh->standard.writePair().vertices.begin(), nullptr);
}

// Switching back and forth with audio processed between the switches: the views share
// no buffers with the engine, so nothing is left dangling.
TEST_F (ViewModesTest, FiftyRoundsOfViews)
{
    setParameter (P::HostPlayHeadSync, 1);
    processor.prepareToPlay (48000.0, 256);
    auto editor = makeEditor();
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    for (int round = 0; round < 50; ++round)
        for (int view : { 1, 2, 0 })
        {
            audio.clear();
            audio.setSample (0, round % 256, 0.5f);
            processor.processBlock (audio, midi);
            editor->setViewMode (view);
            if (view == 2)
                editor->coarseModelRefreshClicked();
        }
    EXPECT_EQ (processor.editorViewMode, 0);
    EXPECT_TRUE (editor->mainPage.isVisible());
}
