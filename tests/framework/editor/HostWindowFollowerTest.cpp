#include <gtest/gtest.h>

#include "framework/editor/HostWindowFollower.h"
#include "platform/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// A window of another program (host) with the plug-in's window inside it, as an LV2 host
// embeds the editor; both on the desktop while it lives.
struct EmbeddedWindow
{
    EmbeddedWindow (juce::Rectangle<int> hostBounds, juce::Rectangle<int> pluginBounds)
    {
        host.setBounds (hostBounds);
        host.addToDesktop (0);
        host.setVisible (true);
        plugin.setBounds (pluginBounds);
        plugin.addToDesktop (0, host.getWindowHandle());
        plugin.setVisible (true);
    }

    ~EmbeddedWindow()
    {
        plugin.removeFromDesktop();
        host.removeFromDesktop();
    }

    juce::Component host, plugin;
};

struct Follower
{
    Follower()
    {
        editor.setSize (1096, 692);
        follower.follow ({ 1096, 692 });
    }

    juce::Component editor;
    std::vector<juce::Point<int>> asked;
    HostWindowFollower follower { editor, [this] (juce::Component&, juce::Point<int> delta)
                                  {
                                      asked.push_back (delta);
                                      return true;
                                  } };
};
} // namespace

// A host that kept its window at the old size stretches the editor back to it: the
// follower asks the host's window for the difference once and stops watching.
TEST (HostWindowFollower, AsksTheHostOnceWhenTheEditorIsStretchedBack)
{
    Follower f;
    f.follower.check();
    EXPECT_TRUE (f.asked.empty());
    EXPECT_TRUE (f.follower.isWatching());

    f.editor.setSize (1644, 1038);
    f.follower.check();
    EXPECT_EQ (f.asked, (std::vector<juce::Point<int>> { { -548, -346 } }));
    EXPECT_FALSE (f.follower.isWatching());
}

// A host that followed leaves nothing to do; the watch ends after its looks.
TEST (HostWindowFollower, AHostThatFollowedIsLeftAlone)
{
    Follower f;
    for (int look = 0; look < 25; ++look)
        f.follower.check();
    EXPECT_TRUE (f.asked.empty());
    EXPECT_FALSE (f.follower.isWatching());
}

// Needs a display: a window inside another program's window, as an LV2 host embeds the
// editor, asks that program's top-level window to change by the difference.
TEST (HostWindow, ResizesTheTopLevelWindowAroundAnEmbeddedWindow)
{
    EmbeddedWindow embedded ({ 100, 100, 600, 400 }, { 0, 20, 300, 200 });
    auto &host = embedded.host, &plugin = embedded.plugin;

    EXPECT_FALSE (platform::HostWindow::resizeBy (host, { -10, -10 })) << "a top-level window has no host";
    ASSERT_TRUE (platform::HostWindow::resizeBy (plugin, { -100, -50 }));
    for (int i = 0; i < 100 && host.getWidth() == 600; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (host.getWidth(), 500);
    EXPECT_EQ (host.getHeight(), 350);
}

// Needs a display: the size hints of an embedded window, which a GTK host (suil) reads
// as its minimum (without one, the size last asked for) and natural size (without a
// base size, the size the window first had): after a resize both say the new size.
TEST (HostWindow, PublishesAnEmbeddedWindowsSizeAsItsMinimumAndBaseSize)
{
    EmbeddedWindow embedded ({ 100, 100, 1200, 800 }, { 0, 20, 692, 462 });
    auto& plugin = embedded.plugin;
    plugin.setSize (1038, 693);

    const auto window = (Window) (juce::pointer_sized_uint) plugin.getWindowHandle();
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const auto readHints = [&] {
        XSizeHints hints {};
        long supplied = 0;
        XGetWMNormalHints (display, window, &hints, &supplied);
        return hints;
    };
    EXPECT_EQ (readHints().flags & PBaseSize, 0) << "JUCE sets no base size: the host takes the first size";

    ASSERT_TRUE (platform::HostWindow::publishSize (plugin));
    const auto hints = readHints();
    EXPECT_EQ (hints.flags & (PMinSize | PBaseSize), PMinSize | PBaseSize);
    EXPECT_EQ (hints.min_width, 1038);
    EXPECT_EQ (hints.min_height, 693);
    EXPECT_EQ (hints.base_width, 1038);
    EXPECT_EQ (hints.base_height, 693);
    XCloseDisplay (display);

    juce::Component offDesktop;
    EXPECT_FALSE (platform::HostWindow::publishSize (offDesktop));
}
