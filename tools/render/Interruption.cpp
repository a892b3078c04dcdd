#include "Interruption.h"

#include <csignal>

namespace Interruption
{
namespace
{
volatile std::sig_atomic_t received = 0;

void note (int number) { received = number; }
} // namespace

void catchSignals()
{
    for (const int number : { SIGINT, SIGTERM })
    {
        struct sigaction current {};
        if (::sigaction (number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = note;
        sigemptyset (&action.sa_mask);
        // Calls the signal comes in do not fail for it; the second signal takes the default.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction (number, &action, nullptr);
    }
}

int signal() { return received; }

bool stop (juce::String& error)
{
    if (received == 0)
        return false;
    error = juce::String ("interrupted by ") + (received == SIGINT ? "SIGINT" : "SIGTERM");
    return true;
}
} // namespace Interruption
