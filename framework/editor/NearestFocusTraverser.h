#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's keyboard focus traverser. A component that is clicked, or asked to take
// the focus, without wanting it passes the focus up to the nearest of its parents that
// wants it, never down to a child that does: JUCE's own traverser names the first
// focusable child as the default, so a click on a bare spot, a button or a meter, and
// the window's gaining the focus, focused the first value box (the arrow keys then
// stepped its slider) or the quality button (Return opened its menu). Tab still walks
// the focusable components in JUCE's order.
class NearestFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component* parentComponent) override;
};
