/*
 * Centres a table on zero, scales it and designs its low-pass for the table's rate; sampleRate
 * must be set before load().
 */
#include "engine/defects/NoiseTable.h"

#include <algorithm>
#include <numeric>

#include "engine/dsp/FilterDesign.h"

void NoiseTable::load (const double* source, int count, double scale, double pointsPerSecond)
{
    // A count of zero or less leaves the table empty.
    const auto n = (std::size_t) std::max (0, count);
    const double mean = n > 0 ? std::accumulate (source, source + n, 0.0) / (double) n : 0.0;
    values.resize (n);
    std::transform (source, source + n, values.begin(), [=] (double v) { return (v - mean) * scale; });
    rate = pointsPerSecond;
    antiAlias.resizeKeepingState (4);
    designChebyshev1LowPass (antiAlias, 0.4 * rate / sampleRate);
}
