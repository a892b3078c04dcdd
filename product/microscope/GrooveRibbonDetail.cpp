#include "product/microscope/GrooveRibbonDetail.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
// Where the mesh quality asks for less, a segment is at most a pixel long on screen, growing
// to four as a pixel grows from 25 to 100 um: there the groove's modulation is at most a few
// pixels deep, and a chord that long bends from it by a fraction of one. A
// software driver keeps about 400 bytes per triangle it bins for as long as the view shows
// them: pixel-long segments made the whole disc 150,000 triangles and the host 100 MB larger.
constexpr double finestSegmentPixels = 1.0, coarsestSegmentPixels = 4.0;
constexpr double metresPerSegmentPixel = 25e-6;

double segmentPixels (double pixelsPerMetre)
{
    return std::clamp (1.0 / (pixelsPerMetre * metresPerSegmentPixel), finestSegmentPixels, coarsestSegmentPixels);
}

// Beyond the reach, a turn still has this many segments at least: enough to show the
// groove's course should the view get there before its rebuild.
constexpr double segmentsPerTurnBeyondReach = 256.0;
constexpr int largestStep = 1 << 20;

int clampedStep (double step) { return (int) std::clamp (std::floor (step), 1.0, (double) largestStep); }
} // namespace

GrooveRibbonDetail GrooveRibbonDetail::uniform (int step)
{
    GrooveRibbonDetail detail;
    detail.step = std::max (step, 1);
    return detail;
}

// The camera as the renderer sets it (MicroscopeRenderState, MicroscopeScene): it looks
// at the focus from its distance, tilted along the groove; its lens shows 5 / lens zoom of
// the distance to each side. Every angle here errs on the side of more detail.
GrooveRibbonDetail GrooveRibbonDetail::forView (const View& view)
{
    auto detail = uniform (view.step);
    if (! (view.zoom > 0.0f && view.widthPixels > 0.0 && view.heightPixels > 0.0 && view.pointsPerRevolution > 0.0))
        return detail;

    const auto distance = view.dollyMode ? 6.4 / view.zoom : 0.4;
    const auto lens = view.dollyMode ? 16.0 : (double) view.zoom;
    const auto tanSide = 5.0 / lens;
    const auto tanDiagonal = tanSide * std::hypot (1.0, view.heightPixels / view.widthPixels);
    const auto halfAngle = std::atan (tanDiagonal);
    const auto tilt = std::min (std::abs (view.tilt), 1.5);
    const auto height = distance * std::cos (tilt);

    // The nearest ground in view sets the largest scale.
    const auto nearest = tilt <= halfAngle ? height : height / std::cos (tilt - halfAngle);
    detail.pixelsPerMetre = 0.1 * lens * view.widthPixels / (nearest * std::cos (halfAngle));

    const auto focusTheta = twoPi * (view.focusTurn - std::floor (view.focusTurn));
    detail.focusX = -view.focusRadius * std::sin (focusTheta);
    detail.focusY = view.focusRadius * std::cos (focusTheta);
    detail.pointsPerRevolution = view.pointsPerRevolution;
    detail.alignsSteps = true;
    // One view's width around what it shows, for the focus to move before a rebuild.
    detail.margin = view.widthPixels / (0.1 * lens * view.widthPixels / distance);
    if (tilt + halfAngle < 1.55)
    {
        const auto along = std::max (height * std::tan (tilt + halfAngle) - distance * std::sin (tilt),
                                     distance * std::sin (tilt) - height * std::tan (tilt - halfAngle));
        const auto across = height / std::cos (tilt + halfAngle) * tanDiagonal;
        detail.reach = std::hypot (along, across) + detail.margin;
    }
    return detail;
}

double GrooveRibbonDetail::measureTurnRate (const GroovePoints& points, std::size_t n)
{
    n = std::min (n, points.size());
    if (n < 2)
        return 0.0;
    // The mean turn between neighbours, over a few thousand pairs spread along the groove.
    const auto pairs = std::min<std::size_t> (n - 1, 4096);
    double turned = 0.0;
    for (std::size_t k = 0; k < pairs; ++k)
    {
        const auto i = k * (n - 1) / pairs;
        auto d = points[i + 1].revolution - points[i].revolution;
        d -= std::floor (d + 0.5);
        turned += std::abs (d);
    }
    return turned > 0.0 ? (double) pairs / turned : 0.0;
}

GrooveRibbonDetail GrooveRibbonDetail::withPointsPerRevolution (double measured) const
{
    auto detail = *this;
    if (pointsPerRevolution > 0.0)
        detail.pointsPerRevolution = measured;
    return detail;
}

bool GrooveRibbonDetail::operator== (const GrooveRibbonDetail& other) const
{
    return step == other.step && focusX == other.focusX && focusY == other.focusY && reach == other.reach
           && margin == other.margin && pixelsPerMetre == other.pixelsPerMetre
           && pointsPerRevolution == other.pointsPerRevolution && alignsSteps == other.alignsSteps;
}

int GrooveRibbonDetail::stepAt (const GroovePoint& point) const
{
    if (pointsPerRevolution <= 0.0)
        return step;
    const auto radius = 0.5 * (point.innerEdge + point.outerEdge);
    const auto spacing = std::max (twoPi * std::abs (radius) / pointsPerRevolution, 1e-12);
    const auto fine = std::max (step, clampedStep (segmentPixels (pixelsPerMetre) / (pixelsPerMetre * spacing)));
    if (reach == unlimited)
        return fine;

    const auto theta = twoPi * (point.revolution - std::floor (point.revolution));
    const auto beyond = std::hypot (-radius * std::sin (theta) - focusX, radius * std::cos (theta) - focusY) - reach;
    if (beyond <= 0.0)
        return fine;
    // A quarter of the way to the reach at a time, so no step jumps far into it.
    const auto coarsest = std::max (fine, clampedStep (pointsPerRevolution / segmentsPerTurnBeyondReach));
    return std::clamp (clampedStep (0.25 * beyond / spacing), fine, coarsest);
}

namespace
{
double focusDistance (const GrooveRibbonDetail& a, const GrooveRibbonDetail& b)
{
    return std::hypot (a.focusX - b.focusX, a.focusY - b.focusY);
}

// a is at least b and not more than twice it (both unlimited counts as equal).
bool withinTwice (double a, double b) { return a == b || (a >= b && a <= 2.0 * b); }
} // namespace

bool GrooveRibbonDetail::serves (const GrooveRibbonDetail& next) const
{
    if (step != next.step || pointsPerRevolution != next.pointsPerRevolution
        || ! withinTwice (pixelsPerMetre, next.pixelsPerMetre))
        return false;
    if (reach == unlimited)
        return next.reach == unlimited;
    return focusDistance (*this, next) + next.reach - next.margin <= reach && reach <= 2.0 * next.reach;
}

GrooveRibbonDetail GrooveRibbonDetail::spanning (const GrooveRibbonDetail& before) const
{
    auto detail = *this;
    if (before.step != step || before.pointsPerRevolution != pointsPerRevolution)
        return detail;
    detail.pixelsPerMetre = std::max (pixelsPerMetre, before.pixelsPerMetre);
    detail.reach = std::max (reach, before.reach + focusDistance (*this, before));
    return detail;
}
