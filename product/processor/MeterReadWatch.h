#pragma once

#include <cstdint>

// Whether anyone still reads the lathe's meters. Only an editor does, a few dozen times a
// second; while none has read them for a second the render skips them, which saves about a
// tenth of its time. The second is the clock's, not the audio's: an offline render with the
// window open runs many seconds of audio between two of its reads. Both sides run under the
// audio callback lock, as every meter read does.
class MeterReadWatch
{
public:
    // A meter is read at nowMs. True when the meters had stopped: their values are then old.
    bool markRead (std::uint32_t nowMs) noexcept
    {
        const bool stopped = ! isLive (nowMs);
        lastReadMs = nowMs;
        everRead = true;
        return stopped;
    }

    // Whether the meters run in a render call at nowMs.
    bool isLive (std::uint32_t nowMs) const noexcept { return everRead && nowMs - lastReadMs < holdMs; }

private:
    static constexpr std::uint32_t holdMs = 1000;
    std::uint32_t lastReadMs = 0;
    bool everRead = false;
};
