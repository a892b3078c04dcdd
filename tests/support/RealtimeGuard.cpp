/*
 * Replaces the C allocator's entry points and pthread_mutex_lock for the whole executable, counts
 * the calls and forwards them to glibc. Counting happens only on a thread whose thread-local armed
 * flag is set, which RealtimeGuard does on construction and undoes in stop() or its destructor.
 * The counters belong to the thread, not to the guard object, so a thread should have one guard at
 * a time: a second would reset the first one's counts.
 */
#include "support/RealtimeGuard.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <cstddef>
#include <malloc.h>
#include <pthread.h>

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

// glibc still exports the implementation under its old name; binding to it lets the
// interposed pthread_mutex_lock below forward without dlsym (which itself locks).
int gravora_real_mutex_lock (pthread_mutex_t*) __asm__ ("__pthread_mutex_lock");
}
// GLIBC_2.2.5 is the base symbol version of glibc on x86-64, which ties this binding to that
// architecture.
__asm__ (".symver __pthread_mutex_lock,__pthread_mutex_lock@GLIBC_2.2.5");

namespace
{
struct ThreadCounters
{
    bool armed;
    testsupport::RealtimeCounts counts;
};

thread_local ThreadCounters counters {};
thread_local std::int64_t liveBytes = 0;

// Inlined into each allocator, so the return address is its caller's.
__attribute__ ((always_inline)) inline void countAllocation() noexcept
{
    if (! counters.armed)
        return;
    // The array has a fixed size because storing callers must not itself allocate; past its end
    // only the count goes on.
    if (counters.counts.allocations < testsupport::RealtimeCounts::callersKept)
        counters.counts.allocationCallers[(size_t) counters.counts.allocations] = __builtin_return_address (0);
    ++counters.counts.allocations;
}

inline void countDeallocation (void* p) noexcept
{
    if (counters.armed && p != nullptr)
        ++counters.counts.deallocations;
}

// Adds the block's usable size, which may exceed the size asked for. liveBytes can be negative:
// after freeing an older block of 100 bytes, a new one of 60 leaves it at -40 and the peak at 0.
inline void* held (void* p) noexcept
{
    if (counters.armed && p != nullptr)
    {
        liveBytes += (std::int64_t) malloc_usable_size (p);
        if (liveBytes > counters.counts.peakBytes)
            counters.counts.peakBytes = liveBytes;
    }
    return p;
}

// Must run before the block is given back, since malloc_usable_size needs a live block.
inline void released (void* p) noexcept
{
    if (counters.armed && p != nullptr)
        liveBytes -= (std::int64_t) malloc_usable_size (p);
}
} // namespace

// A sanitizer's allocator blocks must not reach glibc's free, and its own
// __pthread_mutex_lock is not ready at start-up.
#if GRAVORA_REALTIME_GUARD_COUNTS
extern "C"
{
void* malloc (size_t size)
{
    countAllocation();
    return held (__libc_malloc (size));
}

void* calloc (size_t count, size_t size)
{
    countAllocation();
    return held (__libc_calloc (count, size));
}

void* realloc (void* p, size_t size)
{
    // A resize counts as one allocation and no deallocation, even if the block moves. The old size
    // is taken off first: growing 64 usable bytes to 128 takes liveBytes from 64 to 0 to 128, not
    // 192.
    countAllocation();
    released (p);
    return held (__libc_realloc (p, size));
}

void free (void* p)
{
    countDeallocation (p);
    released (p);
    __libc_free (p);
}

void* memalign (size_t alignment, size_t size)
{
    countAllocation();
    return held (__libc_memalign (alignment, size));
}

void* aligned_alloc (size_t alignment, size_t size)
{
    countAllocation();
    return held (__libc_memalign (alignment, size));
}

int posix_memalign (void** out, size_t alignment, size_t size)
{
    // Reports errors by return value and counts nothing for a refused alignment: 24 fails because
    // 24 & 23 is 16.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    countAllocation();
    void* p = held (__libc_memalign (alignment, size));
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (counters.armed)
        ++counters.counts.mutexLocks;
    return gravora_real_mutex_lock (mutex);
}
}
#endif

namespace testsupport
{
RealtimeGuard::RealtimeGuard()
{
    counters.counts = {};
    liveBytes = 0;
    // Armed last, once the counts and liveBytes start from zero.
    counters.armed = true;
}

RealtimeGuard::~RealtimeGuard()
{
    counters.armed = false;
}

RealtimeCounts RealtimeGuard::stop()
{
    counters.armed = false;
    return counters.counts;
}
} // namespace testsupport

std::int64_t testsupport::allocationsOutsideTheDriver (const RealtimeCounts& counts)
{
    const auto kept = counts.allocations < RealtimeCounts::callersKept ? counts.allocations : RealtimeCounts::callersKept;
    // Callers beyond the array are unknown and count as outside: 1100 allocations start this at
    // 76.
    auto outside = counts.allocations - kept;
    for (std::int64_t i = 0; i < kept; ++i)
    {
        Dl_info info {};
        const auto found = dladdr (counts.allocationCallers[(size_t) i], &info) != 0 && info.dli_fname != nullptr;
        outside += found && std::strstr (info.dli_fname, "/dri/") != nullptr ? 0 : 1;
    }
    return outside;
}
