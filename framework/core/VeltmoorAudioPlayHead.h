#pragma once

#include "framework/core/HeldHostPosition.h"
#include "framework/core/VeltmoorAudioProcessor.h"

// The play head the processor shows in place of the host's: passes the host's position
// through, keeps the last one told for a render call where the host tells none, and,
// inside REAPER, drives the host's transport. Outside REAPER the transport operations do
// nothing.
class VeltmoorAudioProcessor::VeltmoorAudioPlayHead : public juce::AudioPlayHead
{
public:
    // hostPlayHead may be null; neither is owned.
    VeltmoorAudioPlayHead (VeltmoorAudioProcessor& owner, juce::AudioPlayHead* hostPlayHead);

    // Audio thread, at the start of each render call of frames frames.
    void startBlock (int frames, double sampleRate);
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
    HeldHostPosition held;

    // REAPER's functions, or null outside REAPER.
    const platform::ReaperApi* reaper() const;
};
