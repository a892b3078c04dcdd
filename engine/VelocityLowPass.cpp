/*
 * Turns an analog Butterworth prototype into a zero-phase spectrum for the FFT kernel filter, and
 * runs that filter beside an equally delayed dry path so that the fade can switch between them.
 * prepare sets the rate on which design and the delay lengths depend.
 */
#include "engine/VelocityLowPass.h"

#include "engine/dsp/FadedStage.h"
#include "engine/dsp/HighPassSections.h"
#include "engine/dsp/SubBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

VelocityLowPass::VelocityLowPass()
{
    analog.reserve (2);
}

void VelocityLowPass::prepare (double fs, std::uint32_t fadeLength)
{
    if (fs != fir.getSampleRate())
        cutoffRatio = 35000.0 / fs;
    fir.prepare (fs);
    dryDelay.resize (static_cast<std::uint32_t> (getLatency()), 0.0, 0.0, 0.0, 0.0);
    fade.setLength (fadeLength);
    // The convolution history is stale after a standstill, so the fade has to wait for a full
    // refill.
    fade.warmUp = static_cast<std::uint32_t> (getRefillLength());
    fade.rearm();
}

bool VelocityLowPass::design (double fcNorm, int slope)
{
    if (! isValidCorner (fcNorm))
        return false;

    const double w = 2.0 * M_PI * fcNorm * fir.getSampleRate();
    // Each slope is 3 dB down at w: for slope 2 the first-order section gives 0.707 there and the
    // second-order one exactly 1.
    switch (std::clamp (slope, 0, 2))
    {
        case 0: analog.assign ({ { 0.0, 0.0, 1.0, 0.0, 1.0 / w, 1.0 } }); break;
        case 1: analog.assign ({ { 0.0, 0.0, 1.0, 1.0 / (w * w), std::sqrt (2.0) / w, 1.0 } }); break;
        default: analog.assign ({ { 0.0, 0.0, 1.0, 0.0, 1.0 / w, 1.0 }, { 0.0, 0.0, 1.0, 1.0 / (w * w), 1.0 / w, 1.0 } }); break;
    }
    // The analog sections are already updated here, even when no kernel can be made.
    if (! fir.canDesign())
        return true;

    // Zero phase, unity at 0 Hz; the kernel filter centres it on tap N/2.
    const int half = fir.getFftSize() / 2;
    const auto& omega = fir.getGrid().omega;
    const auto magnitude = [&] (int k)
    {
        std::complex<double> h (1.0);
        for (const auto& s : analog)
            h *= s.responseAt (omega[static_cast<std::size_t> (k)]);
        return std::abs (h);
    };
    // Bins 0 and N/2 are real and share the first pair; the others are real and imaginary pairs,
    // with zero imaginary parts for zero phase.
    double* packed = fir.packedSpectrum();
    packed[0] = 1.0;
    packed[1] = magnitude (half);
    for (int k = 1; k < half; ++k)
    {
        packed[2 * k] = magnitude (k);
        packed[2 * k + 1] = 0.0;
    }
    fir.loadPackedSpectrum();
    return true;
}

void VelocityLowPass::process (StereoFrame* x, int count) noexcept
{
    std::array<StereoFrame, maxSubBlockFrames> dry;
    if (! runsBesideDryPath (dryDelay, fade, x, count, dry.data()))
        return;
    for (int i = 0; i < count; ++i)
        x[i] = fir.process (x[i]);
    fade.mix (x, dry.data(), count);
}

void VelocityLowPass::clearState() noexcept
{
    fir.clearState();
    dryDelay.clear();
    fade.rearm();
}
