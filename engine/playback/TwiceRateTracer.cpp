#include "engine/playback/TwiceRateTracer.h"

#include "engine/playback/PickupFilterBank.h"

#include <algorithm>

namespace
{
// Newest-first history of a half-band kernel: written backwards, read forwards, the newest
// taps frames copied to the upper half when the start is reached, so that every dot
// product reads contiguous memory.
std::uint32_t baseLength (const FirKernel& kernel) { return kernel.getTaps(); }

const StereoFrame* pushFrame (FirKernel& kernel, StereoFrame x) noexcept
{
    StereoFrame* h = kernel.historyStart();
    if (kernel.writeIndex == 0)
    {
        const std::uint32_t n = baseLength (kernel);
        std::copy (h, h + n, h + n);
        kernel.writeIndex = n;
    }
    h[--kernel.writeIndex] = x;
    return h + kernel.writeIndex;
}

void clearKernel (FirKernel& kernel) noexcept
{
    kernel.clearState();
    kernel.writeIndex = baseLength (kernel);
}
} // namespace

void TwiceRateTracer::prepare()
{
    // 2x-rate samples of delay: the interpolator's on-time sample sits taps/2 input frames
    // back (taps samples); the decimator's centre lies taps - 1 samples behind its newest
    // sample, or taps when the pairs are exchanged; the tracers add half their window.
    const int interpolation = static_cast<int> (bank.interpolator.kernel.getTaps());
    const int decimatorTaps = static_cast<int> (bank.decimator.kernel.getTaps());
    const int unexchanged = interpolation + decimatorTaps - 1 + bank.tracerL.windowLength() / 2;
    exchange = unexchanged % 2 != 0;
    frameLatency = (unexchanged + (exchange ? 1 : 0)) / 2;
    decimatorCentre.resize (static_cast<std::uint32_t> (decimatorTaps / 2), 0.0, 0.0, 0.0, 0.0);
    reset();
}

void TwiceRateTracer::reset() noexcept
{
    clearKernel (bank.interpolator.kernel);
    clearKernel (bank.decimator.kernel);
    decimatorCentre.clear();
    previousSecond = {};
    bank.tracerL.clearState();
    bank.tracerR.clearState();
}

void TwiceRateTracer::push (const StereoFrame* midSide, int count) noexcept
{
    // Only the newest taps frames are ever read back, so the older ones of a longer run
    // need not pass through the history.
    auto& kernel = bank.interpolator.kernel;
    const int skipped = std::max (0, count - static_cast<int> (baseLength (kernel)));
    for (int i = skipped; i < count; ++i)
        pushFrame (kernel, midSide[i]);
}

StereoFrame TwiceRateTracer::process (StereoFrame midSide, double radius) noexcept
{
    auto& interpolator = bank.interpolator;
    const StereoFrame* x = pushFrame (interpolator.kernel, midSide);
    const std::uint32_t taps = interpolator.kernel.getTaps();
    const StereoFrame centre = x[taps / 2];
    const StereoFrame onTime { centre.left * interpolator.centreTap, centre.right * interpolator.centreTap };
    const StereoFrame halfWay = firDot (interpolator.kernel.coefficients(), x, taps);
    const StereoFrame first = traceWalls (onTime, radius);
    const StereoFrame second = traceWalls (halfWay, radius);
    return decimate (first, second);
}

StereoFrame TwiceRateTracer::traceWalls (StereoFrame midSide, double radius) noexcept
{
    // Each tip rides its own wall: the left one mid + side, the right one mid - side.
    const double tL = bank.tracerL.process (midSide.left + midSide.right, radius);
    const double tR = bank.tracerR.process (midSide.left - midSide.right, radius);
    return { (tL + tR) * 0.5, (tL - tR) * 0.5 };
}

StereoFrame TwiceRateTracer::decimate (StereoFrame first, StereoFrame second) noexcept
{
    // The kernel taps meet the samples at odd offsets from the centre: the frame's first
    // samples, or, exchanged, the previous frame's second ones.
    auto& decimator = bank.decimator;
    const StereoFrame kernelSample = exchange ? previousSecond : first;
    const StereoFrame centreSample = decimatorCentre.process (exchange ? first : second);
    previousSecond = second;
    const StereoFrame* z = pushFrame (decimator.kernel, kernelSample);
    const StereoFrame sum = firDot (decimator.kernel.coefficients(), z, decimator.kernel.getTaps());
    return { sum.left + decimator.centreTap * centreSample.left, sum.right + decimator.centreTap * centreSample.right };
}
