/*
 * Turns blocks of stereo drive into a half-width and a radius per frame, keeping each turn clear
 * of the one cut a revolution earlier. process finds the half-widths first, then takes the
 * variable or the fixed path; the variable path delays the drive in place, so that order matters.
 * Both paths carry grooveRadius and grooveSpacing from block to block. The last revolution's walls
 * and radii sit in two delay lines, which the variable path reads and overwrites in one pass; a
 * blank groove is laid into them just ahead of that reading. prepare must have sized the lines and
 * windows.
 */
#include "engine/cutting/GroovePitch.h"

#include "engine/dsp/ModelBlock.h"

#include <algorithm>
#include <cmath>

namespace
{
// Minimum groove half-width at zero vertical drive (m).
constexpr double baseHalfWidth = 55e-6;
} // namespace

void GroovePitch::prepare (double fs, double rpm, double revolutionFraction)
{
    // At 1000 samples a second, 60 rpm and a fraction of 0.5, a revolution lasts 1 s: the
    // look-ahead is 500 frames, the wall history 500 and the radius history 1000.
    const double revolution = 60.0 / rpm;
    const auto lookAhead = static_cast<std::uint32_t> (std::ceil (revolutionFraction * revolution * fs));
    lookAheadLength = lookAhead;

    halfWidthMinWindow.setSize (lookAhead);
    halfWidthAverage.setSize (lookAhead);
    lookAheadFrameDelay.resize (lookAhead, 0.0, fs, 0.0, 0.0);
    lookAheadWallDelay.resize (lookAhead, 0.0, fs, 0.0, 0.0);
    // One frame longer than the delay, so that a candidate still counts in the maximum when the
    // drive it came from leaves the look-ahead.
    spacingMaxWindow.setSize (lookAhead + 1);
    spacingAverage.setSize (lookAhead);
    // Walls enter this history already a look-ahead late, so it holds only the rest of the
    // revolution.
    previousRevolutionWall.resize (static_cast<std::uint32_t> (std::ceil (fs * (revolution - revolutionFraction * revolution))),
                                   0.0, fs, 0.0);
    previousRevolutionRadius.resize (static_cast<std::uint32_t> (std::ceil (fs * revolution)), 0.0, fs, 0.0);

    // Fixed coefficients: the pitch target is smoothed per sample whatever the rate.
    auto& c = fixedPitchSmoother.coefficients;
    // The b terms sum to 0.2905, as does 1 - a1 - a2, so a steady pitch passes through at its own
    // value.
    c.b0 = 0.07262854827180575;
    c.b1 = 0.1452570965436115;
    c.b2 = 0.07262854827180575;
    c.a0 = 1.0;
    c.a1 = 0.9220126288546364;
    c.a2 = -0.21252682194185937;
}

void GroovePitch::clearState() noexcept
{
    lookAheadFrameDelay.clearLazily();
    lookAheadWallDelay.clearLazily();
    fixedPitchSmoother.clearState();
    warmupStep = 0;
    // Makes the next position at point 0 or later ask the side for its marker gap again.
    markerGapPoint = -1;
}

void GroovePitch::startBlankGroove (double grooveWidth, double land, double samplesPerRevolution)
{
    warmupStep = 0;
    lookAheadFrameDelay.clearLazily();
    lookAheadWallDelay.clearLazily();
    // Half-widths are negative. A 60 um groove with 10 um of land fills -30 here and 40 below; the
    // cut subtracts the first from the second and gets 70, land plus groove width.
    fillHalfWidth (-grooveWidth / 2.0);
    fillSpacing (land + grooveWidth / 2.0);
    // The revolution histories are laid just ahead of the cut: a revolution of cells at the
    // oversampled rate is a millisecond's work, too much for one block.
    previousRevolutionWall.rewind();
    previousRevolutionRadius.rewind();
    // The revolution is rounded to whole samples and held at 1 or more, because the ramp of radii
    // divides by it.
    blank = { -grooveWidth / 2.0, land + grooveWidth, std::max (1.0, std::floor (samplesPerRevolution + 0.5)), 0, 0 };
    layingBlank = true;
    grooveSpacing = land + grooveWidth;
    grooveRadius = 0.0;
}

void GroovePitch::layBlankGroove (std::uint32_t count) noexcept
{
    if (! layingBlank)
        return;
    const auto ahead = [count] (const DelayLine& line) {
        return std::min (line.getLength(), line.getWriteIndex() + count);
    };
    const std::uint32_t wallEnd = ahead (previousRevolutionWall), radiusEnd = ahead (previousRevolutionRadius);
    if (wallEnd > blank.wallsLaid)
        previousRevolutionWall.writeCells (blank.wallsLaid, wallEnd - blank.wallsLaid,
                                           [wall = blank.wall] (std::uint32_t) { return wall; });
    if (radiusEnd > blank.radiiLaid)
        previousRevolutionRadius.writeCells (blank.radiiLaid, radiusEnd - blank.radiiLaid,
                                             [first = blank.radiiLaid, b = blank] (std::uint32_t i) {
                                                 // Falls from the full spacing at cell 0 towards 0 at
                                                 // q. With a spacing of 70 and q = 1000, cell 500
                                                 // holds 35; the cut subtracts its own spacing of 70
                                                 // and stands at -35, half a spacing inside radius 0.
                                                 return b.spacing * (b.q - (first + i)) / b.q;
                                             });
    // The marks only move up: after a write index wraps, the end computed above is low again, and
    // cells the cut has rewritten must not be laid over.
    blank.wallsLaid = std::max (blank.wallsLaid, wallEnd);
    blank.radiiLaid = std::max (blank.radiiLaid, radiusEnd);
    layingBlank = blank.wallsLaid < previousRevolutionWall.getLength() || blank.radiiLaid < previousRevolutionRadius.getLength();
}

void GroovePitch::finishBlankGroove() noexcept
{
    // A count as long as the longer line reaches the end of both, wherever their write indexes
    // stand.
    layBlankGroove (std::max (previousRevolutionWall.getLength(), previousRevolutionRadius.getLength()));
}

void GroovePitch::settleFixedPitch (double pitch) noexcept
{
    const auto& c = fixedPitchSmoother.coefficients;
    const double denominator = 1.0 - c.a1 - c.a2;
    fixedPitchSmoother.clearState();
    if (pitch == 0.0 || denominator == 0.0)
        return;
    auto& state = fixedPitchSmoother.state;
    state.x1 = state.x2 = pitch;
    // The output that repeats itself under a constant input: y = pitch * (sum of b) + (a1 + a2) *
    // y, solved for y. Without it the radius would start with the wrong slope while the smoother
    // settles.
    state.y1 = state.y2 = pitch * (c.b0 + c.b1 + c.b2) / denominator;
}

void GroovePitch::fillHalfWidth (double b)
{
    halfWidthAverage.fillLazily (b);
    halfWidthMinWindow.fillLazily (b);
}

void GroovePitch::fillSpacing (double h)
{
    spacingAverage.fillLazily (h);
    spacingMaxWindow.fillLazily (h);
}

void GroovePitch::process (StereoFrame* drive, double* halfWidth, double* radius, int n, const Placement& where) noexcept
{
    for (int first = 0; first < n; first += maxModelBlockFrames)
    {
        const int count = std::min (n - first, maxModelBlockFrames);
        // The helpers' local arrays hold one model block, so longer calls are split; the position
        // moves along with each part to keep the marker gaps on their frames.
        Placement part = where;
        part.samplePosition += first;
        // Must see the drive before cutVariablePitch replaces it with its delayed version.
        computeHalfWidth (drive + first, halfWidth + first, count, part);
        if (isVariablePitch (where.fixedPitch))
            cutVariablePitch (drive + first, halfWidth + first, radius + first, count, part);
        else
            cutFixedPitch (radius + first, count, part);
    }
}

void GroovePitch::computeHalfWidth (const StereoFrame* drive, double* halfWidth, int n, const Placement& where) noexcept
{
    const double narrowest = -0.5 * where.geometry.grooveWidth;
    if (! isVariablePitch (where.fixedPitch))
    {
        std::fill_n (halfWidth, n, narrowest);
        return;
    }
    halfWidthMinWindow.layAhead (static_cast<std::uint32_t> (n));
    halfWidthAverage.layAhead (static_cast<std::uint32_t> (n));
    double candidates[maxModelBlockFrames], deepest[maxModelBlockFrames];
    for (int i = 0; i < n; ++i)
    {
        const double c = (drive[i].left - drive[i].right) * -0.5 * verticalScale - 0.5 * baseHalfWidth;
        // The smaller value is the wider groove. Without vertical drive c is -27.5 um, so a 60 um
        // groove stays at its limit of -30 um.
        candidates[i] = std::min (c, narrowest);
    }
    // The minimum holds a dip for a whole window and the average turns that step into a ramp: with
    // windows of 4, a one-frame dip from -30 to -50 gives -35, -40, -45, -50 while its drive waits
    // in the delay.
    halfWidthMinWindow.pushBlock (candidates, n, deepest);
    halfWidthAverage.addBlock (deepest, n, halfWidth);
}

void GroovePitch::cutFixedPitch (double* radius, int n, const Placement& where) noexcept
{
    // Radius, spacing and smoother history in locals, so that the stores to radius do not
    // send them through memory every frame.
    const double samplesPerRevolution = where.geometry.samplesPerRevolution;
    const BiquadCoefficients c = fixedPitchSmoother.coefficients;
    BiquadState smoother = fixedPitchSmoother.state;
    double r = grooveRadius, spacing = grooveSpacing;
    bool inGap[maxModelBlockFrames];
    if (! where.manualMode)
        findMarkerGaps (where.samplePosition, inGap, n, where);
    for (int i = 0; i < n; ++i)
    {
        // Stored before the step, so a block opens on the radius the last one ended with. A
        // spacing of 100 um at 1000 samples per revolution then moves it 0.1 um a frame.
        radius[i] = r;
        // Manual mode takes the pitch unsmoothed, and must not look at inGap, which is left unset
        // for it.
        if (where.manualMode)
            spacing = where.fixedPitch;
        else
            spacing = smoother.process (c, inGap[i] ? where.geometry.markerGapPitch : where.fixedPitch);
        if (samplesPerRevolution > 0.0)
            r -= spacing / samplesPerRevolution;
    }
    fixedPitchSmoother.state = smoother;
    grooveRadius = r;
    grooveSpacing = spacing;
    // This path does not delay the drive, so there is no look-ahead to wait for.
    warmupStep = lookAheadLength;
}

void GroovePitch::cutVariablePitch (StereoFrame* drive, const double* halfWidth, double* radius, int n,
                                    const Placement& where) noexcept
{
    const auto count = static_cast<std::uint32_t> (n);
    lookAheadFrameDelay.layAhead (count);
    lookAheadWallDelay.layAhead (count);
    spacingMaxWindow.layAhead (count);
    spacingAverage.layAhead (count);

    // The wall pairs come from the drive before the look-ahead delays it.
    StereoFrame* const walls = wallScratch.data();
    double candidates[maxModelBlockFrames]; // the outer walls, then the spacing candidates
    for (int i = 0; i < n; ++i)
    {
        const double m = (drive[i].left + drive[i].right) * 0.5 * lateralScale;
        const double s = (drive[i].left - drive[i].right) * 0.5 * verticalScale;
        walls[i] = { m + s, m - s };
        candidates[i] = m - s;
    }
    lookAheadFrameDelay.process (drive, n);
    lookAheadWallDelay.process (walls, n); // walls[i].left: the inner wall a look-ahead ago

    const CutSide& geometry = where.geometry;
    // The half-width is subtracted further down; at the narrowest groove that brings the spacing
    // back to markerGapPitch.
    const double gapSpacing = geometry.markerGapPitch - 0.5 * geometry.grooveWidth;
    bool inGap[maxModelBlockFrames];
    if (where.manualMode)
        std::fill_n (inGap, n, false);
    else
        findMarkerGaps (where.samplePosition, inGap, n, where);

    // The revolution histories are read and rewritten a contiguous run of cells at a time.
    layBlankGroove (count);
    const bool wallHistory = previousRevolutionWall.getLength() != 0;
    previousRevolutionWall.exchangeRuns (n, [&] (double* oldWalls, std::uint32_t first, std::uint32_t run) {
        for (std::uint32_t k = 0; k < run; ++k)
        {
            const std::uint32_t i = first + k;
            const double oldWall = wallHistory ? oldWalls[k] : 0.0;
            // The old wall is one revolution older than this undelayed outer wall. In a silent 60
            // um groove with 10 um of land the candidate is 0 + 30 + 10 = 40, the value
            // startBlankGroove fills in.
            candidates[i] = inGap[i] ? gapSpacing : candidates[i] - oldWall + geometry.land;
            // Written only after the old wall is read from the same cell. The delayed inner wall
            // is paired with the half-width of the frame now being cut.
            if (wallHistory)
                oldWalls[k] = walls[i].left + halfWidth[i];
        }
    });

    double widest[maxModelBlockFrames], spacing[maxModelBlockFrames];
    spacingMaxWindow.pushBlock (candidates, n, widest);
    spacingAverage.addBlock (widest, n, spacing);
    for (int i = 0; i < n; ++i)
        spacing[i] -= halfWidth[i];

    const bool radiusHistory = previousRevolutionRadius.getLength() != 0;
    double r = grooveRadius; // a local, so that the stores to the outputs do not reload it
    previousRevolutionRadius.exchangeRuns (n, [&] (double* oldRadii, std::uint32_t first, std::uint32_t run) {
        for (std::uint32_t k = 0; k < run; ++k)
        {
            const std::uint32_t i = first + k;
            // Taking the minimum keeps the radius from moving outwards: with an old radius of
            // 100.00 mm and a spacing of 0.07 mm the limit is 99.93 mm, but a cut already at 99.92
            // mm stays there.
            r = std::min (r, (radiusHistory ? oldRadii[k] : 0.0) - spacing[i]);
            radius[i] = r;
            if (radiusHistory)
                oldRadii[k] = r;
        }
    });
    grooveRadius = r;
    if (n > 0)
        grooveSpacing = spacing[n - 1];

    // Counts up to the look-ahead and stops; the sum is taken in 64 bits so that it cannot wrap
    // before it is limited.
    if (warmupStep < lookAheadLength)
        warmupStep = static_cast<std::uint32_t> (std::min<std::uint64_t> (lookAheadLength, std::uint64_t { warmupStep } + static_cast<std::uint64_t> (n)));
}

void GroovePitch::findMarkerGaps (std::int64_t position, bool* inGap, int n, const Placement& where) noexcept
{
    for (int i = 0; i < n;)
    {
        // From position 100 with 64 frames left and a span ending at 130, the first run is 30
        // frames and the next starts at 130 with 34 left.
        const std::int64_t p = position + i;
        const int left = n - i;
        // An answer read stands until the point's span ends; one still to be read is tried
        // again on the next frame.
        const int run = ! updateMarkerGap (p, where)     ? 1
                        : p + left <= pointSpan.spanEnd() ? left
                                                          : static_cast<int> (pointSpan.spanEnd() - p);
        std::fill_n (inGap + i, run, inMarkerGap);
        i += run;
    }
}

bool GroovePitch::updateMarkerGap (std::int64_t position, const Placement& where) noexcept
{
    const std::int64_t point = pointSpan.pointAt (position, where.geometry);
    if (point == markerGapPoint)
        return true;
    // A point before the side is never in a gap; when the marker data is busy the last
    // answer stands and the point is tried again on the next frame.
    if (point < 0)
        inMarkerGap = false;
    // The test for a negative point comes first, so the side is not asked about one.
    if (point < 0 || where.side.tryReadMarkerGap (static_cast<int> (point), inMarkerGap))
        markerGapPoint = point;
    return point == markerGapPoint;
}
