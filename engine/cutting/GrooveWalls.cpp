/*
 * Builds both walls in the output arrays, then passes those arrays through the footprint; a lifted
 * cutter takes precedence over manual and sync mode.
 */
#include "engine/cutting/GrooveWalls.h"

#include <algorithm>

void GrooveWalls::process (const StereoFrame* drive, const double* halfWidth, double* radius, double* inner,
                           double* outer, int n, const Cut& cut) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        // Without limiting, inner is left + halfWidth and outer is right - halfWidth. Each term is
        // limited separately, so a wall can still reach 1 mm.
        const double s = std::clamp ((drive[i].left - drive[i].right) * 0.5 + halfWidth[i], -excursionLimit, excursionLimit);
        const double m = std::clamp ((drive[i].left + drive[i].right) * 0.5, -excursionLimit, excursionLimit);
        inner[i] = m + s;
        outer[i] = m - s;
    }
    if (cut.cutterLifted)
    {
        for (int i = 0; i < n; ++i)
            footprint.passThrough (inner[i], outer[i], cut.manualRadius);
    }
    else if (cut.manualMode)
    {
        footprint.processAtRadius (inner, outer, cut.manualRadius, n);
    }
    else
    {
        footprint.process (inner, outer, radius, n);
    }
}
