#pragma once

#include "engine/dsp/FirKernel.h"
#include "engine/dsp/StereoFirDots.h"

// Decimator by factor: the whole kernel runs once per factor input frames over a stereo
// history kept newest first.
class PolyphaseDownsampler
{
public:
    PolyphaseDownsampler (const double* kernel, std::uint32_t length, std::uint32_t factor);

    // Consumes factor * outputFrames input frames; allocates nothing.
    void process (const StereoFrame* in, StereoFrame* out, int outputFrames) noexcept;

    void clearState() noexcept;

    const FirKernel& getKernel() const noexcept { return kernel; }
    std::uint32_t getTaps() const noexcept { return kernel.getTaps(); }
    std::uint32_t getFactor() const noexcept { return factor; }

private:
    static constexpr int maxTogether = 8;

    template <InstructionSet set>
    [[gnu::always_inline]] inline void processFor (const StereoFrame* in, StereoFrame* out, int outputFrames) noexcept;

    FirKernel kernel;
    StereoFirTaps taps;
    std::uint32_t factor;
    int position;
};
