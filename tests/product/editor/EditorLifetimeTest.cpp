#include <gtest/gtest.h>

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
    pump (200);

    EXPECT_GT (other->getTickCount(), ticksBefore);
    EXPECT_EQ (second.getActiveEditor(), other.get());
    secondAudio.stop();
    other.reset();
}
