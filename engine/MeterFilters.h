#pragma once

#include "engine/BiquadDesigns.h"

// A first-order section on one value with its own history.
struct FirstOrderFilter
{
    FirstOrderCoefficients c;
    double x1 = 0.0, y = 0.0;

    double process (double x) noexcept
    {
        y = c.b0 * x + c.b1 * x1 + c.a1 * y;
        x1 = x;
        return y;
    }
};
