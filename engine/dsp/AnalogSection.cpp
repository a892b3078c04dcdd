/*
 * Evaluates second-order analog sections along the imaginary axis, one at a time or multiplied
 * together as a cascade, and mirrors their coefficients.
 */
#include "engine/dsp/AnalogSection.h"

#include "engine/dsp/ResponseGrid.h"

#include <algorithm>

std::complex<double> AnalogSection::responseAt (double omega) const
{
    // At s = j omega, s^2 is -omega^2, so only the first-power terms are imaginary.
    const std::complex<double> num (n0 - n2 * omega * omega, n1 * omega);
    const std::complex<double> den (d0 - d2 * omega * omega, d1 * omega);
    return num / den;
}

AnalogSections copySections (const AnalogSections& sections)
{
    AnalogSections reversed;
    reversed.reserve (sections.size());
    // The fields start with n2 and d2, so listing n0 and d0 first swaps the ends: 1 / (s^2 + s +
    // 1) becomes s^2 / (s^2 + s + 1).
    for (const auto& s : sections)
        reversed.push_back ({ s.n0, s.n1, s.n2, s.d0, s.d1, s.d2 });
    return reversed;
}

void evaluateAnalogResponse (const AnalogSections& sections, const ResponseGrid& grid,
                             std::vector<std::complex<double>>& out)
{
    const auto count = std::min (out.size(), grid.omega.size());
    // Elements beyond the grid keep this 1.
    std::fill (out.begin(), out.end(), std::complex<double> (1.0));
    for (std::size_t i = 0; i < count; ++i)
        for (const auto& s : sections)
            out[i] *= s.responseAt (grid.omega[i]);
}
