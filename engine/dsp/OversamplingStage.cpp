/*
 * Builds one stage's three resamplers from a single kernel, and picks the factor and stage index
 * for a quality mode and host rate.
 */
#include "engine/dsp/OversamplingStage.h"

#include "engine/dsp/WindowedSinc.h"

// The temporary kernel lives until the delegated constructor has finished, so every resampler is
// built from the same taps.
OversamplingStage::OversamplingStage (int f, int taps, int windowType)
    : OversamplingStage (f, makeWindowedSinc (taps, windowType, 2.0 * f))
{
}

OversamplingStage::OversamplingStage (int f, const std::vector<double>& kernel)
    : factor (f),
      length (static_cast<int> (kernel.size())),
      upsampler (kernel.data(), static_cast<std::uint32_t> (kernel.size()), static_cast<std::uint32_t> (f), f),
      downsampler (kernel.data(), static_cast<std::uint32_t> (kernel.size()), static_cast<std::uint32_t> (f)),
      tailUpsampler (kernel.data(), static_cast<std::uint32_t> (kernel.size()), static_cast<std::uint32_t> (f), f)
{
}

// Higher host rates get smaller factors, tested from the highest threshold down in modes 1 and 2.
// In mode 2, 48000 takes factor 8, 96000 takes 4 and 192000 takes 2, each reaching 384000.
std::optional<OversamplingChoice> chooseOversampling (int mode, double fs)
{
    switch (mode)
    {
        case 0:
            return fs <= 48000.0 ? OversamplingChoice { 2, 0 } : OversamplingChoice { 1, -1 };
        case 1:
            if (fs >= 176400.0)
                return OversamplingChoice { 1, -1 };
            return fs >= 88200.0 ? OversamplingChoice { 2, 2 } : OversamplingChoice { 4, 1 };
        case 2:
            if (fs >= 352800.0)
                return OversamplingChoice { 1, -1 };
            if (fs >= 176400.0)
                return OversamplingChoice { 2, 5 };
            return fs >= 88200.0 ? OversamplingChoice { 4, 4 } : OversamplingChoice { 8, 3 };
        default:
            return std::nullopt;
    }
}
