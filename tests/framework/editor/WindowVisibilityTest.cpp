#include <gtest/gtest.h>

// JUCE's header brings the X11 declarations only when asked for before it is first
// included, and they must follow gtest's, whose names their macros would replace.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/WindowVisibility.h"

namespace
{
// Maps or unmaps a component's window behind JUCE's back, as a host does with the window
// an editor is embedded in when it minimises or closes it.
void setMapped (juce::Component& component, bool mapped)
{
    auto& x = *juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto window = (::Window) component.getPeer()->getNativeHandle();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (mapped)
        x.xMapWindow (display, window);
    else
        x.xUnmapWindow (display, window);
    x.xSync (display, False);
}

// Asks until the answer is the one expected or the time is up, running JUCE's event loop
// meanwhile (it sends JUCE's own requests, such as a window's unmapping, to X); returns the
// last answer.
bool onScreenWithin (platform::WindowVisibility& visibility, const juce::Component& component, bool expected,
                     std::uint32_t ms)
{
    const auto end = juce::Time::getMillisecondCounter() + ms;
    bool onScreen = ! expected;
    while ((onScreen = visibility.isOnScreen (component)) != expected && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return onScreen;
}
} // namespace

// The map state is asked of X only when the window or an ancestor reports a map, an unmap
// or a new parent: a host hides the window it embeds the editor's in, and the editor's own
// window reports nothing then.
TEST (WindowVisibility, FollowsTheMapStateOfTheWindowAndItsHost)
{
    juce::Component host;
    host.setSize (300, 200);
    host.addToDesktop (0);
    host.setVisible (true);
    juce::Component editor;
    editor.setSize (200, 100);
    editor.setVisible (true);
    editor.addToDesktop (0, host.getPeer()->getNativeHandle());
    platform::WindowVisibility visibility;
    ASSERT_TRUE (onScreenWithin (visibility, editor, true, 1000));

    host.setVisible (false);
    EXPECT_FALSE (onScreenWithin (visibility, editor, false, 1000)) << "the host hid its window";
    host.setVisible (true);
    EXPECT_TRUE (onScreenWithin (visibility, editor, true, 1000)) << "the host showed it again";

    setMapped (editor, false);
    EXPECT_FALSE (onScreenWithin (visibility, editor, false, 1000)) << "the editor's own window unmapped";
    setMapped (editor, true);
    EXPECT_TRUE (onScreenWithin (visibility, editor, true, 1000)) << "and mapped again";
    editor.removeFromDesktop();
}
