#pragma once

#include <algorithm>
#include <array>

// The disc and groove dimensions behind the side parameters. Every lookup clamps its
// index into the table, so a stored value out of range reads the nearest entry.
namespace DiscGeometry
{
// Turns per minute by "DiscSpeedRPM".
inline constexpr std::array<double, 5> rpmTable { 100.0 / 3.0, 45.0, 50.0 / 3.0, 22.5, 78.0 };

// Diameters in millimetres by "DiscDiameterType"; the groove runs between them.
struct DiscSize
{
    double innerDiameter, outerDiameter;
};
inline constexpr std::array<DiscSize, 3> discSizes { { { 97.4, 168.3 }, { 106.4, 241.8 }, { 106.4, 292.6 } } };

// Where the microscope's lead-in spiral starts and its lead-out spiral ends, in millimetres
// of diameter by "DiscDiameterType".
struct LeadDiameters
{
    double leadOutEnd, leadInStart;
};
inline constexpr std::array<LeadDiameters, 3> leadDiameters { { { 91.0, 172.8 }, { 100.0, 249.9 }, { 100.0, 297.7 } } };

// The innermost groove and the disc's own diameter in millimetres by "DiscDiameterType".
struct DiscOutline
{
    double innermostGroove, discDiameter;
};
inline constexpr std::array<DiscOutline, 3> discOutlines { { { 97.4, 175.0 }, { 106.4, 250.0 }, { 106.4, 300.0 } } };

// A diameter in millimetres as a radius in metres.
constexpr double radiusInMetres (double diameterMm) { return diameterMm * 0.0005; }

// Groove width and land in metres by "GrooveWidthPreset", in metric and imperial sizes.
struct GrooveSize
{
    double width, land;
};
inline constexpr std::array<GrooveSize, 2> metricGrooves { { { 65.0e-6, 12.5e-6 }, { 75.0e-6, 25.0e-6 } } };
inline constexpr std::array<GrooveSize, 2> imperialGrooves { { { 50.8e-6, 12.7e-6 }, { 76.2e-6, 25.4e-6 } } };

// Groove spacing in metres by "GrooveWidthPreset" in fixed-pitch mode (7 and 6 lines per mm).
inline constexpr std::array<double, 2> fixedPitches { 1.0 / 7000.0, 1.0 / 6000.0 };

// Metres of excursion per unit of signal at the reference lathe gain of -6 dB.
inline constexpr double excursionScale = 1.1140846016432676e-05 / 0.50118723362727224;

template <typename T, std::size_t n>
constexpr const T& lookup (const std::array<T, n>& table, int index)
{
    return table[(std::size_t) std::clamp (index, 0, (int) n - 1)];
}
} // namespace DiscGeometry
