#include "engine/playback/StylusTracer.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/BiquadDesigns.h"

namespace
{
constexpr double innermostRadius = 0.048;
constexpr double slowestRpm = 16.666666666666668;
constexpr double maxAngle = 6.0;
} // namespace

StylusTracer::StylusTracer (int side) : wallSide (side)
{
    updateFlightSteps();
}

void StylusTracer::prepare (double fs)
{
    const auto l = (std::uint32_t) (2.0 * std::ceil (maxContactHalfLength / (innermostRadius * 2.0 * M_PI) * (60.0 / slowestRpm) * fs) + 1.0);
    history.assign (2 * static_cast<std::size_t> (l), 0.0);
    historyLength = l;
    writeIndex = 0;
    tipProfile.resize (l);
    sampleRate = fs;
    updateFlightSteps();
    setRpm (rpm);
    lowPass.coefficients = BiquadDesign::butterworthLowPass (462.0 / fs);
}

// The same products a flight would form on every sample, formed once.
void StylusTracer::updateFlightSteps()
{
    const double g = 1.0 / sampleRate;
    const double b = (wallSide == 1 ? 1.0 : -1.0) * retentionAccel;
    stepTime = g;
    speedStep = b * g;
    fallStep = 0.5 * b * g * g;
}

void StylusTracer::setRpm (double newRpm)
{
    // Slower than the slowest speed would need a longer history than prepare made.
    rpm = std::max (slowestRpm, newRpm);
    samplesPerRevolution = sampleRate * 60.0 / rpm;
    angleDirty = true;
}

void StylusTracer::setGeometry (const StylusGeometry& g)
{
    geometry = g;
    geometry.contactHalfLength = std::min (g.contactHalfLength, maxContactHalfLength);
    angleDirty = true;
}

void StylusTracer::setAutomaticAngle()
{
    autoAngle = true;
    angleDirty = true;
}

void StylusTracer::setManualAngle (double degrees)
{
    autoAngle = false;
    angleDeg = std::clamp (degrees, -maxAngle, maxAngle);
    cosAngle = std::cos (angleDeg * M_PI / 180.0);
    sinAngle = std::sin (angleDeg * M_PI / 180.0);
    angleDirty = true;
}

void StylusTracer::resetFollower()
{
    y1 = y2 = flightPos = flightVel = 0.0;
    inContact = true;
    lowPass.clearState();
}

void StylusTracer::clearState()
{
    std::fill (history.begin(), history.end(), 0.0);
    writeIndex = 0;
    resetFollower();
}

double StylusTracer::process (double grooveValue, double radius)
{
    if (historyLength == 0)
        return grooveValue; // not prepared
    history[writeIndex] = history[writeIndex + historyLength] = grooveValue;
    writeIndex = writeIndex + 1 == historyLength ? 0 : writeIndex + 1;
    const double r = std::max (innermostRadius, radius);
    if (std::abs (r - profileRadius) >= 1.0e-4 || angleDirty)
    {
        updateAngle (r);
        buildProfile (r);
    }

    if (halfWidth == 0)
        return historyAtAge (historyLength / 2);
    return follow (searchContact (halfWidth));
}

void StylusTracer::updateAngle (double r)
{
    if (autoAngle)
    {
        const auto& g = geometry;
        const double d = g.armLength - g.overhang; // pivot to spindle
        const double cosine = std::clamp ((g.armLength * g.armLength + r * r - d * d) / (2.0 * r * g.armLength), -1.0, 1.0);
        const double alpha = std::clamp (90.0 - std::acos (cosine) * 180.0 / M_PI - g.offsetAngle, -maxAngle, maxAngle);
        angleDeg = alpha;
        cosAngle = std::cos (alpha * M_PI / 180.0);
        sinAngle = std::sin (alpha * M_PI / 180.0);
    }
    angleDirty = false;
}

double StylusTracer::arcPerSample (double r) const
{
    return 2.0 * M_PI * r / samplesPerRevolution;
}

int StylusTracer::halfWidthAt (double arc) const
{
    const double m = std::ceil (geometry.contactHalfLength / arc);
    const double o = m * arc > geometry.tipLength ? m - 1.0 : m;
    // The history holds the largest window at the innermost radius and slowest speed.
    return (int) std::clamp (o, 0.0, (double) (historyLength / 2));
}

void StylusTracer::buildProfile (double r)
{
    const double arc = arcPerSample (r);
    const int o = halfWidthAt (arc);
    halfWidth = o;
    const int centre = (int) historyLength / 2;
    const double shearPerStep = arc * sinAngle / cosAngle;
    for (int i = -o; i <= o; ++i)
    {
        const double along = i * arc / geometry.tipLength;
        tipProfile[(std::size_t) (centre + i)] = { i * shearPerStep, geometry.tipRadius * std::sqrt (std::max (0.0, 1.0 - along * along)) };
    }
    profileRadius = r;
}

// The tip touches the wall where the wall comes closest to it.
double StylusTracer::searchContact (int o)
{
    const std::uint32_t centre = historyLength / 2;
    // wall[k]: the groove value centre - k samples old; the window is odd, so both ends
    // of it stay inside the doubled history.
    const double* wall = history.data() + (writeIndex + historyLength - 1 - centre);
    const TracePoint* tip = tipProfile.data() + centre;
    const double wallSign = wallSide == 1 ? 1.0 : -1.0;
    int winner = -o;
    double best = wallSign * (wall[-o] + tip[-o].first) - tip[-o].second;
    for (int k = -o + 1; k <= o; ++k)
    {
        const double candidate = wallSign * (wall[k] + tip[k].first) - tip[k].second;
        if (candidate < best)
        {
            best = candidate;
            winner = k;
        }
    }
    const double d = wall[winner] + tip[winner].first;
    const double w = d - wallSign * tip[winner].second + wallSign * geometry.tipRadius;
    return o >= 3 ? refine (wall, winner, o, w) : w;
}

// Parabolic interpolation through the winner and its neighbours. Only a winner inside the
// window has neighbours from this search.
double StylusTracer::refine (const double* wall, int winner, int o, double w) const
{
    if (winner <= -o || winner >= o)
        return w;
    const TracePoint* tip = tipProfile.data() + historyLength / 2;
    const double wallSign = wallSide == 1 ? 1.0 : -1.0;
    auto y = [&] (int k) { return (wall[k] + tip[k].first) - wallSign * tip[k].second; };
    const double below = y (winner - 1), at = y (winner), above = y (winner + 1);
    const double f = below + above - 2.0 * at;
    if (f == 0.0)
        return w;
    const double delta = -0.5 * (above - below) / f;
    return delta >= -1.0 && delta <= 1.0 ? w + 0.25 * (above - below) * delta : w;
}

// The stylus follows the low-passed wall while the retention force can hold it there,
// and flies on a parabola when the wall falls away faster.
double StylusTracer::follow (double w)
{
    const double y = lowPass.process (w);
    const double rest = w - y;
    const double g = stepTime;
    const double sign = wallSide == 1 ? 1.0 : -1.0; // the direction in which the wall holds the stylus

    double position = y;
    if (inContact)
    {
        const double v = (y - y2) / (2.0 * g);
        const double h = y1 + v * g + fallStep;
        if (sign * (y - h) > 0.0) // even full retention cannot keep up with the wall
        {
            inContact = false;
            flightPos = h;
            flightVel = v;
            position = h;
        }
    }
    else
    {
        flightVel += speedStep;
        const double h = flightPos + flightVel * g + fallStep;
        flightPos = h;
        if (sign * (h - y) > 0.0) // landed
            inContact = true;
        else
            position = h;
    }
    y2 = y1;
    y1 = y;
    return rest + position;
}
