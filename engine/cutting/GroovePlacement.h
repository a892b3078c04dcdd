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
    // position p. Reads the side's points once; allocates nothing. The revolution of walls
    // and radii, read oldest first by the cut, is only begun here: continueFill lays it
    // ahead of the cut, finishFill completes it.
    void placeAt (GroovePitch& pitch, std::int64_t p, const CoarseSet& side, double spp) noexcept;

    // Before the cut reads n more frames of pitch's histories: lays them, and a further
    // stretch, so that a placement costs each block a share rather than one block the whole.
    void continueFill (GroovePitch& pitch, int n) noexcept;
    void finishFill (GroovePitch& pitch) noexcept;

    // Every cell of both land windows 0; a placement still being laid is dropped.
    void clearLand() noexcept;

    MinMaxPyramid landMaxWindow { MinMaxPyramid::Kind::maximum };
    MinMaxPyramid landMinWindow { MinMaxPyramid::Kind::minimum };

private:
    std::size_t maxPoints (double spp, const GroovePitch& pitch) const noexcept;
    double innerPart (const CoarsePoint& c) const noexcept { return lateral * c.lateralMin + vertical * c.verticalMin; }
    double outerPart (const CoarsePoint& c) const noexcept { return lateral * c.lateralMax - vertical * c.verticalMin; }
    // The cubic between coarse points k and k + 1 through which the radius history runs.
    struct RadiusSegment
    {
        double e, m1, c2, c3;
        double at (double t) const noexcept { return e + t * (m1 + t * (c2 + t * c3)); }
    };
    RadiusSegment radiusSegment (std::int64_t k) const noexcept;
    double radiusAt (std::int64_t j) const noexcept;
    void fillTo (GroovePitch& pitch, std::uint32_t wallEnd, std::uint32_t radiusEnd) noexcept;

    // Cells laid per call of continueFill beyond the frames the cut reads.
    static constexpr std::uint32_t fillStretch = 256;

    CoarsePointWindow points;
    double lateral = 1.0, vertical = 1.0, samplesPerPoint = 1.0;
    std::int64_t fillEnd = 0; // the side position that follows the newest history cell
    bool filling = false, wallDelayFilled = false;
    std::uint32_t wallsLaid = 0, radiiLaid = 0;
};
