#pragma once

#include "engine/dsp/BiquadSection.h"
#include "engine/cutting/CoarsePointSpan.h"
#include "engine/cutting/CoarseSet.h"
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/ModelBlock.h"
#include "engine/dsp/MinMaxPyramid.h"
#include "engine/dsp/MovingAverage.h"
#include "engine/dsp/StereoDelayLine.h"

#include <array>
#include <cstdint>

// The groove's half-width, radius and pitch. In variable pitch the half-width deepens ahead
// of a large vertical drive, and the groove keeps at least one spacing (the wall excursion
// plus the land) inside the turn cut one revolution earlier; the drive is delayed by the
// look-ahead. In fixed pitch the radius falls by the pitch every revolution, by the wider
// marker-gap pitch for two seconds after each marker. The radius never moves outwards.
class GroovePitch
{
public:
    // Where the block sits: the side it is cut on and, in sync mode, its first sample.
    struct Placement
    {
        const CoarseSet& side;
        const CutSide& geometry;
        bool manualMode;
        std::int64_t samplePosition;
        double fixedPitch; // 0 = variable pitch
    };

    // Sizes the windows and histories for the oversampled rate, the speed and the look-ahead
    // fraction of a revolution.
    void prepare (double fs, double rpm, double revolutionFraction);

    // Clears the look-ahead delays and the fixed-pitch smoother.
    void clearState() noexcept;

    // Starts a blank groove at radius 0 that ramps in by one groove width plus land over
    // the first revolution. Its revolution of walls and radii is laid as the cut reaches
    // it; finishBlankGroove lays the rest at once, and a placement (which lays the
    // histories itself) drops it.
    void startBlankGroove (double grooveWidth, double land, double samplesPerRevolution);
    void finishBlankGroove() noexcept;
    void dropBlankGroove() noexcept { layingBlank = false; }

    // Settles the fixed-pitch smoother at pitch (cleared when the pitch is 0).
    void settleFixedPitch (double pitch) noexcept;

    // Fills the half-width windows (b), and the spacing windows (h); process lays the values
    // into the cells just before it reads them, so a fill costs no single block a window.
    void fillHalfWidth (double b);
    void fillSpacing (double h);

    // Computes the half-width W and radius R of n frames of drive D and delays D by the
    // look-ahead in variable pitch.
    void process (StereoFrame* drive, double* halfWidth, double* radius, int n, const Placement& where) noexcept;

    bool isVariablePitch (double fixedPitch) const noexcept { return fixedPitch == 0.0; }

    double lateralScale = 1.0, verticalScale = 1.0;

    MinMaxPyramid halfWidthMinWindow { MinMaxPyramid::Kind::minimum };
    MovingAverage halfWidthAverage;
    StereoDelayLine lookAheadFrameDelay;
    StereoDelayLine lookAheadWallDelay; // (mid + side, mid - side)
    MinMaxPyramid spacingMaxWindow { MinMaxPyramid::Kind::maximum };
    MovingAverage spacingAverage;
    DelayLine previousRevolutionWall;
    DelayLine previousRevolutionRadius;
    double grooveRadius = 0.0;
    double grooveSpacing = 0.0;
    BiquadSection fixedPitchSmoother;
    std::int64_t markerGapPoint = -1;
    bool inMarkerGap = false;
    std::uint32_t warmupStep = 0;
    std::uint32_t lookAheadLength = 0;

private:
    void computeHalfWidth (const StereoFrame* drive, double* halfWidth, int n, const Placement& where) noexcept;
    void cutFixedPitch (double* radius, int n, const Placement& where) noexcept;
    void cutVariablePitch (StereoFrame* drive, const double* halfWidth, double* radius, int n,
                           const Placement& where) noexcept;
    // inGap[i] = inMarkerGap after the marker-gap test of position + i, for n positions.
    void findMarkerGaps (std::int64_t position, bool* inGap, int n, const Placement& where) noexcept;
    // True when the answer for position's coarse point has been read, so that it stands
    // for the rest of the point's span.
    bool updateMarkerGap (std::int64_t position, const Placement& where) noexcept;

    // Lays the blank groove's walls and radii the next count frames of the cut read.
    void layBlankGroove (std::uint32_t count) noexcept;

    // The blank groove being laid: its wall, the spacing its radii ramp in by over q samples,
    // and the cells laid so far.
    struct BlankGroove
    {
        double wall = 0.0, spacing = 0.0, q = 1.0;
        std::uint32_t wallsLaid = 0, radiiLaid = 0;
    };
    BlankGroove blank;
    bool layingBlank = false;

    CoarsePointSpan pointSpan;
    // A block's wall pairs, kept here so that no block need clear them first.
    std::array<StereoFrame, maxModelBlockFrames> wallScratch;
};
