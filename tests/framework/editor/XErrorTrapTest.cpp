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
