#include "platform/DesktopOpener.h"

namespace platform
{
bool DesktopOpener::launch (const juce::String& pathOrAddress, std::function<void()> onFailure)
{
    reapFinished();
    auto process = std::make_unique<juce::ChildProcess>();
    // No output streams: the child writes to /dev/null and never blocks on a full pipe.
    if (! process->start (juce::StringArray { "xdg-open", pathOrAddress }, 0))
        return false;
    launches.push_back ({ std::move (process), std::move (onFailure) });
    return true;
}

// A failure callback may start another launch, so the finished ones are taken out of
// the list before anyone is called.
bool DesktopOpener::reapFinished()
{
    std::vector<std::function<void()>> failures;

    for (auto it = launches.begin(); it != launches.end();)
    {
        if (it->process->isRunning())
        {
            ++it;
            continue;
        }
        if (it->process->getExitCode() != 0 && it->onFailure)
            failures.push_back (std::move (it->onFailure));
        it = launches.erase (it);
    }

    for (auto& failure : failures)
        failure();
    return ! launches.empty();
}
} // namespace platform
