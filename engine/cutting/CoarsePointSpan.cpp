#include "engine/cutting/CoarsePointSpan.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int64_t CoarsePointSpan::startSpan (std::int64_t position, const CutSide& geometry) noexcept
{
    samplesPerPoint = geometry.samplesPerPoint;
    beginSample = geometry.beginSample;
    point = compute (position);
    from = position;
    until = std::numeric_limits<std::int64_t>::max();
    if (! (samplesPerPoint > 0.0) || point == INT32_MAX)
        return point;
    const std::int64_t next = point + 1;
    const double estimate = std::ceil (static_cast<double> (next) * samplesPerPoint);
    if (! (estimate < 1e18))
        return point;

    // The point only grows with the position: find the first position of the next one from
    // an estimate, checked with the same formula so that the span is exact.
    std::int64_t x = std::max (position + 1, beginSample + static_cast<std::int64_t> (estimate));
    while (x - 1 > position && compute (x - 1) >= next)
        --x;
    while (compute (x) < next)
        ++x;
    until = x;
    return point;
}

std::int64_t CoarsePointSpan::compute (std::int64_t position) const noexcept
{
    // The gap bits count coarse points from the side's begin.
    const double spp = samplesPerPoint;
    const double p = spp > 0.0 ? std::floor (static_cast<double> (position - beginSample) / spp) : -1.0;
    return static_cast<std::int64_t> (std::clamp (p, -1.0, static_cast<double> (INT32_MAX)));
}
