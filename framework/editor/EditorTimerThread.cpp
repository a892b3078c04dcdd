/*
 * The thread sleeps one interval, posts a tick and blocks until the message thread has handled it
 * or the wait runs out, then records the finish time. That time is static, so threads of several
 * editors space their ticks against each other. restart() stops the old run before it changes the
 * target.
 */
#include "framework/editor/EditorTimerThread.h"

#include "framework/editor/LiveEditorRegistry.h"

std::atomic<std::uint32_t> EditorTimerThread::lastTickTime { 0 };

namespace
{
constexpr int stopTimeoutMs = 5000;
constexpr int waitSliceMs = 10;
constexpr int waitSlices = 50;
} // namespace

EditorTimerThread::EditorTimerThread (platform::Clock& clockToUse) : juce::Thread ({}), clock (clockToUse)
{
}

EditorTimerThread::~EditorTimerThread()
{
    // The run must end while the members it reads still exist.
    stop();
}

int EditorTimerThread::intervalForFrameRate (int framesPerSecond)
{
    // 30 frames per second give 33 ms; the clamp keeps the result within 10 to 200 ms.
    return 1000 / juce::jlimit (5, 100, framesPerSecond);
}

void EditorTimerThread::restart (std::uint64_t target, int intervalMs)
{
    stop();
    generation = target;
    interval = juce::jmax (1, intervalMs);
    startThread();
}

void EditorTimerThread::stop()
{
    stopThread (stopTimeoutMs);
}

void EditorTimerThread::TickMessage::messageCallback()
{
    LiveEditorRegistry::instance().runTick (generation);
    handled.signal();
}

bool EditorTimerThread::postTickAndWait()
{
    // The counted pointer keeps the event alive while this thread waits on it.
    juce::MessageManager::MessageBase::Ptr message = new TickMessage (generation.load());
    auto& tick = static_cast<TickMessage&> (*message);

    if (message->post())
        for (int slice = 0; slice < waitSlices && ! threadShouldExit(); ++slice)
            if (tick.handled.wait (waitSliceMs))
                break;

    return ! threadShouldExit();
}

void EditorTimerThread::run()
{
    while (! threadShouldExit())
    {
        wait (interval.load());

        if (threadShouldExit())
            return;

        const auto now = clock.milliseconds();
        const auto last = lastTickTime.load();

        // With last at 1000, a wake at 1000 or 1001 waits 2 ms more.
        if (now == last || now == last + 1)
        {
            wait (2);

            if (threadShouldExit())
                return;
        }

        if (! postTickAndWait())
            return;

        lastTickTime = clock.milliseconds();
    }
}
