/*
 * Runs the task on a worker thread while the caller wakes at short intervals to look at the
 * worker's CPU clock and at shouldStop. The worker sets the finished flag under the lock once the
 * task returns, which ends the wait early.
 */
#include "CpuLimitedTask.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace
{
// How often the waiting thread looks at the task's CPU time and at shouldStop.
constexpr std::chrono::milliseconds lookEvery { 20 };

// Owned by both threads through a shared_ptr, so that a detached worker still has its task, lock
// and condition after run has returned.
struct Shared
{
    std::function<void()> task;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
};

// The CPU time a thread has used, or 0 once it has ended.
double cpuSecondsOf (clockid_t clock)
{
    timespec used {};
    return clock_gettime (clock, &used) == 0 ? (double) used.tv_sec + (double) used.tv_nsec * 1.0e-9 : 0.0;
}
} // namespace

CpuLimitedTask::Outcome CpuLimitedTask::run (std::function<void()> task, double cpuSeconds,
                                             const std::function<bool()>& shouldStop)
{
    const auto shared = std::make_shared<Shared>();
    shared->task = std::move (task);
    std::thread worker ([shared] {
        shared->task();
        const std::lock_guard<std::mutex> hold (shared->lock);
        shared->finished = true;
        shared->done.notify_one();
    });
    clockid_t clock {};
    // The worker is neither joined nor detached yet, so its handle is still valid even if the task
    // has ended. Without a clock the CPU limit is not applied.
    const bool clocked = pthread_getcpuclockid (worker.native_handle(), &clock) == 0;
    auto outcome = Outcome::finished;
    {
        std::unique_lock<std::mutex> hold (shared->lock);
        while (! shared->done.wait_for (hold, lookEvery, [&] { return shared->finished; }))
        {
            if (shouldStop())
                outcome = Outcome::stopped;
            else if (clocked && cpuSecondsOf (clock) >= cpuSeconds)
                outcome = Outcome::cpuLimitReached;
            if (outcome != Outcome::finished)
                break;
        }
    }
    // A std::thread destroyed while joinable ends the process, so each path joins or detaches.
    if (outcome == Outcome::finished)
        worker.join();
    else
        worker.detach();
    return outcome;
}
