#include "platform/HostWindow.h"

#include <optional>

#include "platform/XErrorTrap.h"

#if JUCE_LINUX
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

namespace platform::HostWindow
{
#if JUCE_LINUX
namespace
{
// A connection of our own: the library keeps its display to itself. Its requests name the
// host's windows, which may be gone by the time X reads them: their errors are trapped
// until the connection closes.
struct Connection
{
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        if (display == nullptr)
            return;
        trap.reset();
        XCloseDisplay (display);
    }
    Display* const display;
    std::optional<XErrorTrap> trap { std::in_place, display };
};

Window parentOf (Display* display, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return 0;
    if (children != nullptr)
        XFree (children);
    return parent == root ? 0 : parent;
}

bool hasProperty (Display* display, Window window, Atom property)
{
    int count = 0;
    auto* properties = XListProperties (display, window, &count);
    bool found = false;
    for (int i = 0; i < count && ! found; ++i)
        found = properties[i] == property;
    if (properties != nullptr)
        XFree (properties);
    return found;
}

// The ancestor the window manager manages (it carries WM_STATE), or without a window
// manager the ancestor just below the root; 0 when window has no parent.
Window topLevelAbove (Display* display, Window window)
{
    const auto wmState = XInternAtom (display, "WM_STATE", True);
    Window top = 0;
    for (auto parent = parentOf (display, window); parent != 0; parent = parentOf (display, parent))
    {
        top = parent;
        if (wmState != None && hasProperty (display, parent, wmState))
            break;
    }
    return top;
}

// The window itself when it is a top-level window, else topLevelAbove's.
Window topLevelOf (Display* display, Window window)
{
    const auto wmState = XInternAtom (display, "WM_STATE", True);
    if (wmState != None && hasProperty (display, window, wmState))
        return window;
    const auto above = topLevelAbove (display, window);
    return above != 0 ? above : window;
}

Window windowOf (const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? (Window) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}
} // namespace

bool resizeBy (juce::Component& embedded, juce::Point<int> delta)
{
    auto* peer = embedded.getPeer();
    if (peer == nullptr || delta.isOrigin())
        return false;

    const Connection connection;
    if (connection.display == nullptr)
        return false;

    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const auto top = topLevelAbove (connection.display, window);
    XWindowAttributes attributes {};
    if (top == 0 || XGetWindowAttributes (connection.display, top, &attributes) == 0)
        return false;

    const auto scale = peer->getPlatformScaleFactor();
    const auto width = juce::jmax (1, attributes.width + juce::roundToInt (delta.x * scale));
    const auto height = juce::jmax (1, attributes.height + juce::roundToInt (delta.y * scale));
    XResizeWindow (connection.display, top, (unsigned int) width, (unsigned int) height);
    XFlush (connection.display);
    return true;
}

bool publishSize (juce::Component& embedded)
{
    auto* peer = embedded.getPeer();
    if (peer == nullptr)
        return false;

    const Connection connection;
    if (connection.display == nullptr)
        return false;

    // The other hints JUCE set (its position and size) stay.
    const auto window = (Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    XSizeHints hints {};
    long supplied = 0;
    XGetWMNormalHints (connection.display, window, &hints, &supplied);
    const auto size = (peer->getBounds().toFloat() * peer->getPlatformScaleFactor()).toNearestInt();
    hints.flags |= PMinSize | PBaseSize;
    hints.min_width = hints.base_width = size.getWidth();
    hints.min_height = hints.base_height = size.getHeight();
    XSetWMNormalHints (connection.display, window, &hints);
    XFlush (connection.display);
    return true;
}

bool keepInFrontOf (juce::Component& window, const juce::Component& owner)
{
    const auto own = windowOf (window), owners = windowOf (owner);
    if (own == 0 || owners == 0)
        return false;

    const Connection connection;
    if (connection.display == nullptr)
        return false;
    // The connection waits for the server as it closes: the hint is there before JUCE maps
    // the window on its own connection.
    XSetTransientForHint (connection.display, own, topLevelOf (connection.display, owners));
    return true;
}
#else
bool keepInFrontOf (juce::Component&, const juce::Component&)
{
    return false;
}

bool resizeBy (juce::Component&, juce::Point<int>)
{
    return false;
}

bool publishSize (juce::Component&)
{
    return false;
}
#endif
} // namespace platform::HostWindow
