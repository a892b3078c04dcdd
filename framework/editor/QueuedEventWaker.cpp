#if defined(__linux__)
 #define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // the library's display and its lock
#endif
#include "framework/editor/QueuedEventWaker.h"

#if JUCE_LINUX
namespace
{
::Display* libraryDisplay()
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    return system != nullptr ? system->getDisplay() : nullptr;
}
} // namespace

QueuedEventWaker::QueuedEventWaker() { startTimerHz (20); }

QueuedEventWaker::~QueuedEventWaker()
{
    stopTimer();
    if (auto* display = libraryDisplay(); display != nullptr && wakeWindow != 0)
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XDestroyWindow (display, wakeWindow);
        XFlush (display);
    }
}

void QueuedEventWaker::timerCallback()
{
    auto* display = libraryDisplay();
    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    // The library opens its display with its first window, often after this was made.
    if (wakeWindow == 0)
    {
        XSetWindowAttributes none {};
        wakeWindow = XCreateWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                                    &none);
    }
    if (XEventsQueued (display, QueuedAlready) == 0)
        return;

    // Sent to a window of this connection with no event mask, it comes back to it alone.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = wakeWindow;
    wake.xclient.message_type = XA_INTEGER;
    wake.xclient.format = 32;
    XSendEvent (display, wakeWindow, False, NoEventMask, &wake);
    XFlush (display);
}
#else
QueuedEventWaker::QueuedEventWaker() = default;
QueuedEventWaker::~QueuedEventWaker() = default;
void QueuedEventWaker::timerCallback() {}
#endif
