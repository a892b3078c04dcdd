// The X11 declarations come with JUCE's own header only when asked for, before it is
// first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/WindowVisibility.h"

#include <cstdlib>

#include "platform/XErrorTrap.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
juce::X11Symbols& x11()
{
    return *juce::X11Symbols::getInstance();
}

::Display* jucesDisplay()
{
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    return windows != nullptr ? windows->getDisplay() : nullptr;
}
} // namespace

platform::WindowVisibility::WindowVisibility() = default;

platform::WindowVisibility::~WindowVisibility()
{
    if (display != nullptr)
        x11().xCloseDisplay (static_cast<::Display*> (display));
}

// A minimised window is unmapped, with what is embedded in it: isMapped sees it, so
// JUCE's isShowing need not ask as well.
bool platform::WindowVisibility::isOnScreen (const juce::Component& component)
{
    hidden = false;
    if (jucesDisplay() == nullptr || component.getPeer() == nullptr)
        return component.isShowing();
    if (! isVisibleInWindow (component))
    {
        hidden = true;
        return false;
    }
    const auto window = (juce::pointer_sized_uint) component.getPeer()->getNativeHandle();
    const bool coveredWhole = isCovered (window);
    hidden = ! isMappedLately (window);
    return ! coveredWhole && ! hidden;
}

bool platform::WindowVisibility::isMappedLately (juce::pointer_sized_uint window)
{
    if (mapChanged || display == nullptr)
    {
        mapChanged = false;
        mapped = isMapped (window);
    }
    return mapped;
}

// Takes the visibility events that came since the last call. A window newly watched counts
// as uncovered until X tells otherwise: it reports a change, and every map.
bool platform::WindowVisibility::isCovered (juce::pointer_sized_uint window)
{
    // Opened on first use, when JUCE's own connection is there: this one goes where it does.
    if (! opened)
    {
        opened = true;
        const auto* name = std::getenv ("DISPLAY");
        display = x11().xOpenDisplay (name != nullptr && *name != 0 ? name : ":0");
    }
    auto* own = static_cast<::Display*> (display);
    if (own == nullptr)
        return false;
    if (window != watched)
    {
        watched = window;
        covered = false;
        mapChanged = true;
        const XErrorTrap trap (own);
        x11().xSelectInput (own, (::Window) window, VisibilityChangeMask | StructureNotifyMask);
        watchAncestors (own, (::Window) window);
    }
    while (x11().xPending (own) > 0)
    {
        XEvent event;
        x11().xNextEvent (own, &event);
        if (event.type == VisibilityNotify && event.xvisibility.window == (::Window) watched)
            covered = event.xvisibility.state == VisibilityFullyObscured;
        else if (event.type == MapNotify || event.type == UnmapNotify)
            mapChanged = true;
        else if (event.type == ReparentNotify)
        {
            mapChanged = true;
            const XErrorTrap trap (own);
            watchAncestors (own, (::Window) watched);
        }
    }
    return covered;
}

// The window is viewable only while all its ancestors are mapped: each one reports its
// maps, unmaps and moves to another parent. They are the host's windows, which may be
// gone by the time X reads the request: the caller traps the errors.
void platform::WindowVisibility::watchAncestors (void* on, unsigned long window)
{
    auto* own = static_cast<::Display*> (on);
    for (auto child = (::Window) window;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x11().xQueryTree (own, child, &root, &parent, &children, &count) == 0)
            return;
        if (children != nullptr)
            x11().xFree (children);
        if (parent == 0 || parent == root)
            return;
        x11().xSelectInput (own, parent, StructureNotifyMask);
        child = parent;
    }
}

// Asked on this object's own connection where there is one: on JUCE's, the answer would
// wait behind the lock that the OpenGL thread holds while it swaps a frame.
bool platform::WindowVisibility::isMapped (juce::pointer_sized_uint window) const
{
    XWindowAttributes attributes;
    // A host may destroy its window, and the editor's with it, before it lets the editor go.
    const auto ask = [&] (::Display* on)
    {
        XErrorTrap trap (on);
        return x11().xGetWindowAttributes (on, (::Window) window, &attributes) != 0 && ! trap.failed();
    };
    bool answered = false;
    if (display != nullptr)
        answered = ask (static_cast<::Display*> (display));
    else
    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;
        answered = ask (jucesDisplay());
    }
    return ! answered || attributes.map_state == IsViewable;
}
#else
platform::WindowVisibility::WindowVisibility() = default;
platform::WindowVisibility::~WindowVisibility() = default;

bool platform::WindowVisibility::isOnScreen (const juce::Component& component)
{
    return component.isShowing();
}
#endif

bool platform::WindowVisibility::isVisibleInWindow (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return component.getPeer() != nullptr;
}
