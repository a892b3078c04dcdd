#pragma once

#include <algorithm>
#include <cstdint>

// Whether anyone still reads the lathe's meters. Only an editor does, a few dozen times a
// second; while none has read them for a second of audio the render skips them, which
// saves about a tenth of its time. Both sides run under the audio callback lock, as every
// meter read does.
class MeterReadWatch
{
public:
    // Starts unread: the first read wakes the meters, which a prepare has cleared.
    void prepare (double hostRate) noexcept
    {
        holdFrames = static_cast<std::int64_t> (hostRate);
        unreadFrames = holdFrames;
    }

    // A meter is read. True when the meters had stopped: their values are then old.
    bool markRead() noexcept
    {
        const bool stopped = unreadFrames >= holdFrames;
        unreadFrames = 0;
        return stopped;
    }

    // Once per render call of n frames: whether the meters run in it.
    bool advance (int n) noexcept
    {
        const bool live = unreadFrames < holdFrames;
        unreadFrames = std::min (unreadFrames + std::max (n, 0), holdFrames);
        return live;
    }

private:
    std::int64_t holdFrames = 48000;
    std::int64_t unreadFrames = holdFrames; // no reader yet
};
