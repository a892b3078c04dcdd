/*
 * Implements the clock on std::chrono::steady_clock, converting its time since epoch to
 * nanoseconds, and shares one instance created on first use.
 */
#include "platform/Clock.h"

#include <chrono>

namespace platform
{
namespace
{
class SteadyClock final : public Clock
{
public:
    std::uint64_t nanoseconds() const override
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return (std::uint64_t) std::chrono::duration_cast<std::chrono::nanoseconds> (now).count();
    }
};
} // namespace

Clock& Clock::system()
{
    static SteadyClock clock;
    return clock;
}
} // namespace platform
