#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

// A zero-filled heap array of trivially copyable elements starting on an Alignment-byte
// boundary. Allocation happens only in allocate(); element access never allocates.
template <typename T, std::size_t Alignment>
class AlignedBuffer
{
public:
    AlignedBuffer() = default;
    explicit AlignedBuffer (std::size_t count) { allocate (count); }
    ~AlignedBuffer() { release(); }

    AlignedBuffer (AlignedBuffer&& other) noexcept { swap (other); }
    AlignedBuffer& operator= (AlignedBuffer&& other) noexcept
    {
        AlignedBuffer moved (std::move (other));
        swap (moved);
        return *this;
    }
    AlignedBuffer (const AlignedBuffer&) = delete;
    AlignedBuffer& operator= (const AlignedBuffer&) = delete;

    // Replaces the contents with count zeros. Throws std::bad_alloc and keeps the old
    // contents when memory runs out.
    void allocate (std::size_t count)
    {
        T* fresh = nullptr;
        if (count > 0)
        {
            fresh = static_cast<T*> (::operator new (count * sizeof (T), std::align_val_t { Alignment }));
            std::fill (fresh, fresh + count, T {});
        }
        release();
        elements = fresh;
        numElements = count;
    }

    void clear() noexcept { std::fill (elements, elements + numElements, T {}); }

    T* data() noexcept { return elements; }
    const T* data() const noexcept { return elements; }
    std::size_t size() const noexcept { return numElements; }
    T& operator[] (std::size_t i) noexcept { return elements[i]; }
    const T& operator[] (std::size_t i) const noexcept { return elements[i]; }

    void swap (AlignedBuffer& other) noexcept
    {
        std::swap (elements, other.elements);
        std::swap (numElements, other.numElements);
    }

private:
    void release() noexcept
    {
        if (elements != nullptr)
            ::operator delete (elements, std::align_val_t { Alignment });
        elements = nullptr;
        numElements = 0;
    }

    T* elements = nullptr;
    std::size_t numElements = 0;
};
