#pragma once

#include <cmath>
#include <vector>

#include "engine/cutting/GrooveBuffer.h"

// Four seconds of groove at 44.1 kHz near 100 mm on a 33 1/3 disc, swinging with a 1 kHz
// tone of 25 um: what the microscope benchmarks show.
inline GroovePoints fourSecondsOfGroove()
{
    GroovePoints points;
    for (int i = 0; i < 4 * 44100; ++i)
    {
        const auto turn = i / (1.8 * 44100.0);
        const auto centre = 0.1 - 1e-4 * turn + 2.5e-5 * std::sin (2.0 * 3.14159265 * 1000.0 * i / 44100.0);
        points.push_back ({ centre - 3.25e-5, centre + 3.25e-5, turn, centre });
    }
    return points;
}
