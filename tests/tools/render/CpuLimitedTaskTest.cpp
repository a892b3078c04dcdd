#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "tools/render/CpuLimitedTask.h"

namespace
{
using Outcome = CpuLimitedTask::Outcome;

// A task that spins, or sleeps, until the test lets it go; held by the task itself, which
// may outlive the test's wait.
struct Gate
{
    std::atomic<bool> open { false };
};

std::function<void()> spinUntilOpen (const std::shared_ptr<Gate>& gate)
{
    return [gate] {
        while (! gate->open)
        {
        }
    };
}

std::function<void()> sleepUntilOpen (const std::shared_ptr<Gate>& gate)
{
    return [gate] {
        while (! gate->open)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    };
}

const auto never = [] { return false; };
} // namespace

// Only the CPU time the task burns counts: a task that waits (for a slow disk) five times
// longer than its limit still finishes, one that loops is given up on.
TEST (CpuLimitedTask, CountsTheCpuTimeTheTaskUsesNotTheTimeItWaits)
{
    const auto sleeper = std::make_shared<Gate>();
    std::thread opener ([sleeper] {
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
        sleeper->open = true;
    });
    EXPECT_EQ (CpuLimitedTask::run (sleepUntilOpen (sleeper), 0.05, never), Outcome::finished);
    opener.join();

    const auto spinner = std::make_shared<Gate>();
    EXPECT_EQ (CpuLimitedTask::run (spinUntilOpen (spinner), 0.05, never), Outcome::cpuLimitReached);
    spinner->open = true;
}

// A request to stop (a signal) ends the wait before the task ends or its limit is reached.
TEST (CpuLimitedTask, StopsWaitingWhenAskedTo)
{
    for (const bool spins : { false, true })
    {
        SCOPED_TRACE (spins ? "spinning" : "waiting");
        const auto gate = std::make_shared<Gate>();
        int asked = 0;
        const auto outcome = CpuLimitedTask::run (spins ? spinUntilOpen (gate) : sleepUntilOpen (gate), 1.0e6,
                                                  [&asked] { return ++asked == 3; });
        EXPECT_EQ (outcome, Outcome::stopped);
        EXPECT_EQ (asked, 3);
        gate->open = true;
    }
}
