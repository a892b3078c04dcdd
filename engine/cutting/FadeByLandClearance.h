#pragma once

#include <algorithm>

// Scales value down as the land clearance (the smaller of a and -b) grows from 90 % of
// 4 um to 4 um / 0.9, along a smoothstep; depth 1 fades it out completely.
inline double fadeByLandClearance (double a, double b, double value, double depth) noexcept
{
    constexpr double lo = 0.9 * 4.0e-6;
    constexpr double hi = 4.0e-6 / 0.9;
    if (depth == 0.0)
        return value;
    const double c = std::min (a, -b);
    if (c < lo)
        return value;
    if (c > hi)
        return value * (1.0 - depth);
    const double u = (c - lo) / (hi - lo);
    return value * (1.0 - depth * u * u * (3.0 - 2.0 * u));
}
