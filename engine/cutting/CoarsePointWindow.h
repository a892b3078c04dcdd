#pragma once

#include "engine/cutting/CoarseSet.h"

#include <cstdint>
#include <vector>

// A run of consecutive coarse points read from a side in one call, so that a seek reads
// the side's model once. Reading allocates nothing once the capacity is reserved.
class CoarsePointWindow
{
public:
    // Room for maxPoints points (allocates), each written once now: a first fetch, which may
    // run under the audio callback lock, then meets no page the system has yet to map.
    void reserve (std::size_t maxPoints)
    {
        points.reserve (maxPoints);
        points.resize (points.capacity());
        points.clear();
    }
    std::size_t capacity() const noexcept { return points.capacity(); }

    // Reads the points first .. last (inclusive) from set; a run longer than the capacity
    // is cut at its end.
    void fetch (const CoarseSet& set, std::int64_t first, std::int64_t last);

    // Point k of the run; k outside the run gives its nearest end.
    const CoarsePoint& operator[] (std::int64_t k) const noexcept;

    std::int64_t firstIndex() const noexcept { return first; }
    std::int64_t lastIndex() const noexcept { return first + static_cast<std::int64_t> (points.size()) - 1; }

private:
    std::vector<CoarsePoint> points;
    std::int64_t first = 0;
};
