// The X11 declarations come with JUCE's own header only when asked for, before it is
// first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/GraphicsDriverWarmUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#include <GL/glx.h>

platform::GraphicsDriverWarmUp::GraphicsDriverWarmUp()
{
    // JUCE's window system makes Xlib thread-safe as it connects; without a connection
    // there is no display to draw on anyway.
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
        return;
    auto& x11 = *juce::X11Symbols::getInstance();
    auto* x = x11.xOpenDisplay (nullptr);
    if (x == nullptr)
        return;
    display = x;
    screen = x11.xDefaultScreen (x);
    thread = std::thread ([this] { run(); });
}

platform::GraphicsDriverWarmUp::~GraphicsDriverWarmUp()
{
    if (thread.joinable())
        thread.join();
    if (display != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay (static_cast<::Display*> (display));
}

void platform::GraphicsDriverWarmUp::run()
{
    // Any GLX query about a screen makes GLX load the screen's driver.
    glXQueryExtensionsString (static_cast<::Display*> (display), screen);
    warm = true;
}
#else
platform::GraphicsDriverWarmUp::GraphicsDriverWarmUp() = default;
platform::GraphicsDriverWarmUp::~GraphicsDriverWarmUp() = default;
void platform::GraphicsDriverWarmUp::run() {}
#endif
