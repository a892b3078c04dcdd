#include "engine/dsp/BiquadCoefficients.h"

#include "engine/dsp/ResponseGrid.h"

#include <cmath>

namespace
{
std::complex<double> responseAtZ (const BiquadCoefficients& c, std::complex<double> z1)
{
    const auto z2 = z1 * z1;
    auto num = c.b0 + c.b1 * z1 + c.b2 * z2;
    auto den = 1.0 - c.a1 * z1 - c.a2 * z2;
    if (std::abs (den) <= 1e-9)
    {
        // A pole on the unit circle cancelled by a zero: take the limit (l'Hopital in z^-1).
        num = c.b1 + 2.0 * c.b2 * z1;
        den = -c.a1 - 2.0 * c.a2 * z1;
    }
    return num / den;
}
} // namespace

namespace Biquad
{
std::complex<double> responseAt (const BiquadCoefficients& c, double fNorm)
{
    return responseAtZ (c, std::polar (1.0, -2.0 * M_PI * fNorm));
}

void getResponse (const BiquadCoefficients& c, const ResponseGrid& grid,
                  std::vector<std::complex<double>>& out)
{
    out.resize (grid.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = c.isIdentity() ? std::complex<double> (1.0) : responseAtZ (c, grid.zInverse[i]);
}
} // namespace Biquad
