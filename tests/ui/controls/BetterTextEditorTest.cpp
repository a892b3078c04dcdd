/*
 * Calls the editor's focus handlers directly, without a window or real focus, and counts the
 * focus-lost callbacks that follow. Gaining the focus must be reported like losing it and leave
 * the text unselected.
 */
#include <gtest/gtest.h>

#include "ui/controls/BetterTextEditor.h"

TEST (BetterTextEditor, GainingTheFocusIsHandledAsLosingItAndSelectsNothing)
{
    struct FocusLog : juce::TextEditor::Listener
    {
        void textEditorFocusLost (juce::TextEditor&) override { ++losses; }
        int losses = 0;
    } log;

    BetterTextEditor editor;
    editor.setSize (120, 24);
    editor.setText ("My preset");
    editor.setSelectAllWhenFocused (true);
    editor.addListener (&log);

    // The calls that a focus change makes; listeners hear of it through the message loop.
    editor.focusGained (juce::Component::focusChangedDirectly);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (log.losses, 1);
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());

    editor.focusLost (juce::Component::focusChangedDirectly);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The count runs on from the gain above, so this loss adds exactly one more.
    EXPECT_EQ (log.losses, 2);

    editor.removeListener (&log);
}
