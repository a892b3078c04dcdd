#include <gtest/gtest.h>

#include "ui/controls/FocusCaretTextEditor.h"

namespace
{
juce::CaretComponent* findCaret (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* caret = dynamic_cast<juce::CaretComponent*> (child))
            return caret;
        if (auto* caret = findCaret (*child))
            return caret;
    }
    return nullptr;
}
} // namespace

// JUCE's caret blinks on a timer of its own.
TEST (FocusCaretTextEditor, OnlyAFocusedEditorHasACaret)
{
    FocusCaretTextEditor editor;
    editor.setSize (80, 24);
    editor.setText ("00:12.000", false);
    EXPECT_EQ (findCaret (editor), nullptr);

    // The calls that a focus change makes.
    editor.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_NE (findCaret (editor), nullptr);

    editor.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (findCaret (editor), nullptr);
}
