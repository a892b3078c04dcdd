#pragma once

#include <cstdint>

// The 48-bit linear congruential generator x <- (x * 0x5DEECE66D + 11) mod 2^48 used for
// everything that must repeat for a given disc seed.
class Random48
{
public:
    explicit Random48 (std::int64_t start) : x (static_cast<std::uint64_t> (start) & mask) {}

    // Steps the generator, then returns bits 16 to 47 of the new state.
    std::uint32_t next() noexcept
    {
        x = (x * 0x5DEECE66DULL + 11) & mask;
        return static_cast<std::uint32_t> (x >> 16);
    }

    // next() scaled to [0, 1).
    double nextUnit() noexcept { return next() / 4294967296.0; }

private:
    static constexpr std::uint64_t mask = (std::uint64_t { 1 } << 48) - 1;
    std::uint64_t x;
};
