#pragma once

#include "engine/dsp/FirKernel.h"
#include "engine/dsp/StereoFirDots.h"

#include <vector>

// Interpolator by a factor of phases: one FIR branch per output phase, split from one
// kernel, sharing one stereo history of input frames.
class PolyphaseUpsampler
{
public:
    // Splits kernel (length values) into phases (at least 1) branches, coefficient k of
    // branch i being kernel[i + k phases] * gain.
    PolyphaseUpsampler (const double* kernel, std::uint32_t length, std::uint32_t phases, double gain);

    // Writes c input frames and produces phases * c output frames, phase by phase for each
    // input frame. Allocates nothing.
    void process (const StereoFrame* in, StereoFrame* out, int c) noexcept;

    const std::vector<FirKernel>& getBranches() const noexcept { return branches; }
    std::uint32_t getTapsPerBranch() const noexcept { return tapsPerBranch; }
    std::uint32_t getKernelLength() const noexcept { return kernelLength; }

    // Branch 0 is a single scaled tap (a half-band or Nyquist-band kernel): it can be run as
    // a delay times centreTap.
    bool isPureDelay() const noexcept { return pureDelay; }
    double getCentreTap() const noexcept { return centreTap; }

    // The shared input history: 2 g + headroom frames, headroom of them before the start;
    // position counts down from g as input is written (newest first).
    StereoFrame* historyStart() noexcept { return history.data() + FirKernel::headroom; }
    int position;

    void clearState() noexcept
    {
        history.clear();
        position = static_cast<int> (tapsPerBranch);
        for (auto& branch : branches)
            branch.clearState();
    }

private:
    void detectPureDelay();
    void processChunk (const StereoFrame* in, StereoFrame* out, int c) noexcept;
    template <InstructionSet set>
    [[gnu::always_inline]] inline void processChunkFor (const StereoFrame* in, StereoFrame* out, int c) noexcept;

    std::vector<FirKernel> branches;
    std::vector<StereoFirTaps> branchTaps; // the branches' coefficients, laid out for running
    AlignedBuffer<StereoFrame, 16> history;
    std::uint32_t tapsPerBranch = 0;
    std::uint32_t kernelLength = 0;
    bool pureDelay = false;
    double centreTap = 0.0;
};
