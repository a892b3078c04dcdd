/*
 * Estimates the transport position between the host's updates. A told position replaces the held
 * one; otherwise a playing one moves on by the length of the block before. startBlock therefore
 * has to run once for each render call, in order.
 */
#include "framework/core/HeldHostPosition.h"

HeldHostPosition::PositionInfo HeldHostPosition::standingAtStart()
{
    PositionInfo info;
    info.setTimeInSamples (0);
    info.setTimeInSeconds (0.0);
    info.setIsPlaying (false);
    return info;
}

void HeldHostPosition::startBlock (const juce::Optional<PositionInfo>& told, int frames, double sampleRate)
{
    if (told.hasValue())
        held = told;
    else if (held.hasValue() && held->getIsPlaying())
        advance (previousFrames, sampleRate);

    // Kept for the next call, since this block's frames have not passed yet at its start.
    previousFrames = frames;
}

void HeldHostPosition::advance (int frames, double sampleRate)
{
    if (frames <= 0 || ! (sampleRate > 0.0))
        return;

    const auto seconds = frames / sampleRate;

    if (const auto samples = held->getTimeInSamples())
        held->setTimeInSamples (*samples + frames);
    if (const auto time = held->getTimeInSeconds())
        held->setTimeInSeconds (*time + seconds);
    // At 120 bpm, 24000 frames at 48000 Hz last 0.5 s and add one quarter note.
    if (const auto beats = held->getPpqPosition(); beats.hasValue() && held->getBpm().hasValue())
        held->setPpqPosition (*beats + seconds * *held->getBpm() / 60.0);
    // The host's clock time belongs to the render call that told it.
    held->setHostTimeNs (juce::nullopt);
}
