#include "engine/playback/MagneticPickup.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double swing = 0.04252577546176272;
// The integrator's nonlinearity is a parabola in its state with its vertex here; below it
// the state would run away for good, so it is held at the vertex.
constexpr double stateVertex = -0.8009803921568628;
constexpr double halfLn10 = 1.151292546497022842;
} // namespace

double MagneticPickup::coil (PickupFilterBank::Coil& c, double x) noexcept
{
    if (c.k == 0.0)
        return x;
    const double u = x * c.k, p = c.state;
    const double e = 20.425 * (u - p) + 12.75 * (u * u - p * p);
    // (10^e - 1) / (10^e + 1) without overflowing for large e.
    const double t = std::tanh (e * halfLn10);
    const double v = c.d + swing * t;
    c.state = std::max (stateVertex, p + c.rate * v);
    return v / c.k;
}

StereoFrame MagneticPickup::process (PickupFilterBank& bank, StereoFrame x) noexcept
{
    bank.eqCascade.process (x);
    x = { coil (bank.coils[0], x.left), coil (bank.coils[1], x.right) };
    bank.eqInverse.process (x);
    return { (x.left + x.right) * 0.5, (x.left - x.right) * 0.5 };
}
