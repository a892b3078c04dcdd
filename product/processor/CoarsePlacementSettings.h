#pragma once

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/cutting/DiscModelConstants.h"

// The disc geometry and cutting settings of one side, as the coarse placement reads
// them (lengths in metres).
struct CoarsePlacementSettings
{
    double outerRadius = 0.0;      // where the side's groove starts
    double innerRadius = 0.0;      // innermost radius of the side
    double grooveWidth = 0.0;      // nominal groove width
    double minimumWidth = 0.0;     // narrowest groove at zero vertical excursion
    double land = 0.0;             // land kept between neighbouring turns
    double markerGapPitch = 0.0;   // groove advance per revolution inside a marker gap
    double markerGapSeconds = 1.0; // length of the gap after every marker
    double fixedPitch = 0.0;       // groove advance per revolution; 0 = variable pitch
    double lookAheadFraction = 0.5; // look-ahead of the pitch computation in revolutions
    bool parametersSet = false;
    double lateralGain = 1.0;
    double verticalGain = 1.0;                       // relative to the lateral gain
    double excursionScale = 1.1140846016432676e-05;  // metres of excursion per unit of signal
    double lateralWeight = 1.0;
    double verticalWeight = 1.0;
    double rpm = 33.333333333333336;

    auto fields() const noexcept
    {
        return std::tie (outerRadius, innerRadius, grooveWidth, minimumWidth, land, markerGapPitch, markerGapSeconds,
                         fixedPitch, lookAheadFraction, parametersSet, lateralGain, verticalGain, excursionScale,
                         lateralWeight, verticalWeight, rpm);
    }

    bool operator== (const CoarsePlacementSettings& other) const noexcept { return fields() == other.fields(); }
    bool operator!= (const CoarsePlacementSettings& other) const noexcept { return ! (*this == other); }
};

// Coarse points per revolution at rpm, unrounded.
inline double exactPointsPerRevolution (double rpm) noexcept
{
    return 60.0 / rpm * discmodel::pointsPerSecond;
}

// Coarse points per revolution at rpm, rounded to the nearest whole point (at least 1).
inline int pointsPerRevolution (double rpm) noexcept
{
    return std::max (1, (int) std::floor (exactPointsPerRevolution (rpm) + 0.5));
}

// Points of look-ahead for a fraction of a revolution of p points (1 to p).
inline int lookAheadPoints (int p, double fraction) noexcept
{
    return std::clamp ((int) std::floor (p * fraction + 0.5), 1, p);
}
