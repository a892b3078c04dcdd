#include "Interruption.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

#include "StandardOutput.h"
#include "tools/host/Leftovers.h"

namespace Interruption
{
namespace
{
// The handler may run on any of the process's threads (the hosted plug-in's among them).
std::atomic<int> received { 0 };
// Once the tool has settled how it exits, a signal ends it at once.
std::atomic<bool> settled { false };
// The thread that makes and removes what the tool keeps for the while: a signal is handled
// there, so that nothing is being made in the folder a second signal removes.
pthread_t mainThread;
static_assert (std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
               "the signal handler needs lock-free atomics");

const struct
{
    int number;
    const char* name;
} caught[] = { { SIGINT, "SIGINT" }, { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGQUIT, "SIGQUIT" }, { SIGPIPE, "SIGPIPE" } };

const char* nameOf (int number)
{
    for (const auto& signal : caught)
        if (signal.number == number)
            return signal.name;
    return "a signal";
}

// "error: interrupted by SIGTERM" on stderr, as the tool tells any stop, from the handler.
void tellInterrupted (int number)
{
    const char* const parts[] = { "error: interrupted by ", nameOf (number), "\n" };
    for (const char* part : parts)
        if (::write (STDERR_FILENO, part, std::strlen (part)) < 0)
            return;
}

// The first signal asks to stop, or, once the tool has settled how it exits, ends it with
// its own status; a second (but SIGPIPE, which a write on the way out sends again) ends the
// tool at once, as it would have without the handler, once what the tool made for the
// while is removed and a file it put in place is told of.
void note (int number)
{
    const int previousErrno = errno;
    int none = 0;
    if (! ::pthread_equal (::pthread_self(), mainThread))
        ::pthread_kill (mainThread, number);
    else if (received.compare_exchange_strong (none, number))
    {
        if (settled)
        {
            tellInterrupted (number);
            ::_exit (128 + number);
        }
    }
    else if (number != SIGPIPE)
    {
        Leftovers::removeAll();
        StandardOutput::writePlacedLineNow();
        ::signal (number, SIG_DFL);
        ::raise (number);
    }
    errno = previousErrno;
}
} // namespace

void catchSignals()
{
    mainThread = ::pthread_self();
    for (const auto& signal : caught)
    {
        struct sigaction current {};
        if (::sigaction (signal.number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = note;
        // No caught signal interrupts the handler: a third one would cut the removal short.
        sigemptyset (&action.sa_mask);
        for (const auto& other : caught)
            sigaddset (&action.sa_mask, other.number);
        // Calls the signal comes in do not fail for it.
        action.sa_flags = SA_RESTART;
        ::sigaction (signal.number, &action, nullptr);
    }
}

HeldSignals::HeldSignals()
{
    sigset_t set;
    sigemptyset (&set);
    for (const auto& signal : caught)
        sigaddset (&set, signal.number);
    ::pthread_sigmask (SIG_BLOCK, &set, &previous);
}

HeldSignals::~HeldSignals() { ::pthread_sigmask (SIG_SETMASK, &previous, nullptr); }

int signal() { return received; }

void settle() { settled = true; }

bool stop (juce::String& error)
{
    if (received == 0)
        return false;
    error = juce::String ("interrupted by ") + nameOf (received);
    return true;
}
} // namespace Interruption
