#include <future>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

// JUCE's header brings the X11 declarations only when asked for before it is first
// included, and they must follow gtest's, whose names their macros would replace.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/XErrorTrap.h"
#include "support/HostXErrors.h"

namespace
{
juce::X11Symbols& x11()
{
    return *juce::X11Symbols::getInstance();
}
} // namespace

// A request that names a window gone since raises its error in the trap, never in the
// host's handler, which is back once the trap ends; traps nest.
TEST (XErrorTrap, CatchesTheErrorsOfItsRequestsAndGivesTheHostsHandlerBack)
{
    testsupport::HostXErrors host;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    ASSERT_NE (display, nullptr);
    const auto gone = testsupport::HostXErrors::goneWindow();
    {
        platform::XErrorTrap outer (display);
        {
            platform::XErrorTrap inner (display);
            x11().xSelectInput (display, gone, StructureNotifyMask);
            EXPECT_TRUE (inner.failed());
        }
        EXPECT_FALSE (outer.failed()) << "the inner trap took the error";
        x11().xMapWindow (display, gone);
        EXPECT_TRUE (outer.failed());
    }
    EXPECT_EQ (host.errors(), 0);

    x11().xSelectInput (display, gone, StructureNotifyMask);
    x11().xSync (display, False);
    EXPECT_EQ (host.errors(), 1) << "without a trap the host hears of the error";
}

// JUCE asks whether one of its windows has the focus by walking up from the focused
// window, which a window manager may be destroying: the frame of a dialog just closed.
TEST (XErrorTrap, KeepsJucesFocusQueriesOffTheHostsHandler)
{
    testsupport::HostXErrors host;
    platform::XErrorTrap::trapJucesWindowQueries();
    platform::XErrorTrap::trapJucesWindowQueries();
    juce::Component window;
    window.setSize (100, 80);
    window.addToDesktop (0);
    const auto gone = testsupport::HostXErrors::goneWindow();

    EXPECT_FALSE (juce::XWindowSystem::getInstance()->isParentWindowOf ((::Window) window.getPeer()->getNativeHandle(), gone));
    EXPECT_EQ (host.errors(), 0);
}

namespace
{
// A host's own error trap, as GDK's: it takes the handler in place for its own and puts
// back what it found when it is done.
struct HostTrap
{
    HostTrap() : found (x11().xSetErrorHandler (count)) { counted = 0; }
    void end() { x11().xSetErrorHandler (found); }

    static int count (::Display*, XErrorEvent*)
    {
        ++counted;
        return 0;
    }

    int (*found) (::Display*, XErrorEvent*);
    static inline int counted = 0;
};
} // namespace

// Ours ends inside the host's trap, which ends after it and puts ours back: the host's
// trap keeps its errors, and from then on every error of the host reaches its handler,
// also across a later trap of ours, after which the host's handler is in place again.
TEST (XErrorTrap, LeavesTheHandlerAHostSetMeanwhileAndNeverStaysInstead)
{
    testsupport::HostXErrors host;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto gone = testsupport::HostXErrors::goneWindow();

    std::optional<platform::XErrorTrap> ours (std::in_place, display);
    HostTrap hosts;
    ours.reset();
    x11().xSelectInput (display, gone, StructureNotifyMask);
    x11().xSync (display, False);
    EXPECT_EQ (HostTrap::counted, 1) << "the host's trap lost its handler";
    hosts.end();

    x11().xSelectInput (display, gone, StructureNotifyMask);
    EXPECT_EQ (host.errors(), 1) << "the host's errors are swallowed";

    {
        platform::XErrorTrap again (display);
        x11().xMapWindow (display, gone);
        EXPECT_TRUE (again.failed());
    }
    EXPECT_TRUE (testsupport::HostXErrors::inPlace());
    x11().xSelectInput (display, gone, StructureNotifyMask);
    EXPECT_EQ (host.errors(), 2);
}

// A trap of another thread ends while one of this thread lives: each keeps its own
// errors, the other thread's next error reaches the host, and once both are gone the
// host's handler is in place.
TEST (XErrorTrap, TrapsOverlapAcrossThreads)
{
    testsupport::HostXErrors host;
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto gone = testsupport::HostXErrors::goneWindow();
    std::promise<void> begun, ended;
    bool otherFailed = false;

    std::thread other ([&] {
        auto* own = x11().xOpenDisplay (nullptr);
        {
            platform::XErrorTrap trap (own);
            begun.set_value();
            ended.get_future().wait();
            x11().xSelectInput (own, gone, StructureNotifyMask);
            otherFailed = trap.failed();
        }
        x11().xSelectInput (own, gone, StructureNotifyMask);
        x11().xSync (own, False);
        x11().xCloseDisplay (own);
    });
    begun.get_future().wait();
    {
        platform::XErrorTrap mine (display);
        ended.set_value();
        other.join();
        EXPECT_FALSE (mine.failed());
        x11().xSelectInput (display, gone, StructureNotifyMask);
        EXPECT_TRUE (mine.failed());
    }
    EXPECT_TRUE (otherFailed);
    EXPECT_EQ (host.errors(), 1);
    EXPECT_TRUE (testsupport::HostXErrors::inPlace());
}

// An error of a request made before the trap is the host's, never the trap's: a query of
// a window that exists then succeeds, in a trap and in JUCE's trapped queries alike.
TEST (XErrorTrap, AnEarlierRequestsErrorIsNotTheTraps)
{
    testsupport::HostXErrors host;
    platform::XErrorTrap::trapJucesWindowQueries();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto gone = testsupport::HostXErrors::goneWindow();
    const auto query = [display] {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        const auto status = x11().xQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count);
        if (children != nullptr)
            x11().xFree (children);
        return status;
    };

    x11().xSelectInput (display, gone, StructureNotifyMask);
    {
        platform::XErrorTrap trap (display);
        EXPECT_NE (query(), 0);
        EXPECT_FALSE (trap.failed());
    }
    EXPECT_EQ (host.errors(), 1);

    x11().xSelectInput (display, gone, StructureNotifyMask);
    EXPECT_NE (query(), 0) << "JUCE's query of the root failed";
    EXPECT_EQ (host.errors(), 2);
}
