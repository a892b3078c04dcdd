#include "engine/HostRateChain.h"

#include "engine/dsp/FadedStage.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace
{
// The oversampled path's delay in host time stays far below this in every quality mode.
constexpr double longestEnginePathSeconds = 0.02;

std::uint32_t framesFor (double seconds, double fs)
{
    return static_cast<std::uint32_t> (std::floor (seconds * fs + 0.5));
}

void resizeTo (StereoDelayLine& line, int length)
{
    line.resize (static_cast<std::uint32_t> (std::max (length, 0)), 0.0, 0.0, 0.0, 0.0);
}

void prepareFade (Crossfade& fade, std::uint32_t length, std::uint32_t warmUp = 0)
{
    fade.setLength (length);
    fade.warmUp = warmUp;
    fade.rearm();
}
} // namespace

void HostRateChain::prepare (double fs)
{
    prepareFade (startupFade, framesFor (5e-4, fs));
    const auto fadeLength = framesFor (0.05, fs);
    ellipticalHighPass.prepare (fs, fadeLength);
    excursionHighPass.prepare (fs, fadeLength);
    velocityLowPass.prepare (fs, fadeLength);
    fftLatency = ellipticalHighPass.getLatency() + velocityLowPass.getLatency();
    // Switched on, the section runs until both kernels hold only what they were fed since.
    const auto refill = ellipticalHighPass.getRefillLength() + velocityLowPass.getRefillLength();
    prepareFade (preprocessorFade, fadeLength, static_cast<std::uint32_t> (refill));
    prepareFade (bypassFade, fadeLength);
    resizeTo (preprocessorDryDelay, fftLatency);
    // A change of monitor, pitch mode or lathe activity moves the look-ahead while audio runs,
    // a quality hand-over the engine's path: neither allocates then.
    previewDelay.reserve (getPreviewCapacity (fs));
    sideLookAheadDelay.reserve (getPreviewCapacity (fs));
    dryDelay.reserve (static_cast<std::uint32_t> (fftLatency) + framesFor (longestEnginePathSeconds, fs));
}

std::uint32_t HostRateChain::getPreviewCapacity (double fs)
{
    return static_cast<std::uint32_t> (std::ceil (longestPreviewSeconds * fs)) + 1;
}

// Both lines are laid ahead of every write: a new length costs the render call no zeroing.
void HostRateChain::setEnginePathLatency (int hostSamples)
{
    dryDelay.resizeLaidAhead (static_cast<std::uint32_t> (std::max (fftLatency + hostSamples, 0)));
}

void HostRateChain::setPreviewLength (int hostSamples)
{
    previewDelay.resizeLaidAhead (static_cast<std::uint32_t> (std::max (hostSamples, 0)));
}

void HostRateChain::setSideLookAheadHoldBack (int hostSamples)
{
    sideLookAheadDelay.setDelay (static_cast<std::uint32_t> (std::max (hostSamples, 0)));
}

int HostRateChain::getLatency (bool withPreview) const noexcept
{
    return static_cast<int> (dryDelay.getLength() + (withPreview ? previewDelay.getLength() : 0u));
}

void HostRateChain::processInput (StereoFrame* x, int count, double trimGain, bool usePreview) noexcept
{
    assert (count >= 0 && count <= maxSubBlockFrames);
    // Even while the preprocessors are skipped, so that they come back with the kernel asked for.
    ellipticalHighPass.continueDesign();
    const auto n = static_cast<std::size_t> (count);
    dryDelay.layAhead (static_cast<std::uint32_t> (count));
    for (std::size_t i = 0; i < n; ++i)
    {
        x[i] = { x[i].left * trimGain, x[i].right * trimGain };
        reference[i] = dryDelay.process (x[i]);
    }
    if (usePreview)
    {
        previewDelay.layAhead (static_cast<std::uint32_t> (count));
        previewDelay.process (reference.data(), count);
    }

    static const std::array<StereoFrame, maxSubBlockFrames> silence {};
    startupFade.mix (x, silence.data(), count);

    std::array<StereoFrame, maxSubBlockFrames> held;
    if (runsBesideDryPath (preprocessorDryDelay, preprocessorFade, x, count, held.data()))
    {
        excursionHighPass.process (x, count);
        ellipticalHighPass.process (x, count);
        velocityLowPass.process (x, count);
        preprocessorFade.mix (x, held.data(), count);
    }
    // Written whatever it holds back, so that a longer hold-back reads the input it had.
    sideLookAheadDelay.process (x, count);
}

void HostRateChain::processBypass (StereoFrame* x, int count) noexcept
{
    bypassFade.mix (x, reference.data(), count);
}

void HostRateChain::clearState() noexcept
{
    startupFade.position = 0;
    startupFade.off = false;
    preprocessorFade.rearm();
    preprocessorDryDelay.clear();
    excursionHighPass.clearState();
    ellipticalHighPass.clearState();
    velocityLowPass.clearState();
    bypassFade.rearm();
    // The look-ahead holds up to a second: zeroed as the render calls reach it, so that a
    // hand-over pays nothing for it.
    dryDelay.clearLazily();
    previewDelay.clearLazily();
    sideLookAheadDelay.clear();
}
