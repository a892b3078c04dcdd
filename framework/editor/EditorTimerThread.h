#pragma once

#include <atomic>
#include <cstdint>

#include <juce_events/juce_events.h>

#include "platform/Clock.h"

// The editor's frame clock: wakes at the frame interval, posts one tick message for
// its editor's generation and waits until the message thread has handled it (at most
// 500 ms), so ticks never pile up in the queue. It never touches the editor itself.
class EditorTimerThread : public juce::Thread
{
public:
    explicit EditorTimerThread (platform::Clock& clock = platform::Clock::system());
    ~EditorTimerThread() override;

    // Stops the thread (5 s at most), then starts it ticking generation every
    // intervalMs milliseconds.
    void restart (std::uint64_t generation, int intervalMs);
    void stop();
    // Takes effect from the next wait on, without stopping the thread: a tick may call it.
    void setInterval (int intervalMs) { interval = juce::jmax (1, intervalMs); }

    int getInterval() const { return interval.load(); }

    // Ticks of all editors keep at least 2 ms apart: the millisecond counter of the
    // last tick any editor of the process finished.
    static std::atomic<std::uint32_t> lastTickTime;

    // The message the thread posts: runs the tick of its generation's editor, if that
    // editor is still registered, and signals the waiting thread in every case.
    class TickMessage : public juce::MessageManager::MessageBase
    {
    public:
        explicit TickMessage (std::uint64_t target) : generation (target) {}
        void messageCallback() override;

        const std::uint64_t generation;
        juce::WaitableEvent handled;
    };

    static int intervalForFrameRate (int framesPerSecond);

private:
    void run() override;
    // Posts one tick and waits for it; false when the thread is asked to exit.
    bool postTickAndWait();

    platform::Clock& clock;
    std::atomic<std::uint64_t> generation { 0 };
    std::atomic<int> interval { 40 };
};
