/*
 * Reads a run of coarse points into reserved storage and clamps later lookups to it.
 */
#include "engine/cutting/CoarsePointWindow.h"

#include <algorithm>

void CoarsePointWindow::fetch (const CoarseSet& set, std::int64_t firstPoint, std::int64_t lastPoint)
{
    const auto wanted = std::max<std::int64_t> (lastPoint - firstPoint + 1, 1);
    // With capacity 4, points 10 to 15 are cut to 10 to 13; at least one point stays, so lookups
    // have an end to clamp to.
    points.resize (std::min (static_cast<std::size_t> (wanted), std::max<std::size_t> (points.capacity(), 1)));
    first = firstPoint;
    set.readPoints (first, points);
}

const CoarsePoint& CoarsePointWindow::operator[] (std::int64_t k) const noexcept
{
    const auto i = std::clamp<std::int64_t> (k - first, 0, static_cast<std::int64_t> (points.size()) - 1);
    return points[static_cast<std::size_t> (i)];
}
