#pragma once

#include <complex>
#include <vector>

class ResponseGrid;

// Coefficients of a direct form I section. The feedback coefficients a1 and a2 carry the
// sign with which they are added: y = b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2. a0 is always 1.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0;

    bool isIdentity() const { return b0 == 1.0 && b1 == 0.0 && b2 == 0.0 && a1 == 0.0 && a2 == 0.0; }
};

namespace Biquad
{
// Response at fNorm cycles per sample.
std::complex<double> responseAt (const BiquadCoefficients& c, double fNorm);

// Response and group delay (samples) at z^-1 = z1 on the unit circle: no trigonometry, for
// designs that walk a grid of many frequencies.
std::complex<double> responseAtZ (const BiquadCoefficients& c, std::complex<double> z1);
double groupDelayAtZ (const BiquadCoefficients& c, std::complex<double> z1);

// Response at every grid point; out is resized to the grid.
void getResponse (const BiquadCoefficients& c, const ResponseGrid& grid,
                  std::vector<std::complex<double>>& out);
} // namespace Biquad

// One direct form I step on a history of doubles or of vector lanes (with coefficients shared
// by the lanes or one set per lane): one sum order for all, so a lane gives bit for bit what a
// single channel gives.
template <typename Coefficients, typename Value>
inline Value directFormStep (const Coefficients& c, Value x, Value& x1, Value& x2, Value& y1, Value& y2) noexcept
{
    const Value y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.a1 * y1 + c.a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// History of one channel of a direct form I section.
struct BiquadState
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double process (const BiquadCoefficients& c, double x) noexcept { return directFormStep (c, x, x1, x2, y1, y2); }
};
