#pragma once

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace platform
{
// Hands the memory the allocator keeps after frees back to the system. glibc keeps freed
// heap pages, and a closed thread's arena, for reuse: after a view of a few hundred
// megabytes closes, the host would go on holding tens of them. Elsewhere nothing happens.
inline void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim (0);
#endif
}
} // namespace platform
