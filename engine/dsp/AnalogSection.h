#pragma once

#include <complex>
#include <vector>

class ResponseGrid;

// One analog second-order section H(s) = (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0).
struct AnalogSection
{
    double n2 = 0.0, n1 = 0.0, n0 = 1.0;
    double d2 = 0.0, d1 = 0.0, d0 = 1.0;

    std::complex<double> responseAt (double omega) const;
};

using AnalogSections = std::vector<AnalogSection>;

// Substitutes s -> 1/s in every section: a low-pass normalised at 1 rad/s becomes the
// high-pass with the same corner.
AnalogSections copySections (const AnalogSections& sections);

// Writes the cascade's response at the grid's angular frequencies into every element
// that out already holds (out is not resized).
void evaluateAnalogResponse (const AnalogSections& sections, const ResponseGrid& grid,
                             std::vector<std::complex<double>>& out);
