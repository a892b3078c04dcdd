/*
 * Reads window manager properties back from the X server. Each query opens its own connection,
 * finds the component's native window and closes the connection on return, whichever way it
 * leaves.
 */
#include "support/WindowManagerHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport
{
namespace
{
struct Connection
{
    Connection() : display (XOpenDisplay (nullptr)) {}
    ~Connection()
    {
        // XCloseDisplay must not be given the null that a failed open leaves.
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* const display;
};
} // namespace

juce::pointer_sized_uint transientFor (const juce::Component& window)
{
    const Connection connection;
    const auto own = (Window) nativeWindow (window);
    Window owner = 0;
    // The order matters: the hint is read only with a connection and a window at hand.
    if (connection.display == nullptr || own == 0 || XGetTransientForHint (connection.display, own, &owner) == 0)
        return 0;
    return owner;
}

bool asksToStayAbove (const juce::Component& window)
{
    const Connection connection;
    const auto own = (Window) nativeWindow (window);
    if (connection.display == nullptr || own == 0)
        return false;
    const auto state = XInternAtom (connection.display, "_NET_WM_STATE", False);
    const auto above = XInternAtom (connection.display, "_NET_WM_STATE_ABOVE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Reads at most 64 atoms without deleting the property; a missing one gives Success with null
    // data.
    if (XGetWindowProperty (connection.display, own, state, 0, 64, False, XA_ATOM, &type, &format, &count, &left, &data)
            != Success
        || data == nullptr)
        return false;
    bool found = false;
    // Xlib hands 32-bit items over as longs, so they are read as Atom, not as 4-byte integers.
    for (unsigned long i = 0; i < count && ! found; ++i)
        found = reinterpret_cast<const Atom*> (data)[i] == above;
    XFree (data);
    return found;
}
} // namespace testsupport
