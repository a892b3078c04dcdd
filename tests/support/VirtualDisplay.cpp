/*
 * Opens an X connection through a libX11 loaded at run time, creates the atoms on it and notes the
 * success for hasDisplay(). A failure on the way returns false and leaves that note unset.
 */
#include "support/VirtualDisplay.h"

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace testsupport
{
namespace
{
bool opened = false;
} // namespace

bool hasDisplay() { return opened; }

bool prepareVirtualDisplay()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;

    // libX11 is loaded at run time, as JUCE loads it.
    auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (x11 == nullptr)
        return false;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
    if (openDisplay == nullptr || internAtom == nullptr)
        return false;

    // Held for the life of the process.
    static void* display = openDisplay (nullptr);
    if (display == nullptr)
        return false;

    // The 0 asks XInternAtom to create a missing atom instead of returning none.
    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                       "_NET_WM_STATE", "_NET_WM_STATE_ABOVE" })
        internAtom (display, name, 0);
    opened = true;
    return true;
}
} // namespace testsupport
