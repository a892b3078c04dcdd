#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keyboard focus on a text field clicked as the editor's window takes the focus.
// JUCE's window, as it gains the focus, hands it back to the component that held it when
// the window lost it, though the click has just given it to the field. In a host that
// embeds the window and keeps the focus itself (jalv.gtk3), every first click into the
// editor does that, and typing then reaches nothing.
class ClickFocusKeeper : private juce::MouseListener,
                         private juce::FocusChangeListener
{
public:
    explicit ClickFocusKeeper (juce::Component& editor);
    ~ClickFocusKeeper() override;

private:
    void mouseDown (const juce::MouseEvent& e) override;
    void globalFocusChanged (juce::Component* focused) override;
    bool windowHasFocus() const;

    juce::Component& editor;
    // The component last focused in the editor, the one the window gives the focus back to,
    // and the field clicked since the window lost it.
    juce::Component::SafePointer<juce::Component> lastFocused, restoredOnFocus, clickedField;
};
