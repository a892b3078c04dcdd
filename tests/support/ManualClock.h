#pragma once

#include <atomic>

#include "platform/Clock.h"

namespace testsupport
{
// A clock that only moves when the test says so.
class ManualClock final : public platform::Clock
{
public:
    explicit ManualClock (std::uint64_t startNanoseconds = 0) : now (startNanoseconds) {}

    std::uint64_t nanoseconds() const override { return now.load(); }

    void setMilliseconds (std::uint64_t ms) { now = ms * 1000000u; }
    void advanceMilliseconds (std::uint64_t ms) { now += ms * 1000000u; }
    void advanceNanoseconds (std::uint64_t ns) { now += ns; }

private:
    std::atomic<std::uint64_t> now;
};
} // namespace testsupport
