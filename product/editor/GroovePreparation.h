#pragma once

#include <array>
#include <cstdint>

#include "engine/cutting/GrooveBuffer.h"

// Readies a groove buffer for the microscope once: the lacquer's unevenness as a smooth
// periodic wobble of the edges, the five statistics of the groove away from its ends,
// and both ends narrowed to nothing over 10 ms.
namespace GroovePreparation
{
constexpr double jitterAmplitude = 5e-6;   // metres
constexpr double referenceRadius = 0.15;   // metres
constexpr double edgeZoneSeconds = 0.01;

// The four knot values of the wobble, a quarter turn apart, from the buffer's seed.
std::array<double, 4> jitterKnots (std::int32_t seed);
// The wobble at fractional revolution f, before subtracting nothing (mean included).
double jitterAt (const std::array<double, 4>& knots, double revolution);

// Points left out at each end for the statistics: ceil(0.01 R).
std::int64_t edgePoints (double rate);
// Points per revolution: floor(60 / rpm x R + 0.5).
std::int64_t pointsPerRevolution (double rate, double rpm);

// What prepare does to each point, for points read again from the recording once the
// buffer they came in has gone: the same wobble and end taper.
class PointPreparation
{
public:
    PointPreparation (const GrooveBuffer::Buffer& buffer, double unevenness);
    // Points [first, first + n) of the buffer, as read again: wobbled, then narrowed.
    void prepare (GroovePoint* points, std::int64_t first, std::int64_t n) const;
    // The two steps apart, for a whole buffer whose statistics come between them.
    void jitter (GroovePoint* points, std::int64_t n) const;
    void taper (GroovePoint* points, std::int64_t first, std::int64_t n) const;

private:
    std::array<double, 4> knots;
    double mean, unevenness;
    std::int64_t count, edge;
};

void applyJitter (GrooveBuffer::Buffer& buffer, double unevenness);
void computeStatistics (GrooveBuffer::Buffer& buffer);
void taperEnds (GrooveBuffer::Buffer& buffer);

// All three, once per buffer (the buffer's prepared flag).
void prepare (GrooveBuffer::Buffer& buffer, double unevenness);
} // namespace GroovePreparation
