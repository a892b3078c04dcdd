#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The host's position for hosts that tell it only when it changes (JUCE's LV2 wrapper fills
// its play head only in a render call that brings a time:Position event, and jalv sends one
// only on a change): the last position told is kept and, while the host last said it plays,
// moved on by the frames rendered since; while it said stopped, it stands.
class HeldHostPosition
{
public:
    using PositionInfo = juce::AudioPlayHead::PositionInfo;

    // untold: the position to assume until the host tells one; none leaves it unknown.
    explicit HeldHostPosition (juce::Optional<PositionInfo> untold = {}) : held (std::move (untold)) {}

    // A transport that stands at the start: what a host that has not told its position yet
    // and tells only changes is taken to show.
    static PositionInfo standingAtStart();

    // At the start of a render call of frames frames, with what the host tells in it.
    void startBlock (const juce::Optional<PositionInfo>& told, int frames, double sampleRate);

    // The position at the start of the current render call.
    const juce::Optional<PositionInfo>& get() const { return held; }

private:
    juce::Optional<PositionInfo> held;
    int previousFrames = 0;

    void advance (int frames, double sampleRate);
};
