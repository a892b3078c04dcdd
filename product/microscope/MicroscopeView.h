#pragma once

#include <cstddef>

// The view arithmetic of the microscope, free of components so that it can be checked alone.
namespace MicroscopeView
{
// The decimation step of the groove ribbon at a zoom: coarse when the view is wide,
// 1 from about 0.3 of the maximum zoom upwards; always 1 in disc mode.
int levelOfDetail (float zoom, float maxZoom, bool grooveMode);

// The view is at least as wide as the disc (always so while the disc radius is unknown, 0).
bool isFar (int width, float viewPixelsPerMm, float discRadius);

// The zoom after one wheel step: in for an upward step, out for a downward one, clamped.
// A step without vertical movement (a horizontal scroll) leaves the zoom as it is.
float wheelZoom (float zoom, float deltaY, float minZoom, float maxZoom);

// The groove point a play time focuses: seconds over totalSeconds of n points, the point
// after the nearest. Null time spans and non-finite times pick point 0.
std::size_t grooveFocusIndex (std::size_t n, double seconds, double totalSeconds);

// The coarse-model point a play time focuses, clamped to the N points (N > 0).
std::size_t coarseFocusIndex (std::size_t n, double seconds, double totalSeconds);
} // namespace MicroscopeView
