#pragma once

#include "engine/dsp/Crossfade.h"
#include "engine/EllipticalHighPass.h"
#include "engine/ExcursionHighPass.h"
#include "engine/dsp/StereoDelayLine.h"
#include "engine/dsp/SubBlock.h"
#include "engine/dsp/VariableStereoDelay.h"
#include "engine/VelocityLowPass.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The engine's stages at the host rate around the oversampled lathe: input trim, a
// latency-aligned copy of the trimmed input for the Bypass crossfade, the start-up fade and
// the preprocessor section (excursion high-pass, elliptical high-pass on the side, velocity
// low-pass), each switched by a crossfade against a copy of its input delayed by its latency,
// and the hold-back of the engine's input that lines a side's look-ahead up with the one told.
class HostRateChain
{
public:
    // Sizes every fade and FFT filter for host rate fs (the FFT set-ups only when fs changed).
    void prepare (double fs);

    // The dry path of Bypass carries the preprocessor latency plus the oversampled path's
    // latency (host samples); the preview delay carries the look-ahead.
    void setEnginePathLatency (int hostSamples);
    void setPreviewLength (int hostSamples);
    // The engine's input is held back by the look-ahead told less the playing model's own,
    // so that a side with a shorter look-ahead comes out at the latency told.
    void setSideLookAheadHoldBack (int hostSamples);
    // Host samples the look-ahead reaches at most: half a revolution at 16 2/3 rpm, which a
    // change of preview length while audio runs stays within without allocating.
    static constexpr double longestPreviewSeconds = 1.8;
    static std::uint32_t getPreviewCapacity (double fs);

    // Latency of the two FFT filters in host samples.
    int getFftLatency() const noexcept { return fftLatency; }
    int getSideLookAheadHoldBack() const noexcept { return static_cast<int> (sideLookAheadDelay.getDelay()); }
    // Host samples by which the engine's input lags the chain's: the FFT filters and the
    // side's look-ahead hold-back.
    int getEngineInputDelay() const noexcept { return fftLatency + getSideLookAheadHoldBack(); }

    // Total host latency of the engine output that reaches the Bypass crossfade.
    int getLatency (bool withPreview) const noexcept;

    // Before the engine: trim, reference copy, start-up fade, preprocessors and the side's
    // look-ahead hold-back, count <= maxSubBlockFrames frames in place. usePreview: the
    // reference also carries the look-ahead.
    void processInput (StereoFrame* x, int count, double trimGain, bool usePreview) noexcept;

    // After processInput: the frames it gave the engine, as a hold-back of holdBack host
    // samples would have given them (a second model at a hold-back of its own).
    void readHeldBack (StereoFrame* out, int count, int holdBack) const noexcept
    {
        sideLookAheadDelay.readBack (out, count, static_cast<std::uint32_t> (std::max (holdBack, 0)));
    }

    // After the engine: Bypass crossfades the engine output with the reference of the same call.
    void processBypass (StereoFrame* x, int count) noexcept;

    // Silences every state without changing sizes; the output fades in from silence.
    void clearState() noexcept;

    Crossfade startupFade;
    Crossfade preprocessorFade;
    StereoDelayLine preprocessorDryDelay;
    ExcursionHighPass excursionHighPass;
    EllipticalHighPass ellipticalHighPass;
    VelocityLowPass velocityLowPass;
    Crossfade bypassFade;
    StereoDelayLine dryDelay;
    StereoDelayLine previewDelay;
    VariableStereoDelay sideLookAheadDelay;

private:
    int fftLatency = 0;
    std::array<StereoFrame, maxSubBlockFrames> reference {};
};
