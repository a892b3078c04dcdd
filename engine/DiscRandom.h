#pragma once

#include <cstdint>

// The 48-bit generator behind everything that must repeat for a given disc seed:
// x <- (x * 0x5DEECE66D + 11) mod 2^48, stepped before every draw.
class DiscRandom
{
public:
    // Starts at seed + offset (each use of the seed has its own offset).
    DiscRandom (std::int32_t seed, std::int32_t offset)
        : state ((std::uint64_t) ((std::int64_t) seed + offset) & mask)
    {
    }

    // Bits 16 to 47 of the stepped state.
    std::uint32_t next32()
    {
        state = (state * 0x5DEECE66Dull + 11u) & mask;
        return (std::uint32_t) (state >> 16);
    }

    // Uniform in [0, 1).
    double uniform() { return next32() / 4294967296.0; }

    // A signed variation whose magnitude lies in [0.1, 1]: (2U - 1)*0.9, moved 0.1 away from 0.
    double variation()
    {
        const auto r = (2.0 * uniform() - 1.0) * 0.9;
        return r > 0.0 ? r + 0.1 : r - 0.1;
    }

private:
    static constexpr std::uint64_t mask = (1ull << 48) - 1;
    std::uint64_t state;
};
