#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// Tells whether a component can be seen: it is showing, the window it is in is mapped
// with all its ancestors, and no other window covers it whole. A host that closes,
// minimises or hides the window or tab an editor is embedded in unmaps one of them, and
// another window laid over the host's is no change at all to the editor: JUCE's own
// isShowing sees neither.
//
// Coverage is what X reports to a window that asks for visibility events; they come on a
// connection of this object's own, so JUCE's event loop never sees them. Under a
// compositing window manager X reports every window as uncovered: the editor then paints
// as when it is in sight. Whether the window is mapped costs a round trip to the X server:
// it is asked only when the window or one of its ancestors was mapped, unmapped or moved
// to another parent, as they report on the same connection. Message thread only.
class WindowVisibility
{
public:
    WindowVisibility();
    ~WindowVisibility();

    bool isOnScreen (const juce::Component&);
    // Whether the last isOnScreen found the component's window hidden: it has a window, but
    // that or an ancestor is unmapped, or the component or a parent is invisible. A window
    // that another covers is not hidden.
    bool wasHidden() const { return hidden; }

    // JUCE's isShowing without asking the window system whether the window is minimised
    // (a round trip to the X server): it and its parents are visible and it has a window.
    // What paints per frame asks this; a minimised window is not painted anyway.
    static bool isVisibleInWindow (const juce::Component&);

private:
    bool isCovered (juce::pointer_sized_uint window);
    bool isMapped (juce::pointer_sized_uint window) const;
    bool isMappedLately (juce::pointer_sized_uint window);
    void watchAncestors (void* display, unsigned long window);

    void* display = nullptr; // the visibility events' own connection; none without X
    bool opened = false;
    juce::pointer_sized_uint watched = 0;
    bool covered = false;
    bool mapChanged = false; // a map event came since the map state was asked
    bool mapped = true;
    bool hidden = false;

    JUCE_DECLARE_NON_COPYABLE (WindowVisibility)
};
} // namespace platform
