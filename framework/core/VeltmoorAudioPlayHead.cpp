#include "framework/core/VeltmoorAudioPlayHead.h"

namespace
{
// JUCE's LV2 wrapper tells a position only in a render call that brings a time:Position
// event, and hosts send one on a change only: until the first change the transport stands
// where a new LV2 transport stands, at the start. Other hosts that tell nothing leave the
// position unknown, and the processor counts its own samples.
juce::Optional<juce::AudioPlayHead::PositionInfo> untoldPosition (const VeltmoorAudioProcessor& owner)
{
    if (owner.getHostInfo().wrapperType() == juce::AudioProcessor::wrapperType_LV2)
        return HeldHostPosition::standingAtStart();
    return {};
}
} // namespace

VeltmoorAudioProcessor::VeltmoorAudioPlayHead::VeltmoorAudioPlayHead (VeltmoorAudioProcessor& owner,
                                                                      juce::AudioPlayHead* host)
    : processor (owner), hostPlayHead (host), held (untoldPosition (owner))
{
}

void VeltmoorAudioProcessor::VeltmoorAudioPlayHead::startBlock (int frames, double sampleRate)
{
    held.startBlock (hostPlayHead != nullptr ? hostPlayHead->getPosition() : juce::nullopt, frames, sampleRate);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> VeltmoorAudioProcessor::VeltmoorAudioPlayHead::getPosition() const
{
    if (hostPlayHead != nullptr)
        if (auto told = hostPlayHead->getPosition())
            return told;

    return held.get();
}

const platform::ReaperApi* VeltmoorAudioProcessor::VeltmoorAudioPlayHead::reaper() const
{
    return processor.reaperContext != nullptr ? &platform::ReaperApi::shared() : nullptr;
}

bool VeltmoorAudioProcessor::VeltmoorAudioPlayHead::canControlTransport()
{
    return reaper() != nullptr;
}

void VeltmoorAudioProcessor::VeltmoorAudioPlayHead::transportPlay (bool shouldStartPlaying)
{
    if (const auto* api = reaper(); api != nullptr && api->OnPlayButton != nullptr && api->OnStopButton != nullptr)
        shouldStartPlaying ? api->OnPlayButton() : api->OnStopButton();
}

void VeltmoorAudioProcessor::VeltmoorAudioPlayHead::transportRecord (bool shouldStartRecording)
{
    if (const auto* api = reaper(); api != nullptr && api->CSurf_OnRecord != nullptr && api->CSurf_OnStop != nullptr)
        shouldStartRecording ? api->CSurf_OnRecord() : api->CSurf_OnStop();
}

void VeltmoorAudioProcessor::VeltmoorAudioPlayHead::transportRewind()
{
    if (const auto* api = reaper(); api != nullptr && api->CSurf_GoStart != nullptr)
        api->CSurf_GoStart();
}

void VeltmoorAudioProcessor::VeltmoorAudioPlayHead::transportSeek (double seconds)
{
    if (const auto* api = reaper(); api != nullptr && api->SetEditCurPos != nullptr)
        api->SetEditCurPos (seconds, true, true);
}
