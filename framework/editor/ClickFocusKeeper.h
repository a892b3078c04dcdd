#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the keyboard focus where a click in the editor put it: on a text field or value
// box clicked, or on the editor itself after a click that reached no control. Under a
// window manager that gives every click's focus to the host's own window (jalv.gtk3),
// JUCE's window, taking the focus back right after the click, hands it to the component
// that held it when the window lost it: typing then reached nothing, and after a click on
// a bare spot the arrow keys stepped the slider whose value box had been dragged before.
class ClickFocusKeeper : private juce::MouseListener,
                         private juce::FocusChangeListener
{
public:
    explicit ClickFocusKeeper (juce::Component& editor);
    ~ClickFocusKeeper() override;

private:
    void mouseDown (const juce::MouseEvent& e) override;
    void globalFocusChanged (juce::Component* focused) override;
    bool holds (const juce::Component* component) const;

    juce::Component& editor;
    // What the last click focused, until the focus first moves elsewhere in the editor.
    juce::Component::SafePointer<juce::Component> clickFocused;
};
