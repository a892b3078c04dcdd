#include "Interruption.h"

#include <atomic>
#include <csignal>

namespace Interruption
{
namespace
{
// The handler may run on any of the process's threads (the hosted plug-in's among them).
std::atomic<int> received { 0 };
static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free atomic");

void note (int number) { received = number; }

const struct
{
    int number;
    const char* name;
} caught[] = { { SIGINT, "SIGINT" }, { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" }, { SIGQUIT, "SIGQUIT" }, { SIGPIPE, "SIGPIPE" } };
} // namespace

void catchSignals()
{
    for (const auto& signal : caught)
    {
        struct sigaction current {};
        if (::sigaction (signal.number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = note;
        sigemptyset (&action.sa_mask);
        // Calls the signal comes in do not fail for it; the second signal takes the default.
        action.sa_flags = SA_RESTART | (signal.number == SIGPIPE ? 0 : SA_RESETHAND);
        ::sigaction (signal.number, &action, nullptr);
    }
}

int signal() { return received; }

bool stop (juce::String& error)
{
    if (received == 0)
        return false;
    for (const auto& signal : caught)
        if (signal.number == received)
            error = juce::String ("interrupted by ") + signal.name;
    return true;
}
} // namespace Interruption
