#pragma once

#include <cstdint>
#include <vector>

#include "engine/dsp/FirKernel.h"
#include "engine/dsp/StereoFirDots.h"

// A half-band FIR stage of the pickup's own 2x oversampling: a centre tap and the kernel
// of the taps at odd offsets from it (the other taps of a half-band kernel are zero).
class HalfBandFilter
{
public:
    // A 7-term Blackman-Harris windowed sinc of count taps, every tap times gain.
    void design (int count, double gain);

    std::vector<double> designTaps;
    double centreTap = 0.0;
    FirKernel kernel { nullptr, 0 };
    StereoFirTaps taps; // the kernel's coefficients, laid out for running over stereo frames
    std::uint32_t historyLengths[2] = { 0, 0 };
};
