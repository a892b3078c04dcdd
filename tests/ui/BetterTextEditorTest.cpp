/*
 * Moves the real keyboard focus between two editors in a desktop window and counts the focus-lost
 * callbacks of the first. Both gaining and losing the focus must add one.
 */
#include <gtest/gtest.h>

#include "ui/BetterTextEditor.h"

TEST (BetterTextEditor, GainingTheFocusIsHandledAsLosingItAndSelectsNothing)
{
    struct FocusLog : juce::TextEditor::Listener
    {
        void textEditorFocusLost (juce::TextEditor&) override { ++losses; }
        int losses = 0;
    } log;

    juce::Component window;
    BetterTextEditor editor;
    juce::TextEditor other;
    window.setBounds (50, 50, 300, 60);
    editor.setBounds (10, 10, 120, 24);
    other.setBounds (150, 10, 120, 24);
    window.addAndMakeVisible (editor);
    window.addAndMakeVisible (other);
    window.addToDesktop (0);
    window.setVisible (true);
    window.toFront (true);

    editor.setText ("My preset");
    // A plain JUCE editor would select its whole text on focus with this on, so the empty
    // selection below is the editor's own doing.
    editor.setSelectAllWhenFocused (true);
    editor.addListener (&log);

    editor.grabKeyboardFocus();
    // Listeners are told through the message loop, so it has to run before the count is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    EXPECT_EQ (log.losses, 1);
    EXPECT_TRUE (editor.getHighlightedRegion().isEmpty());

    other.grabKeyboardFocus();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (log.losses, 2);

    editor.removeListener (&log);
}
