#pragma once

#include <atomic>
#include <cstdint>

// The process-wide counter that seeds every defect generator, so that two engines in
// one process never crackle in step. Tests reset it to make runs repeatable.
class DefectSeedCounter
{
public:
    static std::uint32_t next() { return counter().fetch_add (1) + 1; }
    static void reset (std::uint32_t lastIssued = 0) { counter().store (lastIssued); }

private:
    static std::atomic<std::uint32_t>& counter()
    {
        static std::atomic<std::uint32_t> value { 0 };
        return value;
    }
};

// The 32-bit linear congruential generator of the playback defects. A masked step
// clears bit 31 of the new state; every draw reads the state after its step.
class DefectRandom
{
public:
    DefectRandom() : state (DefectSeedCounter::next()) {}
    explicit DefectRandom (std::uint32_t seed) : state (seed) {}

    std::uint32_t stepUnmasked() { return state = state * 1103515245u + 12345u; }
    std::uint32_t stepMasked() { return state = stepUnmasked() & 0x7fffffffu; }

    // Masked step as a fraction in [0, 1].
    double unit() { return stepMasked() / 2147483647.0; }
    // Unmasked step read as a signed value, in [-1, 1).
    double signedUnit() { return (std::int32_t) stepUnmasked() / 2147483647.0; }

    std::uint32_t current() const { return state; }

private:
    std::uint32_t state;
};
