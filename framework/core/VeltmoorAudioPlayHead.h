#pragma once

#include "framework/core/VeltmoorAudioProcessor.h"

// The play head the processor shows in place of the host's: passes position
// requests through and, inside REAPER, drives the host's transport. Outside REAPER
// the transport operations do nothing.
class VeltmoorAudioProcessor::VeltmoorAudioPlayHead : public juce::AudioPlayHead
{
public:
    // hostPlayHead may be null; neither is owned.
    VeltmoorAudioPlayHead (VeltmoorAudioProcessor& owner, juce::AudioPlayHead* hostPlayHead);

    juce::Optional<PositionInfo> getPosition() const override;
    bool canControlTransport() override;
    void transportPlay (bool shouldStartPlaying) override;
    void transportRecord (bool shouldStartRecording) override;
    void transportRewind() override;
    // Moves the edit cursor and the playback position to seconds.
    virtual void transportSeek (double seconds);

private:
    VeltmoorAudioProcessor& processor;
    juce::AudioPlayHead* const hostPlayHead;

    // REAPER's functions, or null outside REAPER.
    const platform::ReaperApi* reaper() const;
};
