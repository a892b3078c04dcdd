#pragma once

#include "engine/cutting/CutSide.h"

#include <cstdint>

// The coarse point of a position on a side (-1 before the side), remembered with the span of
// positions that share it, so that a run of frames divides once per point, not per frame.
class CoarsePointSpan
{
public:
    std::int64_t pointAt (std::int64_t position, const CutSide& geometry) noexcept
    {
        if (position >= from && position < until && geometry.samplesPerPoint == samplesPerPoint
            && geometry.beginSample == beginSample)
            return point;
        return startSpan (position, geometry);
    }

    // The first position after the span of the point pointAt returned last.
    std::int64_t spanEnd() const noexcept { return until; }

private:
    std::int64_t startSpan (std::int64_t position, const CutSide& geometry) noexcept;
    std::int64_t compute (std::int64_t position) const noexcept;

    std::int64_t from = 0, until = 0, point = -1, beginSample = 0;
    double samplesPerPoint = 0.0;
};
