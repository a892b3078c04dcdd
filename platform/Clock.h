#pragma once

#include <cstdint>

namespace platform
{
// Monotonic time source. Everything that stamps time (play head, tick, undo merge
// windows) takes a Clock so tests can drive time by hand.
class Clock
{
public:
    virtual ~Clock() = default;

    // Nanoseconds since an arbitrary fixed origin; never goes backwards.
    virtual std::uint64_t nanoseconds() const = 0;

    // Millisecond counter that wraps after about 49.7 days, as 32-bit tick counters do.
    std::uint32_t milliseconds() const { return (std::uint32_t) (nanoseconds() / 1000000u); }

    double seconds() const { return (double) nanoseconds() * 1.0e-9; }

    // The process-wide steady clock.
    static Clock& system();
};
} // namespace platform
