#pragma once

#include "engine/dsp/AnalogSection.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/FftKernelFilter.h"
#include "engine/dsp/StereoDelayLine.h"

#include <cstdint>

// The preprocessor's velocity low-pass: a linear-phase FIR kernel with the magnitude of an
// analog Butterworth low-pass, run by stereo FFT convolution, with its on/off crossfade.
class VelocityLowPass
{
public:
    VelocityLowPass();

    // The FFT set-up is rebuilt only when fs changes; the dry delay always follows it.
    void prepare (double fs, std::uint32_t fadeLength);

    // Slope 0 "6 dB/Oct", 1 "12 dB/Oct", 2 "18 dB/Oct"; the corner is fcNorm times the rate.
    // Keeps the convolution history. A corner that is not a positive finite number is
    // refused (false).
    bool design (double fcNorm, int slope);

    // count <= maxSubBlockFrames frames in place.
    void process (StereoFrame* x, int count) noexcept;

    void clearState() noexcept;

    int getLatency() const noexcept { return fir.getLatency(); }
    // Frames the stage runs, once it stood still, before its output is again its own (the
    // dry delay is shorter than the kernel's refill).
    int getRefillLength() const noexcept { return fir.getRefillLength(); }

    AnalogSections analog;
    StereoFftKernelFilter fir { 0.001 };
    // The last design request as the parameter handler records it (corner, slope, corner).
    struct DesignValues
    {
        double fcNorm = 1.0;
        std::int32_t slope = 0;
        double displayFcNorm = 1.0;
    } designValues;
    double cutoffRatio = 0.5; // 35 kHz over the rate
    StereoDelayLine dryDelay;
    Crossfade fade;
};
