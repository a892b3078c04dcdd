#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

// Whether anyone still reads the lathe's meters. Only an editor does, a few dozen times a
// second; while none has read them for a second of audio the render skips them, which
// saves about a tenth of its time. A reader that comes back sees the held values first.
class MeterReadWatch
{
public:
    // Starts unread: the next read wakes the meters, which a prepare has cleared.
    void prepare (double hostRate) noexcept
    {
        holdFrames = static_cast<std::int64_t> (hostRate);
        unreadFrames = holdFrames;
    }

    // Any thread: a meter was read.
    void markRead() noexcept { read.store (true, std::memory_order_relaxed); }

    // The audio thread, once per render call of n frames: whether the meters run in it.
    bool advance (int n) noexcept
    {
        if (read.exchange (false, std::memory_order_relaxed))
            unreadFrames = 0;
        const bool live = unreadFrames < holdFrames;
        unreadFrames = std::min (unreadFrames + std::max (n, 0), holdFrames);
        return live;
    }

private:
    std::atomic<bool> read { false };
    std::int64_t holdFrames = 48000;
    std::int64_t unreadFrames = holdFrames; // no reader yet
};
