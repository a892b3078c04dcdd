#pragma once

#include <juce_core/juce_core.h>

#include <signal.h>

// SIGINT, SIGTERM, SIGHUP (the terminal closed), SIGQUIT and SIGPIPE (a pipe the tool
// writes to closed) ask the tool to stop. The handler only notes the signal; the tool
// looks between blocks and leaves as it leaves on an error, so that the file it was
// writing is removed, the plug-in released and the tool's temporary folder with it. A
// second signal ends the tool at once, but for SIGPIPE, which a write to the closed pipe
// on the way out would send again; what Leftovers notes goes first, and the line of a file
// put in place that is not out yet is written (StandardOutput). Signals are handled on the
// main thread, which makes what a second one removes. A signal that is ignored when
// the tool starts (a background job of a shell without job control, SIGHUP under nohup)
// stays ignored.
namespace Interruption
{
// On the main thread, before any other starts.
void catchSignals();

// Holds the caught signals back on the calling thread while it lives, so that what the tool
// makes meanwhile is made whole and noted before a signal can end the tool, then gives the
// thread the mask it had (a signal it inherited blocked stays so). Only across steps that
// must not be split: never across a write that can wait (stdout a pipe nobody drains) or
// a long walk, which would keep every signal from ending the tool. On the main thread: a
// thread started meanwhile keeps the mask, and one already running passes its signals to
// the main thread, where they wait.
class HeldSignals
{
public:
    HeldSignals();
    ~HeldSignals();

private:
    sigset_t previous;

    JUCE_DECLARE_NON_COPYABLE (HeldSignals)
};

// The signal that asked the tool to stop; 0 while none has.
int signal();

// True with "interrupted by SIGINT" (or the signal's name) in error once a signal asked to stop.
bool stop (juce::String& error);

// Once the tool has made its last look at stop() before it exits (with nothing left to
// remove): a first signal that comes later ends it at once, told as stop() tells it and
// with the exit status a signal gives, so that no signal before the exit goes untold.
void settle();
} // namespace Interruption
