#pragma once

#include "engine/dsp/BiquadCascade.h"
#include "engine/dsp/BiquadSection.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoDelayLine.h"
#include "engine/dsp/ModelBlock.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// Monitoring the lathe instead of a pickup: the dry input, or the cutter head's feedback
// coil (the input through the head's recording equaliser and mechanical band, heard back
// through the playback equaliser), delayed like the playback and crossfaded with it.
class LatheMonitor
{
public:
    // Limit of a channel under a tripped breaker, times its smoothed magnitude (+30 dB).
    static constexpr double breakerLimit = 31.62;

    // Feedback filters varied by seed, fade of 50 ms and delay for the oversampled rate fs.
    // Allocates.
    void prepare (double fs, std::int32_t seed, int delayFrames);
    void reset() noexcept;

    // Monitoring has taken over completely: the playback need not run.
    bool isSettled() const noexcept { return fade.isFullyOff(); }

    // Crossfades block (the playback) with the monitored dry signal. feedback: monitor the
    // feedback coil rather than the input; limiting: the breaker has lifted the cutter.
    void process (const StereoFrame* dry, StereoFrame* block, int n, bool feedback, bool limiting) noexcept;

    Crossfade fade; // off: monitoring the lathe

private:
    // The dry signal, or its feedback, through the delay into out.
    void monitor (const StereoFrame* dry, StereoFrame* out, int n, bool feedback, bool limiting) noexcept;
    double feedbackOf (int channel, double x, bool limiting) noexcept;
    // Frames from an impulse to the peak of the left feedback filters' response, from
    // cleared state; leaves the state to be cleared.
    int feedbackPeakFrame (int frames) noexcept;

    BiquadSection variedEncode[2], variedDecode[2];
    BiquadCascade feedbackCascade[2] { BiquadCascade (3), BiquadCascade (3) };
    FirstOrderCoefficients magnitudeSmoothing;
    FirstOrderState magnitude[2];
    StereoDelayLine delay;
    // The feedback is read this much earlier from the delay, so that its filters' peak
    // lines up with the playback as the input's does.
    int feedbackAdvance = 0;
};
