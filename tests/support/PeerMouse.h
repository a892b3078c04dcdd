#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// Presses and releases the left mouse button at a point of a component that is shown on
// the desktop, through its window's peer, so that the whole mouse path runs: hit testing,
// the pressed component's handlers and the global mouse listeners.
inline void clickThroughPeer (juce::Component& component, juce::Point<int> localPosition)
{
    auto* peer = component.getPeer();
    jassert (peer != nullptr);
    const auto position = peer->globalToLocal (component.localPointToGlobal (localPosition).toFloat());
    // Presses far apart in time, so that no two count as a double click.
    static juce::int64 time = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ModifierKeys mods)
    {
        time += 1000;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    send ({});
    send (juce::ModifierKeys::leftButtonModifier);
    send ({});
}
} // namespace testsupport
