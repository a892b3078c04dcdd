#pragma once

#include "engine/CoarsePointWindow.h"
#include "engine/DelayLine.h"
#include "engine/MinMaxPyramid.h"
#include "engine/MovingAverage.h"
#include "engine/StereoDelayLine.h"

#include <cstdint>

// What the pitch and width stages of the cut remember: the look-ahead windows over the
// coming half revolution, one revolution of cut walls and radii behind the cutter, and the
// land windows. Sized by prepare; placed either on a blank disc or, from a side's coarse
// model, at any position of the side.
class CuttingHistory
{
public:
    // Sizes every window and line for the oversampled rate fs, the disc speed and the
    // look-ahead as a fraction of a revolution. Allocates.
    void prepare (double fs, double rpm, double revolutionFraction);

    // Points of the coarse model that placeAt reads for any position (allocation bound).
    std::size_t maxSeekPoints (double samplesPerPoint) const noexcept;

    // The first and last coarse point that placeAt reads for side position p.
    std::pair<std::int64_t, std::int64_t> seekPointRange (std::int64_t p, double samplesPerPoint) const noexcept;

    // Fills every history as if the side had been cut up to side position p, from the
    // coarse points (fetched over seekPointRange). Allocates nothing.
    void placeAt (std::int64_t p, double samplesPerPoint, const CoarsePointWindow& points, double lateralScale,
                  double verticalScale) noexcept;

    // A blank groove of width w with land between turns, the last revolution ramping in
    // over samplesPerRevolution. Allocates nothing.
    void startBlank (double w, double land, double samplesPerRevolution) noexcept;

    // Half a revolution at the prepared rate and speed: the look-ahead of the pitch stage.
    std::uint32_t lookAheadLength = 0;

    MinMaxPyramid halfWidthMinWindow { MinMaxPyramid::Kind::minimum };
    MovingAverage halfWidthAverage;
    StereoDelayLine lookAheadFrameDelay;
    StereoDelayLine lookAheadWallDelay; // (inner wall part, outer wall part) pairs
    MinMaxPyramid spacingMaxWindow { MinMaxPyramid::Kind::maximum };
    MovingAverage spacingAverage;
    DelayLine previousRevolutionWall;
    DelayLine previousRevolutionRadius;
    MinMaxPyramid landMaxWindow { MinMaxPyramid::Kind::maximum };
    MinMaxPyramid landMinWindow { MinMaxPyramid::Kind::minimum };
    StereoDelayLine lookAheadDryDelay;
    double grooveRadius = 0.0;
    double grooveSpacing = 0.0;
};
