#pragma once

#include <array>
#include <cstdint>

// AddressSanitizer and ThreadSanitizer own the entry points the guard counts: under
// them it interposes nothing and counts nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GRAVORA_REALTIME_GUARD_COUNTS 0
#else
#define GRAVORA_REALTIME_GUARD_COUNTS 1
#endif

namespace testsupport
{
// What a thread did while a RealtimeGuard was armed on it.
struct RealtimeCounts
{
    std::int64_t allocations = 0;   // malloc, calloc, realloc, memalign family, operator new
    std::int64_t deallocations = 0; // free, operator delete
    std::int64_t mutexLocks = 0;    // blocking pthread_mutex_lock (try-locks are fine)
    // The most heap the thread held at once beyond what it held when armed (blocks it
    // frees that were allocated before count as given back).
    std::int64_t peakBytes = 0;

    bool isClean() const { return allocations == 0 && deallocations == 0 && mutexLocks == 0; }

    // Where the first allocations came from: the return address of each allocator call.
    static constexpr int callersKept = 1024;
    std::array<void*, callersKept> allocationCallers {};
};

// Counts heap traffic and blocking mutex locks made on the calling thread between
// construction and stop(). The test executable interposes the allocator and
// pthread_mutex_lock, so this sees calls from JUCE and the standard library too.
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

// The allocations that the OpenGL driver did not make itself (Mesa's software renderer
// allocates inside its own calls); those beyond the callers kept count as not the driver's.
std::int64_t allocationsOutsideTheDriver (const RealtimeCounts& counts);
} // namespace testsupport
