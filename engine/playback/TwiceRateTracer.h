#pragma once

#include "engine/dsp/FirKernel.h"
#include "engine/dsp/InstructionSetVersions.h"
#include "engine/dsp/StereoDelayLine.h"
#include "engine/dsp/StereoFrame.h"

class PickupFilterBank;

// Traces the two groove walls with the stylus tips at twice the model rate: the (mid,
// side) groove is interpolated by the bank's half-band interpolator, each wall (mid + side,
// mid - side) is traced by its tip of the bank's tracer, and the traced frames are decimated back by the
// bank's half-band decimator.
class TwiceRateTracer
{
public:
    explicit TwiceRateTracer (PickupFilterBank& pickupBank) : bank (pickupBank) {}

    // Sizes for the tracer's window; call after the tracer is prepared.
    void prepare();
    void reset() noexcept;

    // Model frames by which the traced output lags its input.
    int latency() const noexcept { return frameLatency; }

    // The traced (mid, side) of n (mid, side) frames at their radii (m).
    void process (const StereoFrame* midSide, const double* radius, StereoFrame* traced, int n) noexcept;

    // Keeps the interpolator's history running without tracing, count frames.
    void push (const StereoFrame* midSide, int count) noexcept;

private:
    void processChunk (const StereoFrame* midSide, const double* radius, StereoFrame* traced, int c) noexcept;
    template <InstructionSet set>
    [[gnu::always_inline]] inline void processChunkFor (const StereoFrame* midSide, const double* radius, StereoFrame* traced, int c) noexcept;

    // A chunk's intermediate values, kept here so that no chunk need clear them first.
    struct Scratch
    {
        static constexpr int most = static_cast<int> (FirKernel::headroom);
        StereoFrame halfWay[most], walls[2 * most], kernelSample[most], centreSample[most];
        double radii[2 * most];
    };

    PickupFilterBank& bank;
    Scratch scratch;
    StereoDelayLine decimatorCentre;
    StereoFrame previousSecond;
    bool exchange = false;
    int frameLatency = 0;
};
