#include "engine/dsp/BiquadCoefficients.h"

#include "engine/dsp/ResponseGrid.h"

#include <cmath>

namespace Biquad
{
std::complex<double> responseAtZ (const BiquadCoefficients& c, std::complex<double> z1)
{
    const auto z2 = z1 * z1;
    auto num = c.b0 + c.b1 * z1 + c.b2 * z2;
    auto den = 1.0 - c.a1 * z1 - c.a2 * z2;
    if (std::norm (den) <= 1e-18)
    {
        // A pole on the unit circle cancelled by a zero: take the limit (l'Hopital in z^-1).
        num = c.b1 + 2.0 * c.b2 * z1;
        den = -c.a1 - 2.0 * c.a2 * z1;
    }
    return num / den;
}

// For a polynomial P in z^-1 the delay is Re (sum k p_k z^-k / P); the section's is the
// numerator's less the denominator's. Re (a / b) is taken as Re (a conj b) / |b|^2, which
// spares the library's guarded complex division.
double groupDelayAtZ (const BiquadCoefficients& c, std::complex<double> z1)
{
    const auto realRatio = [] (std::complex<double> a, std::complex<double> b) {
        return (a.real() * b.real() + a.imag() * b.imag()) / std::norm (b);
    };
    const auto z2 = z1 * z1;
    const auto num = c.b0 + c.b1 * z1 + c.b2 * z2;
    const auto den = 1.0 - c.a1 * z1 - c.a2 * z2;
    return realRatio (c.b1 * z1 + 2.0 * c.b2 * z2, num) - realRatio (-c.a1 * z1 - 2.0 * c.a2 * z2, den);
}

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
