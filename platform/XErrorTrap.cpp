// The X11 declarations come with JUCE's own header only when asked for, before it is
// first included.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "platform/XErrorTrap.h"

#include <atomic>
#include <mutex>

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
namespace platform
{
namespace
{
using Handler = int (*) (::Display*, XErrorEvent*);

// How many traps live on all threads, and the handler that was there before ours. It is kept
// once the last trap has ended: a host that took ours for its own while a trap lived (GDK
// does on each of its error traps) puts ours back when it is done.
std::mutex installation;
int liveTraps = 0;
std::atomic<Handler> replaced { nullptr };

thread_local XErrorTrap* innermost = nullptr;

std::atomic<juce::X11Symbols::XQueryTree> jucesQueryTree { nullptr };
} // namespace

struct XErrorTrapHandler
{
    static int handle (::Display* display, XErrorEvent* error)
    {
        if (innermost != nullptr)
        {
            ++innermost->errors;
            return 0;
        }
        const auto handler = replaced.load();
        return handler != nullptr ? handler (display, error) : 0;
    }

    // Ours goes in unless it is there already (put back by a host): it never replaces itself.
    static void install()
    {
        const auto previous = XSetErrorHandler (handle);
        if (previous != handle)
            replaced = previous;
    }

    // Xlib offers no compare-and-swap: the handler in place is taken out and, when it is not
    // ours, put back at once. A host that set its own since keeps it.
    static void putBackUnlessReplaced()
    {
        const auto previous = replaced.load();
        if (previous == nullptr)
            return;
        const auto current = XSetErrorHandler (previous);
        if (current != handle)
            XSetErrorHandler (current);
    }
};

namespace
{
// Unloading the plug-in must not leave the process's handler pointing into it.
struct HandlerOnUnload
{
    ~HandlerOnUnload()
    {
        const std::lock_guard<std::mutex> lock (installation);
        if (liveTraps == 0)
            XErrorTrapHandler::putBackUnlessReplaced();
    }
} handlerOnUnload;

Status trappedQueryTree (::Display* display, ::Window window, ::Window* root, ::Window* parent, ::Window** children,
                           unsigned int* count)
{
    // Its own error makes it answer 0 with no children; the trap keeps the error from the
    // host's handler.
    const XErrorTrap trap (display);
    return jucesQueryTree.load() (display, window, root, parent, children, count);
}
} // namespace

XErrorTrap::XErrorTrap (void* on) : display (on), outer (innermost)
{
    // The errors of requests made before go to the handler that was in place for them.
    failed();
    innermost = this;
    const std::lock_guard<std::mutex> lock (installation);
    if (liveTraps++ == 0)
        XErrorTrapHandler::install();
}

XErrorTrap::~XErrorTrap()
{
    failed();
    innermost = outer;
    const std::lock_guard<std::mutex> lock (installation);
    if (--liveTraps == 0)
        XErrorTrapHandler::putBackUnlessReplaced();
}

bool XErrorTrap::failed()
{
    if (display != nullptr)
        juce::X11Symbols::getInstance()->xSync (static_cast<::Display*> (display), False);
    return errors > 0;
}

void XErrorTrap::trapJucesWindowQueries()
{
    auto& symbols = *juce::X11Symbols::getInstance();
    if (symbols.xQueryTree == trappedQueryTree)
        return;
    jucesQueryTree = symbols.xQueryTree;
    symbols.xQueryTree = trappedQueryTree;
}
} // namespace platform
#else
platform::XErrorTrap::XErrorTrap (void* on) : display (on), outer (nullptr) {}
platform::XErrorTrap::~XErrorTrap() = default;
bool platform::XErrorTrap::failed() { return false; }
void platform::XErrorTrap::trapJucesWindowQueries() {}
#endif
