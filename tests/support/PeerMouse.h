#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// Presses and releases the left mouse button at a point of a component that is shown on
// the desktop, through its window's peer, so that the whole mouse path runs: hit testing,
// the pressed component's handlers and the global mouse listeners.
// Presses the left button at from, moves it to to and releases it there; from == to is a click.
inline void dragThroughPeer (juce::Component& component, juce::Point<int> from, juce::Point<int> to)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);
    const auto onPeer = [&] (juce::Point<int> p) { return peer->globalToLocal (component.localPointToGlobal (p).toFloat()); };
    // Presses far apart in time, so that no two count as a double click; a press held
    // for 300 ms would count as a drag.
    static juce::int64 time = juce::Time::currentTimeMillis();
    time += 1000;
    const auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods)
    {
        time += 10;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onPeer (at), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    send (from, {});
    send (from, juce::ModifierKeys::leftButtonModifier);
    if (to != from)
        send (to, juce::ModifierKeys::leftButtonModifier);
    send (to, {});
}

inline void clickThroughPeer (juce::Component& component, juce::Point<int> localPosition)
{
    dragThroughPeer (component, localPosition, localPosition);
}
} // namespace testsupport
