#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // the library's display, to leave an event in its queue
#include <gtest/gtest.h>

#include "framework/editor/QueuedEventWaker.h"

namespace
{
struct WindowAskedToClose : juce::Component
{
    WindowAskedToClose()
    {
        setBounds (0, 0, 100, 100);
        addToDesktop (0); // not shown: no event of the window system's own comes
    }
    ~WindowAskedToClose() override { removeFromDesktop(); }
    void userTriedToCloseWindow() override { asked = true; }
    bool asked = false;
};

// Has the server send window a close request and waits for an answer behind it, as a
// pointer query does: the request is then in the X library's queue, with nothing on the
// connection left to read.
void leaveCloseRequestQueued (juce::Component& window)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = (Window) window.getPeer()->getNativeHandle();
    request.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    XSendEvent (display, request.xclient.window, False, NoEventMask, &request);
    XSync (display, False);
    ASSERT_GT (XEventsQueued (display, QueuedAlready), 0);
}
} // namespace

// The waker is made before the library has opened its display, as an editor may be.
TEST (QueuedEventWaker, AnEventLeftInTheLibrarysQueueReachesItsWindow)
{
    QueuedEventWaker waker;
    WindowAskedToClose window;
    leaveCloseRequestQueued (window);
    for (int i = 0; i < 500 && ! window.asked; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (window.asked);
}
