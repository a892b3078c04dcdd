/*
 * Polls for finished children every 200 ms after a successful launch and stops the timer once none
 * is left.
 */
#include "platform/DesktopOpenWatcher.h"

namespace platform
{
namespace
{
constexpr int pollIntervalMs = 200;
}

bool DesktopOpenWatcher::launch (const juce::String& pathOrAddress, std::function<void()> onFailure)
{
    if (! DesktopOpener::launch (pathOrAddress, std::move (onFailure)))
        return false;
    startTimer (pollIntervalMs);
    return true;
}

// Message thread.
void DesktopOpenWatcher::timerCallback()
{
    // A launch made from a failure callback is already counted here, so the timer goes on for it.
    if (! reapFinished())
        stopTimer();
}
} // namespace platform
