#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "EditorDriver.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

// Editors come and go, switch views and change scale while the audio thread renders,
// as hosts do it; run under the sanitizers these show races, leaks and use after free.
namespace
{
using editordriver::pump;
using Editor = VmrGravoraVeAudioProcessorEditor;

class EditorLifetimeTest : public testing::Test
{
protected:
    VmrGravoraVeAudioProcessor processor;
    editordriver::RenderThread audio { processor };
};

// Runs the message loop until done says so. The limit only ends a run that would hang:
// under AddressSanitizer on a busy machine the first frames at a new scale take seconds.
bool pumpUntil (const std::function<bool()>& done)
{
    const auto end = juce::Time::getMillisecondCounter() + 60000;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        pump (5);
    return done();
}

// An editor on the desktop whose OpenGL microscope is watched from inside its frames.
struct WatchedEditor
{
    explicit WatchedEditor (juce::AudioProcessor& processor)
        : editor (editordriver::openOnDesktop<Editor> (processor)), microscope (editor->inspectionPage.microscope)
    {
        // Set before the page first shows, so before the OpenGL thread reads it.
        microscope.frameHook = [this] { grooveIndices = microscope.grooveMesh != nullptr ? microscope.grooveMesh->indexCount : -1; };
    }

    // Waits for a frame drawn after this call.
    bool nextFrame()
    {
        const auto seen = microscope.framesRendered.load();
        return pumpUntil ([&] { return microscope.framesRendered > seen + 1; });
    }

    std::atomic<int> grooveIndices { -1 };
    std::unique_ptr<Editor> editor; // goes first, with the OpenGL thread that writes the above
    MicroscopeComponent& microscope;
};
} // namespace

TEST_F (EditorLifetimeTest, OpensAndClosesTwoHundredTimesWhileRendering)
{
    for (int round = 0; round < 200; ++round)
    {
        auto editor = editordriver::openOnDesktop<Editor> (processor);
        pump (round % 10 == 0 ? 45 : 1); // now and then long enough for a frame or two
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }

    pump (50); // ticks posted for closed editors arrive and do nothing
    EXPECT_GT (audio.blocks(), 0);
}

TEST_F (EditorLifetimeTest, SwitchesViewsAndScalesWhileRendering)
{
    auto editor = editordriver::openOnDesktop<Editor> (processor);
    const auto firstTicks = editor->getTickCount();

    for (int i = 0; i < 100; ++i)
    {
        editordriver::showView (*editor, (i + 1) % editordriver::viewCount);
        pump (i % 10 == 0 ? 45 : 2);
    }

    for (int i = 0; i < 50; ++i)
    {
        const float scale = editordriver::scales[(i + 1) % 3];
        editor->setUIScale (scale);
        pump (2);
        EXPECT_FLOAT_EQ (editor->uiScale, scale);
        EXPECT_EQ (editor->getWidth(), juce::roundToInt (scale * Editor::contentWidth));
    }

    pump (100);
    EXPECT_GT (editor->getTickCount(), firstTicks);
}

// Two instances with their editors open; closing one leaves the other ticking.
TEST_F (EditorLifetimeTest, ClosingOneOfTwoOpenEditorsLeavesTheOtherRunning)
{
    VmrGravoraVeAudioProcessor second;
    editordriver::RenderThread secondAudio { second };
    auto first = editordriver::openOnDesktop<Editor> (processor);
    auto other = editordriver::openOnDesktop<Editor> (second);
    editordriver::showView (*other, 1);
    pump (100);

    first.reset();
    const auto ticksBefore = other->getTickCount();
    other->setUIScale (1.5f);
    editordriver::showView (*other, 2);

    EXPECT_TRUE (pumpUntil ([&] { return other->getTickCount() > ticksBefore; }));
    EXPECT_EQ (second.getActiveEditor(), other.get());
    secondAudio.stop();
    other.reset();
}

// Main page, groove microscope, disc statistics and back to the lathe, as a user clicks
// through them: the microscope's OpenGL context starts and stops with the page each round.
TEST_F (EditorLifetimeTest, CyclesThroughTheMicroscopeViewsFiftyTimesWhileRendering)
{
    pump (100); // some groove is cut
    WatchedEditor watched (processor);
    auto& editor = *watched.editor;
    const auto& context = watched.microscope.openGLContext;

    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        editor.setViewMode (1);
        ASSERT_TRUE (context.isAttached());
        ASSERT_TRUE (watched.nextFrame());
        editor.setViewMode (2);
        pump (round % 10 == 0 ? 45 : 2);
        editor.inspectionPage.backToLatheButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return processor.editorViewMode == 0; }));
        EXPECT_FALSE (context.isAttached());
    }
    EXPECT_TRUE (watched.microscope.shaderFailure.isEmpty());
    EXPECT_GT (audio.blocks(), 0);
}

// From the disc statistics straight to the groove: the page stays on screen, and the
// microscope draws the groove just handed to it.
TEST_F (EditorLifetimeTest, TheGrooveViewDrawsItsGrooveWhenEnteredFromTheStatistics)
{
    pump (200);
    WatchedEditor watched (processor);
    watched.editor->setViewMode (2);
    ASSERT_TRUE (watched.nextFrame());
    watched.editor->setViewMode (1);
    ASSERT_GT (watched.microscope.groovePointCount, 1u);
    EXPECT_TRUE (pumpUntil ([&] { return watched.grooveIndices > 0; }));
}

// Closing the editor while the microscope draws stops its OpenGL thread first.
TEST_F (EditorLifetimeTest, ClosesWhileTheMicroscopeDraws)
{
    pump (100);
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE (round);
        WatchedEditor watched (processor);
        watched.editor->setViewMode (round % 2 == 0 ? 1 : 2);
        ASSERT_TRUE (watched.nextFrame());
        watched.microscope.focusOnTime (0.5, 1.0); // frames still to come as the editor goes
    }
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
