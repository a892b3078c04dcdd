#pragma once

#include <complex>
#include <vector>

// Display or design frequencies prepared for evaluating digital (z^-1) and analog
// (omega in rad/s) responses.
class ResponseGrid
{
public:
    // Fills both vectors from the first count frequencies (Hz) at sample rate fs; z^-1 is
    // taken at most at half the sample rate, omega keeps the real frequency.
    void setFrequencies (const double* freqs, int count, double fs);

    std::size_t size() const { return omega.size(); }

    std::vector<std::complex<double>> zInverse;
    std::vector<double> omega;
};
