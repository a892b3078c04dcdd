/*
 * Works out the microscope's view from plain numbers, with no state kept between calls: the
 * drawing step and the zoom from the wheel, whether the whole disc fits, and the point a play time
 * lands on.
 */
#include "product/microscope/MicroscopeView.h"

#include <algorithm>
#include <cmath>

namespace MicroscopeView
{
int levelOfDetail (float zoom, float maxZoom, bool grooveMode)
{
    if (! grooveMode)
        return 1;
    // A smooth step from 0 to 1 that is flat at both ends. At zoom 0.15 of the maximum, e is 0.25
    // and smooth about 0.10, so the step is 0.90 / 0.15 = 5.98, cut to 5.
    const auto e = std::clamp (zoom / (0.6f * maxZoom), 0.0f, 1.0f);
    const auto smooth = e * e * e * (e * (6.0f * e - 15.0f) + 10.0f);
    return std::max (1, (int) ((1.0f - smooth) * maxZoom / zoom));
}

bool isFar (int width, float viewPixelsPerMm, float discRadius)
{
    return (float) width >= viewPixelsPerMm * discRadius * 2000.0f;
}

float wheelZoom (float zoom, float deltaY, float minZoom, float maxZoom)
{
    if (deltaY == 0.0f)
        return zoom;
    return std::clamp (deltaY > 0.0f ? zoom * 1.2f : zoom / 1.2f, minZoom, maxZoom);
}

namespace
{
// n * seconds / totalSeconds, or 0 when that ratio is not a finite number.
double share (std::size_t n, double seconds, double totalSeconds)
{
    const auto x = (double) n * seconds / totalSeconds;
    return totalSeconds > 0.0 && std::isfinite (x) ? x : 0.0;
}
} // namespace

std::size_t grooveFocusIndex (std::size_t n, double seconds, double totalSeconds)
{
    if (n == 0)
        return 0;
    const auto k = std::trunc (share (n, seconds, totalSeconds) + 0.5);
    // Ten points at 3 s of 10 s give k = 3 and point 4.
    if (k < -1.0)
        return 0;
    return (std::size_t) std::min (k + 1.0, (double) (n - 1));
}

std::size_t coarseFocusIndex (std::size_t n, double seconds, double totalSeconds)
{
    if (n == 0)
        return 0;
    const auto k = std::trunc (share (n, seconds, totalSeconds));
    return (std::size_t) std::clamp (k, 0.0, (double) (n - 1));
}
} // namespace MicroscopeView
