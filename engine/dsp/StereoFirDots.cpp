/*
 * Copies FIR coefficients in pairs into whole runs of eight doubles: 5 taps take 16.
 */
#include "engine/dsp/StereoFirDots.h"

StereoFirTaps::StereoFirTaps (const double* coefficients, std::uint32_t count)
    : doubled ((static_cast<std::size_t> (count) + 3) / 4 * 8), taps (count)
{
    for (std::uint32_t k = 0; k < count; ++k)
        doubled[2 * k] = doubled[2 * k + 1] = coefficients[k];
}
