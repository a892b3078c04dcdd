#pragma once

#include <cmath>

#include <juce_audio_basics/juce_audio_basics.h>

namespace testsupport
{
// A host play head at a fixed time, playing or stopped; without a time it reports no
// position.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasTime)
            return {};
        PositionInfo info;
        info.setTimeInSamples (std::llround (seconds * sampleRate));
        info.setTimeInSeconds (seconds);
        info.setIsPlaying (playing);
        return info;
    }

    bool hasTime = true;
    double seconds = 0.0, sampleRate = 48000.0;
    bool playing = true;
};
} // namespace testsupport
