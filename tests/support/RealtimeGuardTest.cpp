/*
 * Checks the guard's exact counts on its own thread, then that work before, after or on another
 * thread leaves them at zero. Both tests read the counts through stop() before gtest's
 * expectations run, so that whatever those allocate is not included.
 */
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include "support/RealtimeGuard.h"

using testsupport::RealtimeGuard;

TEST (RealtimeGuard, CountsHeapTrafficAndLocksInsideTheGuardedScope)
{
    if (! GRAVORA_REALTIME_GUARD_COUNTS)
        GTEST_SKIP() << "the sanitizer owns the entry points the guard counts";
    std::mutex mutex;
    juce::CriticalSection section;

    RealtimeGuard guard;
    auto owned = std::make_unique<int> (7);
    std::vector<float> grown;
    grown.push_back (1.0f);
    void* raw = std::malloc (32);
    std::free (raw);
    owned.reset();
    {
        std::lock_guard<std::mutex> lock (mutex);
    }
    {
        const juce::ScopedLock lock (section);
    }
    const auto counts = guard.stop();

    // make_unique, the vector's first push_back and malloc allocate; free and owned.reset()
    // deallocate. The vector keeps its storage until the test ends, after stop().
    EXPECT_EQ (counts.allocations, 3);
    EXPECT_EQ (counts.deallocations, 2);
    EXPECT_EQ (counts.mutexLocks, 2);
    EXPECT_FALSE (counts.isClean());
}

TEST (RealtimeGuard, CountsNothingOutsideTheScopeNorOtherThreadsWork)
{
    std::atomic<bool> go { false }, done { false };
    // Started before the guard, because creating a thread allocates on the creating one.
    std::thread worker ([&] {
        while (! go)
            std::this_thread::yield();
        std::vector<int> v (1000);
        std::mutex m;
        const std::lock_guard<std::mutex> lock (m);
        done = true;
    });
    auto outside = std::make_unique<double> (2.0);
    juce::CriticalSection section;

    RealtimeGuard guard;
    go = true;
    double sum = 0.0;
    for (int i = 0; i < 100; ++i)
        sum += *outside * i;
    {
        const juce::ScopedTryLock tryLock (section);
    }
    // Holds the guard armed until the worker has allocated and locked, so that the two really
    // overlap.
    while (! done)
        std::this_thread::yield();
    const auto counts = guard.stop();

    worker.join();
    auto after = std::make_unique<int> (3);

    EXPECT_TRUE (counts.isClean()) << counts.allocations << " " << counts.deallocations << " " << counts.mutexLocks;
    // Twice the sum of 0 to 99: 2 * 4950.
    EXPECT_EQ (sum, 9900.0);
}
