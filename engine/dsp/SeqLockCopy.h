#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A copy of a small value that one writer at a time (the caller serialises writers) updates
// and any thread reads without a lock: a reader that overlaps a write reads again, so it
// waits at most for one copy of the value, never for whatever else the writer's lock guards.
template <typename T>
class SeqLockCopy
{
    static_assert (std::is_trivially_copyable_v<T>, "copied word by word");

public:
    SeqLockCopy() { store (T {}); }

    // A reader that sees any word of a write also sees the odd version before it, through
    // the release stores and acquire loads of the words, and so reads again.
    void store (const T& value) noexcept
    {
        std::array<std::uint64_t, wordCount> words {};
        std::memcpy (words.data(), static_cast<const void*> (&value), sizeof (T));
        const auto v = version.load (std::memory_order_relaxed);
        version.store (v + 1, std::memory_order_relaxed);
        for (std::size_t i = 0; i < wordCount; ++i)
            stored[i].store (words[i], std::memory_order_release);
        version.store (v + 2, std::memory_order_release);
    }

    T load() const noexcept
    {
        std::array<std::uint64_t, wordCount> words {};
        for (;;)
        {
            const auto before = version.load (std::memory_order_acquire);
            if ((before & 1u) != 0)
                continue;
            for (std::size_t i = 0; i < wordCount; ++i)
                words[i] = stored[i].load (std::memory_order_acquire);
            if (version.load (std::memory_order_relaxed) == before)
                break;
        }
        T value;
        std::memcpy (static_cast<void*> (&value), words.data(), sizeof (T));
        return value;
    }

private:
    static constexpr std::size_t wordCount = (sizeof (T) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);

    std::atomic<std::uint64_t> version { 0 }; // 64 bits: never wraps in a run, however often written
    std::array<std::atomic<std::uint64_t>, wordCount> stored {};
};
