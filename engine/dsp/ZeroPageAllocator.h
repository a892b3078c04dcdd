#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <type_traits>
#include <utility>

// An allocator for large arrays whose new elements read as zero without being written:
// memory comes from calloc, which maps fresh zero pages for large blocks, and default
// construction leaves the element as it is. A ring of many megabytes then costs no time
// and no resident memory until its pages are written.
template <typename T>
class ZeroPageAllocator
{
public:
    static_assert (std::is_trivially_copyable_v<T>, "elements must be valid as all-zero bytes");
    using value_type = T;

    ZeroPageAllocator() noexcept = default;
    template <typename U>
    ZeroPageAllocator (const ZeroPageAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t n)
    {
        if (n > std::size_t (-1) / sizeof (T))
            throw std::bad_array_new_length();
        if (auto* p = std::calloc (n == 0 ? 1 : n, sizeof (T)))
            return static_cast<T*> (p);
        throw std::bad_alloc();
    }

    void deallocate (T* p, std::size_t) noexcept { std::free (p); }

    // Value-initialisation of a new element keeps calloc's zeros instead of writing them.
    template <typename U>
    void construct (U*) noexcept
    {
    }

    template <typename U, typename... Args>
    void construct (U* p, Args&&... args)
    {
        ::new (static_cast<void*> (p)) U (std::forward<Args> (args)...);
    }

    template <typename U>
    bool operator== (const ZeroPageAllocator<U>&) const noexcept
    {
        return true;
    }
    template <typename U>
    bool operator!= (const ZeroPageAllocator<U>&) const noexcept
    {
        return false;
    }
};

// Maps the pages under [begin, end) as writing to them would, in one system call rather
// than one fault per page, and leaves their bytes as they are. Where the system cannot,
// the pages fault in when they are first written.
inline void populatePages (const void* begin, const void* end) noexcept
{
    static const auto pageSize = (std::uintptr_t) sysconf (_SC_PAGESIZE);
    const auto first = (std::uintptr_t) begin & ~(pageSize - 1);
    if ((std::uintptr_t) end > first)
        madvise ((void*) first, (std::uintptr_t) end - first, MADV_POPULATE_WRITE);
}
