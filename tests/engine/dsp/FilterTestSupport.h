/*
 * Evaluates a filter as the product of its section responses, so an empty cascade gives 1, or 0
 * dB. Analog sections take an angular frequency, digital ones a frequency in cycles per sample.
 */
#pragma once

#include "engine/dsp/AnalogSection.h"
#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/ResponseGrid.h"

#include <cmath>
#include <complex>

namespace filtertest
{
inline double decibels (std::complex<double> h) { return 20.0 * std::log10 (std::abs (h)); }

inline std::complex<double> analogResponse (const AnalogSections& sections, double omega)
{
    std::complex<double> h (1.0);
    for (const auto& s : sections)
        h *= s.responseAt (omega);
    return h;
}

template <typename Cascade>
std::complex<double> digitalResponse (const Cascade& cascade, double fNorm)
{
    std::complex<double> h (1.0);
    for (const auto& s : cascade.sections)
        h *= Biquad::responseAt (s.coefficients, fNorm);
    return h;
}
} // namespace filtertest
