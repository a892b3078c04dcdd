#include "ui/foundations/IconPaths.h"

namespace
{
using Point = juce::Point<float>;

// Control-point distance of a cubic Bezier quarter circle, as a fraction of the radius.
constexpr float kappa = 0.5523f;

// A quarter circle from the path's current point to end, bulging towards corner (the
// point where the two tangents meet), as one cubic segment.
void roundTo (juce::Path& path, Point corner, Point end)
{
    auto start = path.getCurrentPosition();
    path.cubicTo (start + (corner - start) * kappa, end + (corner - end) * kappa, end);
}

// A quarter arc about centre from the current point to end (both at the same radius).
void arcTo (juce::Path& path, Point centre, Point end)
{
    auto start = path.getCurrentPosition();
    // The tangents of a quarter arc meet where the two radii's perpendiculars cross.
    roundTo (path, start + end - centre, end);
}

// A whole circle as four quarter arcs, starting at its top (angle 0) or bottom (angle
// pi), clockwise or counter-clockwise on the screen (y down).
void addCircle (juce::Path& path, Point centre, float radius, bool fromTop, bool clockwise)
{
    const Point top (centre.x, centre.y - radius), right (centre.x + radius, centre.y),
                bottom (centre.x, centre.y + radius), left (centre.x - radius, centre.y);
    const Point clockwiseOrder[] = { top, right, bottom, left };
    const int first = fromTop ? 0 : 2;

    path.startNewSubPath (clockwiseOrder[first]);
    for (int i = 1; i <= 4; ++i)
        arcTo (path, centre, clockwiseOrder[(first + (clockwise ? i : 4 - i)) % 4]);
    path.closeSubPath();
}

// A groove: a quarter ring from the top to the right of centre, outer arc clockwise,
// inner arc back, so that it winds against the disc and cuts a slot.
void addQuarterRing (juce::Path& path, Point centre, float outer, float inner)
{
    path.startNewSubPath (centre.x, centre.y - outer);
    arcTo (path, centre, { centre.x + outer, centre.y });
    path.lineTo (centre.x + inner, centre.y);
    arcTo (path, centre, { centre.x, centre.y - inner });
    path.closeSubPath();
}

void addTube (juce::Path& p)
{
    p.startNewSubPath (160, 320);
    p.lineTo (172, 320);
    p.lineTo (172, 336);
    roundTo (p, { 172, 352 }, { 188, 352 });
    p.lineTo (228, 352);
    roundTo (p, { 244, 352 }, { 244, 336 });
    p.lineTo (244, 320);
    p.lineTo (256, 320);
    roundTo (p, { 288, 320 }, { 288, 288 });
    p.lineTo (288, 64);
    roundTo (p, { 288, 32 }, { 256, 32 });
    p.lineTo (256, 16);
    roundTo (p, { 256, 0 }, { 240, 0 });
    p.lineTo (176, 0);
    roundTo (p, { 160, 0 }, { 160, 16 });
    p.lineTo (160, 32);
    roundTo (p, { 128, 32 }, { 128, 64 });
    p.lineTo (128, 288);
    roundTo (p, { 128, 320 }, { 160, 320 });
    p.closeSubPath();
}

void addArmAndFoot (juce::Path& p)
{
    const Point pivot (320, 320);

    p.startNewSubPath (464, 448);
    p.lineTo (462.71f, 448);
    p.cubicTo (493.24f, 413.99f, 512, 369.2f, 512, 320);
    p.cubicTo (512, 214.12f, 425.88f, 128, 320, 128);
    p.lineTo (320, 192);
    arcTo (p, pivot, { 448, 320 });
    arcTo (p, pivot, { 320, 448 });
    p.lineTo (48, 448);
    p.cubicTo (21.49f, 448, 0, 469.49f, 0, 496);
    p.cubicTo (0, 504.84f, 7.16f, 512, 16, 512);
    p.lineTo (496, 512);
    p.cubicTo (504.84f, 512, 512, 504.84f, 512, 496);
    p.cubicTo (512, 469.49f, 490.51f, 448, 464, 448);
    p.closeSubPath();
}

void addStage (juce::Path& p)
{
    const float left = 96, top = 384, right = 320, bottom = 416, r = 8;

    p.startNewSubPath (left + r, top);
    p.lineTo (right - r, top);
    roundTo (p, { right, top }, { right, top + r });
    p.lineTo (right, bottom - r);
    roundTo (p, { right, bottom }, { right - r, bottom });
    p.lineTo (left + r, bottom);
    roundTo (p, { left, bottom }, { left, bottom - r });
    p.lineTo (left, top + r);
    roundTo (p, { left, top }, { left + r, top });
    p.closeSubPath();
}
} // namespace

juce::Path makeMicroscopeIconPath()
{
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    addTube (path);
    addArmAndFoot (path);
    addStage (path);
    return path;
}

juce::Path makeDiscIconPath()
{
    const Point centre (273.87f, 273.87f);
    const bool fromTop = true, fromBottom = false, clockwise = true, counterClockwise = false;

    juce::Path path;
    path.setUsingNonZeroWinding (true);
    addCircle (path, centre, 71.262f, fromBottom, counterClockwise);
    addCircle (path, centre, 45.135f, fromTop, clockwise);
    addCircle (path, centre, 273.87f, fromBottom, counterClockwise);
    addQuarterRing (path, centre, 226.44f, 211.14f);
    addQuarterRing (path, centre, 157.82f, 142.52f);
    addCircle (path, centre, 86.562f, fromTop, clockwise);
    return path;
}
