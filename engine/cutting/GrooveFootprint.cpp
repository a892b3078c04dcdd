#include "engine/cutting/GrooveFootprint.h"

#include <algorithm>
#include <cmath>

void GrooveFootprint::prepare (double fs)
{
    sampleRate = fs;
    const auto length = static_cast<std::uint32_t> (std::floor (60.0 / rpm * fs / (minRadius * 2.0 * M_PI) * maxSpread));
    innerLine.resize (length, 0.0, 0.0, 0.0);
    outerLine.resize (length, 0.0, 0.0, 0.0);
    radiusLine.resize (length, 0.0, 0.0, 0.0);
}

void GrooveFootprint::setDiscSpeed (double discRpm)
{
    samplesPerRevolution = 60.0 / std::max (rpm, discRpm) * sampleRate;
}

void GrooveFootprint::process (double& inner, double& outer, double& radius) noexcept
{
    radius = std::max (radius, minRadius);
    refillIfRestarting (inner, outer, radius);

    const double delayedInner = innerLine.process (inner);
    const double delayedOuter = outerLine.process (outer);
    const double delayedRadius = radiusLine.process (radius);

    // Half the cut width in samples along the groove.
    const double m = std::min (maxWidth, std::max (0.0, outer - inner)) * 0.5 * samplesPerRevolution / (radius * 2.0 * M_PI);
    const auto carved = std::min (static_cast<std::uint32_t> (m), innerLine.getLength() == 0 ? 0u : innerLine.getLength() - 1);
    const double centre = (inner + outer) / 2.0;
    for (std::uint32_t a = 1; a <= carved; ++a)
    {
        double& olderInner = innerLine.atAge (a);
        double& olderOuter = outerLine.atAge (a);
        olderInner = std::min (olderInner, inner + (centre - inner) * a / m);
        olderOuter = std::max (olderOuter, outer + (centre - outer) * a / m);
    }

    inner = delayedInner;
    outer = delayedOuter;
    radius = delayedRadius;
}

void GrooveFootprint::passThrough (double& inner, double& outer, double radius) noexcept
{
    refillIfRestarting (inner, outer, radius);
    inner = innerLine.process (inner);
    outer = outerLine.process (outer);
    radiusLine.process (radius);
}

void GrooveFootprint::refillIfRestarting (double inner, double outer, double radius) noexcept
{
    if (! restart)
        return;
    innerLine.fill (inner);
    outerLine.fill (outer);
    radiusLine.fill (radius);
    restart = false;
}
