#pragma once

#include "engine/cutting/CoarsePointWindow.h"
#include "engine/cutting/CoarseSet.h"
#include "engine/cutting/GroovePitch.h"
#include "engine/dsp/MinMaxPyramid.h"

#include <cstdint>
#include <utility>

// Puts the cut's histories where a lathe would have left them at any position of a side:
// the groove pitch's look-ahead windows and its revolution of walls and radii, and the
// land windows kept here, all filled from the side's coarse model.
class GroovePlacement
{
public:
    // Sizes the land windows for the oversampled rate fs and reserves the coarse points a
    // placement of pitch (already prepared) reads. Allocates.
    void prepare (double fs, const GroovePitch& pitch);

    // The first and last coarse point read for side position p (samples from the side's
    // begin), spp samples per point.
    std::pair<std::int64_t, std::int64_t> pointRange (std::int64_t p, double spp, const GroovePitch& pitch) const noexcept;

    // Fills pitch's histories and the land windows as if side had been cut up to side
    // position p. Reads the side's points once; allocates nothing.
    void placeAt (GroovePitch& pitch, std::int64_t p, const CoarseSet& side, double spp) noexcept;

    // Every cell of both land windows 0.
    void clearLand() noexcept;

    MinMaxPyramid landMaxWindow { MinMaxPyramid::Kind::maximum };
    MinMaxPyramid landMinWindow { MinMaxPyramid::Kind::minimum };

private:
    std::size_t maxPoints (double spp, const GroovePitch& pitch) const noexcept;

    CoarsePointWindow points;
};
