#pragma once

#include <array>
#include <atomic>

// Hands the newest of a stream of values from one writer thread to one reader thread
// without a lock: the writer fills its own slot and swaps it in, the reader swaps the
// newest one out; neither ever waits for the other.
template <typename T>
class TripleBuffer
{
public:
    // Writer: the slot to fill, then publish() to hand it over.
    T& back() noexcept { return slots[(std::size_t) backIndex]; }
    void publish() noexcept { backIndex = middle.exchange (backIndex | freshBit, std::memory_order_acq_rel) & indexMask; }

    // Reader: the newest value published (the previous one while nothing new came).
    const T& read() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & freshBit) != 0)
            frontIndex = middle.exchange (frontIndex, std::memory_order_acq_rel) & indexMask;
        return slots[(std::size_t) frontIndex];
    }

private:
    static constexpr int indexMask = 3, freshBit = 4;

    std::array<T, 3> slots {};
    std::atomic<int> middle { 1 };
    int backIndex = 0, frontIndex = 2;
};
