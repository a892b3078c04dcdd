/*
 * Builds a low-pass FIR kernel by sampling a sinc around the middle of the taps, multiplying each
 * sample by a window that spans 0 to 1 over the kernel, and scaling the result to unit sum.
 */
#include "engine/dsp/WindowedSinc.h"

#include <cmath>
#include <numeric>

namespace
{
double cosineSum (const double* terms, int numTerms, double x)
{
    double w = 0.0;
    // At the middle, x = 0.5, the cosine alternates just as the sign does, so the terms all add up
    // to the window's peak.
    for (int t = 0; t < numTerms; ++t)
        w += ((t % 2) == 0 ? 1.0 : -1.0) * terms[t] * std::cos (2.0 * M_PI * t * x);
    return w;
}

double window (int type, double x)
{
    static const double blackmanHarris4[] { 0.358750287312166, 0.4882901074726, 0.141279712970519, 0.011679892244715 };
    static const double blackmanHarris7[] { 0.2712203605850388, 0.4334446123274422, 0.2180041228929303,
                                            0.06578534329560609, 0.01076186730534183, 0.0007700127105808265,
                                            0.00001368088305992921 };
    switch (type)
    {
        case 1: return cosineSum (blackmanHarris4, 4, x);
        case 2: return cosineSum (blackmanHarris7, 7, x);
        case 3: return 0.5 * (1.0 - std::cos (2.0 * M_PI * x));
        case 4:
        {
            const double v = (2.0 * x - 1.0) * M_PI;
            return v == 0.0 ? 1.0 : std::sin (v) / v;
        }
        default: return 1.0;
    }
}

double sinc (double u)
{
    if (u == 0.0)
        return 1.0;
    // M_PI is rounded, so the sine would leave a tiny residue at whole u; this makes the zeros
    // exact.
    if (u == std::floor (u))
        return 0.0;
    return std::sin (M_PI * u) / (M_PI * u);
}
} // namespace

std::vector<double> makeWindowedSinc (int count, int windowType, double divisor)
{
    std::vector<double> taps (static_cast<std::size_t> (std::max (count, 0)));
    // Lies between two taps for an even count: 1.5 for 4 taps, 2 for 5.
    const double centre = (count - 1) / 2.0;
    for (int i = 0; i < count; ++i)
    {
        // A lone tap takes the window's middle, which avoids 0 / 0.
        const double x = count > 1 ? i / static_cast<double> (count - 1) : 0.5;
        taps[static_cast<std::size_t> (i)] = sinc ((i - centre) / (divisor / 2.0)) * window (windowType, x);
    }
    // Dividing by the sum gives a constant input gain 1.
    const double sum = std::accumulate (taps.begin(), taps.end(), 0.0);
    for (auto& t : taps)
        t /= sum;
    return taps;
}
