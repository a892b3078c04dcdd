#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// The top-level window of the host that embeds a plug-in's window. Some hosts (an LV2
// host wrapping the plug-in's X11 window in GTK, say) grow their window when the
// plug-in asks for more room but never shrink it again: the plug-in's window is then
// stretched back to the old size. These ask the window manager for the change instead.
namespace HostWindow
{
// Resizes the host's top-level window around embedded's window by delta pixels. False
// when embedded is not on the desktop inside a window of another program, or on a
// platform without X11.
bool resizeBy (juce::Component& embedded, juce::Point<int> delta);

// Sets the size hints of embedded's own window to its present size, as its minimum and
// its base size. A GTK host wrapping the window (suil) takes the base size as the
// window's natural size, else the size it first had, and the size the plug-in last asked
// for as its minimum: after a change of scale the two would disagree. False when
// embedded has no window, or on a platform without X11.
bool publishSize (juce::Component& embedded);

// Makes window's own window a transient of the top-level window that holds owner (the
// host's window around an editor, the Standalone's window): the window manager keeps it
// in front of that window only, and other programs' windows can be raised over both. Call
// it before window is first shown. False when either has no window, or on a platform
// without X11.
bool keepInFrontOf (juce::Component& window, const juce::Component& owner);
} // namespace HostWindow
} // namespace platform
