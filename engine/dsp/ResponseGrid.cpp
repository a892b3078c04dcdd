/*
 * Turns each frequency into a point on the unit circle and an angular frequency; a negative count
 * counts as zero and empties both vectors.
 */
#include "engine/dsp/ResponseGrid.h"

#include <algorithm>
#include <cmath>

void ResponseGrid::setFrequencies (const double* freqs, int count, double fs)
{
    const auto n = static_cast<std::size_t> (std::max (count, 0));
    zInverse.resize (n);
    omega.resize (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double theta = 2.0 * M_PI * std::min (freqs[i] / fs, 0.5);
        zInverse[i] = std::polar (1.0, -theta);
        omega[i] = 2.0 * M_PI * freqs[i];
    }
}
