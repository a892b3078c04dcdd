#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// What a window manager reads from a component's window, asked on a connection of its own.

// The window it stays in front of (WM_TRANSIENT_FOR); 0 when none or without a window.
juce::pointer_sized_uint transientFor (const juce::Component& window);

// Whether it asks to stay above every window (_NET_WM_STATE_ABOVE).
bool asksToStayAbove (const juce::Component& window);

// The native window of component's peer; 0 without one.
inline juce::pointer_sized_uint nativeWindow (const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}
} // namespace testsupport
