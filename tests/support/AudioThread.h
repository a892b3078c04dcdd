#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include <juce_events/juce_events.h>

namespace testsupport
{
// Runs render on a thread of its own, as a host's audio thread, while the calling (message)
// thread runs its loop until render returns.
inline void renderWhileMessageLoopRuns (const std::function<void()>& render)
{
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        render();
        done = true;
    });
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    audio.join();
}
} // namespace testsupport
