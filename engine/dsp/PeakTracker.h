#pragma once

#include <array>
#include <cstdint>

// Keeps the three most extreme values offered, worst first, each more than a given
// distance (in points) away from the others.
class PeakTracker
{
public:
    struct Entry
    {
        double value = 0.0;
        std::int64_t index = -1; // -1: empty

        bool isEmpty() const noexcept { return index < 0; }
    };

    explicit PeakTracker (bool tracksMaximumValues = true) : trackMaximum (tracksMaximumValues) {}

    void reset() noexcept { entries = {}; }

    // Offers value at point index; entries within distance of index count as the same peak.
    void add (std::int64_t index, std::int64_t distance, double value) noexcept;

    bool tracksMaximum() const noexcept { return trackMaximum; }
    const Entry& operator[] (int i) const noexcept { return entries[(std::size_t) i]; }

private:
    bool isBetter (double a, double b) const noexcept { return trackMaximum ? a > b : a < b; }
    static bool isNear (const Entry& e, std::int64_t index, std::int64_t distance) noexcept;

    bool trackMaximum;
    std::array<Entry, 3> entries {};
};
