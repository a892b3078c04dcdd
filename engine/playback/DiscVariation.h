#pragma once

#include "engine/dsp/Random48.h"

// A per-unit deviation drawn from the disc's seed: (2U - 1)*0.9 moved 0.1 away from zero,
// so its magnitude lies in [0.1, 1]. A varied value is p * (1 + variation * spread).
inline double drawVariation (Random48& random)
{
    const double r = (2.0 * random.nextUnit() - 1.0) * 0.9;
    return r > 0.0 ? r + 0.1 : r - 0.1;
}
