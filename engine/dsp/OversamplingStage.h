#pragma once

#include "engine/dsp/PolyphaseDownsampler.h"
#include "engine/dsp/PolyphaseUpsampler.h"

#include <optional>
#include <vector>

// The fixed resamplers of one oversampling factor, both made from one windowed-sinc kernel:
// an interpolator of factor phases and a decimation filter over the whole kernel.
struct OversamplingStage
{
    // length taps of a sinc with its zeros every factor taps, windowed with windowType.
    OversamplingStage (int factor, int length, int windowType);

    int factor;
    int length;
    PolyphaseUpsampler upsampler;
    PolyphaseDownsampler downsampler;
    // The input of a model that plays its side's tail out beside the playing one, at a
    // hold-back of its own; made with the stage, so that taking it up allocates nothing.
    PolyphaseUpsampler tailUpsampler;

    // Oversampled samples of delay through both filters (integer halves, as compensated).
    int getLatency() const noexcept
    {
        return static_cast<int> (upsampler.getKernelLength() / 2 + downsampler.getTaps() / 2);
    }

    void clearState() noexcept
    {
        upsampler.clearState();
        downsampler.clearState();
        tailUpsampler.clearState();
    }

private:
    OversamplingStage (int factor, const std::vector<double>& kernel);
};

// The engine's six stages: (factor, taps) = (2, 173), (4, 345), (2, 51), (8, 689), (4, 101), (2, 23).
struct OversamplingChoice
{
    int factor;
    int stage; // index into the stages; -1 when the factor is 1 (no stage runs)
};

// Delay that pads an oversampled path of pathLatency samples to a multiple of factor.
inline int alignmentFor (int pathLatency, int factor) noexcept
{
    return (factor - pathLatency % factor) % factor;
}

// Factor and stage for a quality mode (0 Eco, 1 Precise, 2 highest) at host rate fs; an
// unknown mode has no choice, so the caller keeps its previous one.
std::optional<OversamplingChoice> chooseOversampling (int mode, double fs);
