#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text editor that has a caret only while it holds the keyboard focus. JUCE gives the
// caret of every editor a blink timer of its own, focused or not, and its timer queue
// takes time in proportion to the number of timers: a list with an editor on every row
// would keep the message thread busy with thousands of idle carets.
class FocusCaretTextEditor : public juce::TextEditor
{
public:
    FocusCaretTextEditor();

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
};
