#pragma once

namespace platform
{
// Catches the X errors of the requests the thread makes while it lives. A host's X error
// handler (GDK's in Ardour) ends the process on any error, from any connection; inside a
// plug-in JUCE installs none of its own. A request that names a window of another program
// (the host's windows, the window manager's frames) can find it gone by the time the X
// server reads it, so such requests are made inside a trap. The handler is process-wide:
// the first live trap of any thread puts ours in, the last one puts the host's back unless
// the host set another meanwhile, which then stays; errors other threads raise meanwhile
// still go to the host's. Traps nest and overlap across threads. Does nothing on a
// platform without X11.
class XErrorTrap
{
public:
    // display: the connection (a ::Display*) the requests go on. Waits for the answers to
    // the requests made before, whose errors go to the handler they were made under.
    explicit XErrorTrap (void* display);
    // Waits for the answers to the requests made so far, then restores the handler.
    ~XErrorTrap();

    // Waits for the answers to the requests made so far: true when one of them failed.
    bool failed();

    // Makes JUCE ask X for a window's parent and children inside a trap, wherever it does:
    // JUCE walks up from the window that has the keyboard focus, which the window manager
    // may be destroying (the frame of a dialog just closed), to tell whether one of its
    // own windows has the focus; a window that is gone is then no window of JUCE's. Call
    // it once JUCE's window system is there (an editor's constructor); again is harmless.
    static void trapJucesWindowQueries();

    XErrorTrap (const XErrorTrap&) = delete;
    XErrorTrap& operator= (const XErrorTrap&) = delete;

private:
    void* display;
    XErrorTrap* outer;
    int errors = 0;

    friend struct XErrorTrapHandler;
};
} // namespace platform
