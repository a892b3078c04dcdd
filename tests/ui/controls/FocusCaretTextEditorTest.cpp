/*
 * Checks that the editor shows exactly one caret while it has the keyboard focus and none before
 * or after; it goes on the desktop first, because JUCE gives focus only to showing components.
 */
#include <gtest/gtest.h>

#include "support/Carets.h"
#include "ui/controls/FocusCaretTextEditor.h"

TEST (FocusCaretTextEditor, OnlyAFocusedEditorHasACaret)
{
    FocusCaretTextEditor editor;
    editor.setSize (80, 24);
    editor.setText ("00:12.000", false);
    editor.addToDesktop (0);
    editor.setVisible (true);
    EXPECT_EQ (testsupport::countCarets (editor), 0);

    editor.grabKeyboardFocus();
    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    EXPECT_EQ (testsupport::countCarets (editor), 1);

    editor.giveAwayKeyboardFocus();
    EXPECT_FALSE (editor.hasKeyboardFocus (false));
    EXPECT_EQ (testsupport::countCarets (editor), 0);
    editor.removeFromDesktop();
}
