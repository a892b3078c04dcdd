#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A transport that plays from the start at the render's sample rate, as a host's does
// while it plays back: the plug-in follows the host's play head, and a stopped
// transport means a stopped disc. It can also stand still, as a host's does while its
// user changes settings.
class RollingPlayHead final : public juce::AudioPlayHead
{
public:
    explicit RollingPlayHead (double rate) : sampleRate (rate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double) samples / sampleRate);
        info.setBpm (120.0);
        return info;
    }

    // Moves the transport on by one processed block, while it plays.
    void advance (int frames) noexcept
    {
        if (playing)
            samples += frames;
    }

    void setPlaying (bool shouldPlay) noexcept { playing = shouldPlay; }

    // Locates the transport elsewhere, as a host's seek does while it plays.
    void moveTo (juce::int64 sample) noexcept { samples = sample; }

private:
    double sampleRate;
    juce::int64 samples = 0;
    bool playing = true;
};
