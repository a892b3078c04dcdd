#include "engine/dsp/PolyphaseDownsampler.h"

#include "engine/dsp/InstructionSetVersions.h"

#include <algorithm>

PolyphaseDownsampler::PolyphaseDownsampler (const double* coefficients, std::uint32_t length, std::uint32_t decimation)
    : kernel (coefficients, length),
      taps (kernel.coefficients(), kernel.getTaps()),
      factor (std::clamp (decimation, 1u, FirKernel::headroom)),
      position (static_cast<int> (length))
{
}

void PolyphaseDownsampler::process (const StereoFrame* in, StereoFrame* out, int outputFrames) noexcept
{
    runForInstructionSet ([this] (auto set, auto... frames) __attribute__ ((always_inline)) { processFor<set> (frames...); }, in, out,
                          outputFrames);
}

// Built for each instruction set: the same multiplies and adds in the same order (never
// fused), on wider registers.
template <InstructionSet set>
void PolyphaseDownsampler::processFor (const StereoFrame* in, StereoFrame* out, int outputFrames) noexcept
{
    StereoFrame* h = kernel.historyStart();
    const int f = static_cast<int> (factor);
    const int base = static_cast<int> (kernel.getRequestedCount());
    // Groups go in front of the previous ones, oldest first; as many as the room in front of
    // the history's start takes are written before their outputs are computed side by side.
    const int together = std::max (1, std::min (maxTogether, static_cast<int> (FirKernel::headroom) / f));
    for (int o = 0; o < outputFrames;)
    {
        const int n = std::min (together, outputFrames - o);
        for (int i = 0; i < n * f; ++i)
            h[position - 1 - i] = in[i];
        stereoFirSteppedDots<set> (taps, h + (position - 1), f, n, out + o);

        position -= n * f;
        if (position < 0)
        {
            std::copy (h + position, h + position + base, h + base);
            position = base;
        }
        in += n * f;
        o += n;
    }
}

void PolyphaseDownsampler::clearState() noexcept
{
    kernel.clearState();
    position = static_cast<int> (kernel.getRequestedCount());
}
