#pragma once

#include "engine/dsp/AnalogSection.h"
#include "engine/dsp/BiquadCascade.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/DelayLine.h"
#include "engine/dsp/FftKernelFilter.h"

#include <cstdint>

// The preprocessor's elliptical equaliser: a high-pass on the side signal only. A Butterworth
// IIR cascade followed by an FIR kernel that replaces the cascade's phase with a pure delay
// of N/2, so the filtered side stays aligned with the mid, which is delayed to match.
class EllipticalHighPass
{
public:
    EllipticalHighPass();

    // The FFT set-up is rebuilt only when fs changes; the delays always follow it.
    void prepare (double fs, std::uint32_t fadeLength);

    // Slope 1 "6 dB/Oct", 2 "12 dB/Oct", 3 "18 dB/Oct"; the corner is fcNorm times the rate.
    // Keeps filter state and convolution history. Allocates only when the section count
    // grows. The design the filter holds already is not repeated. A corner that is not a
    // positive finite number is refused (false).
    bool design (double fcNorm, int slope);
    // design for a change while audio runs: the cascade at once, the kernel in shares, one
    // at the start of each call to continueDesign, so that no audio block pays the whole
    // design (a good part of a millisecond at 192 kHz). The kernel, once loaded, applies to
    // the input from the partition being filled, as a design in place does.
    bool requestDesign (double fcNorm, int slope);
    // The next share of a requested design, if one is being made: a slice of the bins, the
    // kernel's one transform of size N, or a few of its partitions loaded. Allocates nothing.
    void continueDesign() noexcept;
    bool isDesigning() const noexcept { return step != Step::idle; }
    // The bin down to which the last design followed the cascade's phase: the first from the
    // top where the group delay reaches N/16 samples, and at most bin 5.
    int getPhaseStopBin() const noexcept { return stopBin; }

    // count <= maxSubBlockFrames frames in place.
    void process (StereoFrame* x, int count) noexcept;

    void clearState() noexcept;

    // Delay of the stage in frames: the kernel's block plus its centring.
    int getLatency() const noexcept { return fir.getLatency(); }
    // Frames the stage runs, once it stood still, before its output is again its own (the
    // delays are shorter than the kernel's refill).
    int getRefillLength() const noexcept { return fir.getRefillLength(); }

    BiquadCascade cascade { 1 };
    MonoFftKernelFilter fir { 0.05 };
    AnalogSections analog;
    DelayLine midDelay, sideDryDelay;
    Crossfade fade;

private:
    enum class Step
    {
        idle,
        upperBins,
        lowerBins,
        transform,
        load
    };

    void designCascade (double fcNorm, int slope);
    void startPhaseKernel() noexcept;
    void designUpperBins() noexcept;
    void designLowerBins() noexcept;

    // The last design the kernel holds or is being made: a side switch dispatches every side
    // setting, mostly unchanged, and the kernel takes a good part of a millisecond to design.
    double designedCorner = 0.0;
    int designedSlope = 0;

    // The kernel being made: the next bin, the stop bin once found (-1 before) and the
    // quadratic below it.
    Step step = Step::idle;
    int nextBin = 0;
    int stopBin = -1;
    double quadraticA = 0.0, quadraticB = 0.0, quadraticC = 0.0;
    long long piMultiple = 0;
};
