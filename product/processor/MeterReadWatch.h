#pragma once

#include <atomic>
#include <cstdint>

// Whether anyone still reads the lathe's meters. Only an editor does, a few dozen times a
// second; while none has read them for a second the render skips them, which saves about a
// tenth of its time. The second is the clock's, not the audio's: an offline render with the
// window open runs many seconds of audio between two of its reads. Reads mark it from any
// thread without a lock; only the audio thread clears the meters.
class MeterReadWatch
{
public:
    // Any thread: a meter is read at nowMs. A read that finds the meters stopped asks the
    // audio thread to start them afresh, as after a transport start, rather than go on
    // from what they held long ago.
    void markRead (std::uint32_t nowMs) noexcept
    {
        if (! isLive (nowMs))
            woken.store (true, std::memory_order_relaxed);
        lastReadMs.store (nowMs, std::memory_order_relaxed);
        everRead.store (true, std::memory_order_release);
    }

    struct Block
    {
        bool live;  // the meters run in this render call
        bool clear; // and are cleared before it
    };

    // The audio thread, at the start of a render call at nowMs. Meters that stop are cleared
    // too, so that the read that wakes them shows them cleared, not what they stopped at.
    Block advance (std::uint32_t nowMs) noexcept
    {
        const bool live = isLive (nowMs);
        const bool clear = woken.exchange (false, std::memory_order_relaxed) || (ranLast && ! live);
        ranLast = live;
        return { live, clear };
    }

private:
    // A read may land between the audio thread's look at the clock and its look here, so a
    // read up to a second ahead of nowMs counts as well as one up to a second behind it.
    bool isLive (std::uint32_t nowMs) const noexcept
    {
        if (! everRead.load (std::memory_order_acquire))
            return false;
        const std::uint32_t since = nowMs - lastReadMs.load (std::memory_order_relaxed);
        return since + holdMs < 2 * holdMs;
    }

    static constexpr std::uint32_t holdMs = 1000;
    std::atomic<std::uint32_t> lastReadMs { 0 };
    std::atomic<bool> everRead { false }, woken { false };
    bool ranLast = false; // the audio thread's own
};
