#include "engine/playback/TwiceRateTracer.h"

#include "engine/dsp/StereoFrameMath.h"
#include "engine/playback/PickupFilterBank.h"

#include <algorithm>

namespace
{
// Newest-first history of a half-band kernel: written backwards, read forwards, the newest
// taps frames copied to the upper half when the start is reached, so that every dot
// product reads contiguous memory.
std::uint32_t baseLength (const FirKernel& kernel) { return kernel.getTaps(); }

void pushFrame (FirKernel& kernel, StereoFrame x) noexcept
{
    StereoFrame* h = kernel.historyStart();
    if (kernel.writeIndex == 0)
    {
        const std::uint32_t n = baseLength (kernel);
        std::copy (h, h + n, h + n);
        kernel.writeIndex = n;
    }
    h[--kernel.writeIndex] = x;
}

// Writes c frames (at most the headroom) in front of the newest one, into the room before
// the start where they reach it, and returns the history of the first of them: frame i's
// starts i frames before it.
[[gnu::always_inline]] inline const StereoFrame* writeFrames (FirKernel& kernel, const StereoFrame* x, int c) noexcept
{
    StereoFrame* newest = kernel.historyStart() + kernel.writeIndex - 1;
    for (int i = 0; i < c; ++i)
        newest[-i] = x[i];
    return newest;
}

// Moves the newest taps frames behind the start once writeFrames has written in front of it.
[[gnu::always_inline]] inline void settle (FirKernel& kernel, int c) noexcept
{
    const int n = static_cast<int> (baseLength (kernel));
    int index = static_cast<int> (kernel.writeIndex) - c;
    if (index < 0)
    {
        StereoFrame* h = kernel.historyStart();
        std::copy (h + index, h + index + n, h + n);
        index = n;
    }
    kernel.writeIndex = static_cast<std::uint32_t> (index);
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
    // sample, or taps when the pairs are exchanged; the tracer adds half its window.
    const int interpolation = static_cast<int> (bank.interpolator.kernel.getTaps());
    const int decimatorTaps = static_cast<int> (bank.decimator.kernel.getTaps());
    const int unexchanged = interpolation + decimatorTaps - 1 + bank.tracer.windowLength() / 2;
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
    bank.tracer.clearState();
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

void TwiceRateTracer::process (const StereoFrame* midSide, const double* radius, StereoFrame* traced, int n) noexcept
{
    const int chunk = static_cast<int> (FirKernel::headroom);
    for (int done = 0; done < n; done += chunk)
        processChunk (midSide + done, radius + done, traced + done, std::min (chunk, n - done));
}

void TwiceRateTracer::processChunk (const StereoFrame* midSide, const double* radius, StereoFrame* traced, int c) noexcept
{
    runForInstructionSet ([this] (auto set, auto... chunk) __attribute__ ((always_inline)) { processChunkFor<set> (chunk...); }, midSide,
                          radius, traced, c);
}

// Each half-band's dot products run over the whole chunk at once, so that they overlap.
// Built for each instruction set: the same multiplies and adds in the same order (never
// fused), on wider registers.
template <InstructionSet set>
void TwiceRateTracer::processChunkFor (const StereoFrame* midSide, const double* radius, StereoFrame* traced, int c) noexcept
{
    auto& interpolator = bank.interpolator;
    const StereoFrame* x = writeFrames (interpolator.kernel, midSide, c);
    StereoFrame* const halfWay = scratch.halfWay;
    stereoFirSteppedDots<set> (interpolator.taps, x, 1, c, halfWay);
    const int centre = static_cast<int> (interpolator.kernel.getTaps() / 2);

    // Each tip rides its own wall: the left one mid + side, the right one mid - side, each
    // frame's on-time sample first, its half-way one second.
    StereoFrame* const walls = scratch.walls;
    double* const radii = scratch.radii;
    for (int i = 0; i < c; ++i)
    {
        const StereoFrame onTime = x[centre - i];
        walls[2 * i] = fromMidSide ({ onTime.left * interpolator.centreTap, onTime.right * interpolator.centreTap });
        walls[2 * i + 1] = fromMidSide (halfWay[i]);
        radii[2 * i] = radii[2 * i + 1] = radius[i];
    }
    settle (interpolator.kernel, c);
    bank.tracer.process (walls, radii, walls, 2 * c);

    // The kernel taps meet the samples at odd offsets from the centre: the frame's first
    // samples, or, exchanged, the previous frame's second ones.
    StereoFrame* const kernelSample = scratch.kernelSample;
    StereoFrame* const centreSample = scratch.centreSample;
    const bool exchanged = exchange;
    StereoFrame previous = previousSecond;
    for (int i = 0; i < c; ++i)
    {
        const StereoFrame first = toMidSide (walls[2 * i]), second = toMidSide (walls[2 * i + 1]);
        kernelSample[i] = exchanged ? previous : first;
        centreSample[i] = exchanged ? first : second;
        previous = second;
    }
    previousSecond = previous;

    auto& decimator = bank.decimator;
    decimatorCentre.process (centreSample, c);
    stereoFirSteppedDots<set> (decimator.taps, writeFrames (decimator.kernel, kernelSample, c), 1, c, traced);
    settle (decimator.kernel, c);
    const double decimatorTap = decimator.centreTap;
    for (int i = 0; i < c; ++i)
        traced[i] = { traced[i].left + decimatorTap * centreSample[i].left, traced[i].right + decimatorTap * centreSample[i].right };
}
