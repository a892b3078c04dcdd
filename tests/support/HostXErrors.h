#pragma once

// Include after <juce_gui_basics/juce_gui_basics.h> with JUCE_GUI_BASICS_INCLUDE_XHEADERS.

#include <atomic>

namespace testsupport
{
// An X error handler as a host installs one: GDK's ends the process on any X error, from
// any connection; this one counts them instead, and the previous handler is back when it
// goes. Message thread.
class HostXErrors
{
public:
    HostXErrors() : previous (x11().xSetErrorHandler (count)) { counted = 0; }
    ~HostXErrors() { juce::X11Symbols::getInstance()->xSetErrorHandler (previous); }

    // The errors so far, once the X server has answered every request on JUCE's display.
    int errors() const
    {
        juce::X11Symbols::getInstance()->xSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
        return counted;
    }

    // Whether this handler is the one in place.
    static bool inPlace()
    {
        auto& x = x11();
        const auto current = x.xSetErrorHandler (count);
        x.xSetErrorHandler (current);
        return current == count;
    }

    // A window that another program made and destroyed again: the id of a window gone.
    static ::Window goneWindow()
    {
        auto& x = *juce::X11Symbols::getInstance();
        auto* other = x.xOpenDisplay (nullptr);
        const auto window = x.xCreateWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, InputOnly, nullptr, 0,
                                             nullptr);
        x.xDestroyWindow (other, window);
        x.xSync (other, False);
        x.xCloseDisplay (other);
        return window;
    }

    HostXErrors (const HostXErrors&) = delete;
    HostXErrors& operator= (const HostXErrors&) = delete;

private:
    // JUCE loads Xlib's functions as it opens its display: before that they do nothing.
    static juce::X11Symbols& x11()
    {
        juce::XWindowSystem::getInstance();
        return *juce::X11Symbols::getInstance();
    }

    static int count (::Display*, XErrorEvent*)
    {
        ++counted;
        return 0;
    }

    static inline std::atomic<int> counted { 0 };
    int (*previous) (::Display*, XErrorEvent*);
};

// While it lives, JUCE finds the keyboard focus on a window that is gone, as when a window
// manager destroys the frame of a dialog just closed between two of JUCE's requests.
class FocusOnGoneWindow
{
public:
    FocusOnGoneWindow() : original (juce::X11Symbols::getInstance()->xGetInputFocus)
    {
        gone = HostXErrors::goneWindow();
        juce::X11Symbols::getInstance()->xGetInputFocus = [] (::Display*, ::Window* focus, int* revert) {
            *focus = gone;
            *revert = RevertToParent;
        };
    }
    ~FocusOnGoneWindow() { juce::X11Symbols::getInstance()->xGetInputFocus = original; }

    FocusOnGoneWindow (const FocusOnGoneWindow&) = delete;
    FocusOnGoneWindow& operator= (const FocusOnGoneWindow&) = delete;

private:
    juce::X11Symbols::XGetInputFocus original;
    static inline ::Window gone = 0;
};
} // namespace testsupport
