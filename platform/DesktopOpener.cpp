#include "platform/DesktopOpener.h"

#include <algorithm>

namespace platform
{
bool DesktopOpener::launch (const juce::String& pathOrAddress)
{
    processes.erase (std::remove_if (processes.begin(), processes.end(),
                                     [] (const auto& process) { return ! process->isRunning(); }),
                     processes.end());

    auto process = std::make_unique<juce::ChildProcess>();
    // No output streams: the child writes to /dev/null and never blocks on a full pipe.
    if (! process->start (juce::StringArray { "xdg-open", pathOrAddress }, 0))
        return false;
    processes.push_back (std::move (process));
    return true;
}
} // namespace platform
