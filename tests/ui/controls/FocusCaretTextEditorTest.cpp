#include <gtest/gtest.h>

#include "support/Carets.h"
#include "ui/controls/FocusCaretTextEditor.h"

TEST (FocusCaretTextEditor, OnlyAFocusedEditorHasACaret)
{
    FocusCaretTextEditor editor;
    editor.setSize (80, 24);
    editor.setText ("00:12.000", false);
    EXPECT_EQ (testsupport::countCarets (editor), 0);

    // The calls that a focus change makes.
    editor.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_EQ (testsupport::countCarets (editor), 1);

    editor.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (testsupport::countCarets (editor), 0);
}
