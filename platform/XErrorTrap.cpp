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

// The handler that was there before the first trap of any thread, and how many traps live.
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
};

namespace
{
Status trappedQueryTree (::Display* display, ::Window window, ::Window* root, ::Window* parent, ::Window** children,
                           unsigned int* count)
{
    XErrorTrap trap (display);
    const auto status = jucesQueryTree.load() (display, window, root, parent, children, count);
    return trap.failed() ? 0 : status;
}
} // namespace

XErrorTrap::XErrorTrap (void* on) : display (on), outer (innermost)
{
    innermost = this;
    const std::lock_guard<std::mutex> lock (installation);
    if (liveTraps++ == 0)
        replaced = juce::X11Symbols::getInstance()->xSetErrorHandler (XErrorTrapHandler::handle);
}

XErrorTrap::~XErrorTrap()
{
    failed();
    innermost = outer;
    const std::lock_guard<std::mutex> lock (installation);
    if (--liveTraps == 0)
        juce::X11Symbols::getInstance()->xSetErrorHandler (replaced.exchange (nullptr));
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
