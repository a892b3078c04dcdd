#include "engine/dsp/PolyphaseDownsampler.h"

#include <algorithm>

PolyphaseDownsampler::PolyphaseDownsampler (const double* coefficients, std::uint32_t length, std::uint32_t decimation)
    : kernel (coefficients, length),
      factor (std::clamp (decimation, 1u, FirKernel::headroom)),
      position (static_cast<int> (length))
{
}

// Also built for AVX2, chosen at load time: the same multiplies and adds in the same order
// (no fused multiply-add), on wider registers.
__attribute__ ((target_clones ("avx2", "default"))) void PolyphaseDownsampler::process (const StereoFrame* in, StereoFrame* out, int outputFrames) noexcept
{
    StereoFrame* h = kernel.historyStart();
    const int f = static_cast<int> (factor);
    const int base = static_cast<int> (kernel.getRequestedCount());
    for (int o = 0; o < outputFrames; ++o, in += f)
    {
        // The group goes in front of the previous one, oldest first at position - 1.
        for (int i = 0; i < f; ++i)
            h[position - 1 - i] = in[i];
        out[o] = firDot (kernel.coefficients(), h + (position - 1), kernel.getTaps());

        if (position < f)
        {
            std::copy (h + (position - f), h + (position - f) + base, h + base);
            position = base;
        }
        else
        {
            position -= f;
        }
    }
}

void PolyphaseDownsampler::clearState() noexcept
{
    kernel.clearState();
    position = static_cast<int> (kernel.getRequestedCount());
}
