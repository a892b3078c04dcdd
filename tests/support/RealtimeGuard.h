#pragma once

#include <cstdint>

namespace testsupport
{
// What a thread did while a RealtimeGuard was armed on it.
struct RealtimeCounts
{
    std::int64_t allocations = 0;   // malloc, calloc, realloc, memalign family, operator new
    std::int64_t deallocations = 0; // free, operator delete
    std::int64_t mutexLocks = 0;    // blocking pthread_mutex_lock (try-locks are fine)

    bool isClean() const { return allocations == 0 && deallocations == 0 && mutexLocks == 0; }
};

// Counts heap traffic and blocking mutex locks made on the calling thread between
// construction and stop(). The test executable interposes the allocator and
// pthread_mutex_lock, so this sees calls from JUCE and the standard library too.
// Under AddressSanitizer, which intercepts the same entry points, it counts nothing.
class RealtimeGuard
{
public:
    RealtimeGuard();
    ~RealtimeGuard();

    // Disarms the guard and returns what was counted.
    RealtimeCounts stop();

    RealtimeGuard (const RealtimeGuard&) = delete;
    RealtimeGuard& operator= (const RealtimeGuard&) = delete;
};
} // namespace testsupport
