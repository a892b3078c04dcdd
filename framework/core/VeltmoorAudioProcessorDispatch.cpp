// Parameter changes to the DSP and the host, and the host's transport.
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/core/VeltmoorAudioPlayHead.h"

namespace
{
constexpr int framesPerDispatch = 32;
constexpr int dispatchPasses = 3;
constexpr int frameCounterLimit = 1000000000;
} // namespace

// The bit is cleared before the DSP reads the value, so a change that arrives
// while parameterChanged runs stays marked for the next dispatch.
bool VeltmoorAudioProcessor::dispatchIfChanged (int index)
{
    if (! parameterAt (index).consumeChangeBits (Parameter::dspChange))
        return false;

    parameterChanged (index);
    return true;
}

void VeltmoorAudioProcessor::dispatchPriorityParameters()
{
    for (const int index : priorityList)
        dispatchIfChanged (index);
}

std::optional<bool> VeltmoorAudioProcessor::isReaperAudioRunning() const
{
    const auto& reaper = platform::ReaperApi::shared();

    if (reaperContext != nullptr && reaper.Audio_IsRunning != nullptr)
        return reaper.Audio_IsRunning() != 0;

    return std::nullopt;
}

// AAX, and AudioUnit hosts known to take a latency change while playing, are told at once.
// JUCE's LV2 wrapper hands the host the latency at the end of each run; it and the
// Standalone prepare only once. An offline VST3 render call tells the wrapper itself.
LatencyHoldBack::HostManner VeltmoorAudioProcessor::latencyHostManner() const
{
    const auto wrapper = hostInfo->wrapperType();
    LatencyHoldBack::HostManner manner;
    manner.renderCallTells = wrapper == wrapperType_LV2;
    manner.offlineRenderCallTells = wrapper == wrapperType_VST3 && isNonRealtime();
    manner.takesChangesWhilePlaying = wrapper == wrapperType_AAX
                                      || (wrapper == wrapperType_AudioUnit && (hostInfo->isReaper() || hostInfo->isLogic()));
    manner.preparesOnce = wrapper == wrapperType_LV2 || wrapper == wrapperType_Standalone;
    manner.audioRunning = isReaperAudioRunning();
    return manner;
}

bool VeltmoorAudioProcessor::isTransportRunning() const
{
    return isReaperAudioRunning().value_or (isPrepared);
}

int VeltmoorAudioProcessor::dispatchBudget()
{
    const int hostBlockSize = getBlockSize();

    if (hostBlockSize >= framesPerDispatch && isTransportRunning())
        return hostBlockSize / framesPerDispatch;

    return controller.getManager().size();
}

void VeltmoorAudioProcessor::updateDspParameters()
{
    if (hasRemoteLink())
        return;

    juce::FloatVectorOperations::enableFlushToZeroMode (true);
    dispatchPriorityParameters();

    // Further passes catch parameters that parameterChanged of another one marked.
    const int budget = dispatchBudget();
    const int count = controller.getManager().size();
    int dispatched = 0;

    for (int pass = 0; pass < dispatchPasses && dispatched < budget; ++pass)
    {
        const int before = dispatched;

        for (int index = 0; index < count && dispatched < budget; ++index)
            if (dispatchIfChanged (index))
                ++dispatched;

        if (dispatched == before)
            break;
    }

    controller.changeReasons = 0;
}

void VeltmoorAudioProcessor::updateAllDspParameters()
{
    if (hasRemoteLink())
        return;

    const juce::ScopedLock lock (getCallbackLock());
    juce::FloatVectorOperations::enableFlushToZeroMode (true);
    dispatchPriorityParameters();

    for (int index = 0; index < controller.getManager().size(); ++index)
        dispatchIfChanged (index);

    controller.changeReasons = 0;
}

void VeltmoorAudioProcessor::tryUpdateDspParameters()
{
    const juce::ScopedTryLock lock (getCallbackLock());

    if (lock.isLocked())
        updateDspParameters();
}

void VeltmoorAudioProcessor::dispatchAfterSubBlock (int frames)
{
    dispatchPriorityParameters();

    dispatchFrameCounter += frames;

    if (dispatchFrameCounter > frameCounterLimit)
        dispatchFrameCounter = 0;

    const int count = controller.getManager().size();

    if (count > 0)
        dispatchIfChanged ((dispatchFrameCounter / framesPerDispatch) % count);
}

//==============================================================================
// Sends the current value without setting it again through the adapter. Callers
// clear the host bit first, so a change arriving meanwhile is reported later.
void VeltmoorAudioProcessor::notifyHost (int index)
{
    if (const int position = getHostPosition (index); position >= 0)
    {
        auto* adapter = hostParameters[(size_t) position];
        adapter->sendValueChangedMessageToListeners (adapter->getValue());
    }
}

void VeltmoorAudioProcessor::setParameterValue (int index, float normalised)
{
    if (! controller.setParameterValue (index, normalised))
        return;

    tryUpdateDspParameters();
    parameterAt (index).consumeChangeBits (Parameter::hostChange);
    notifyHost (index);
}

// A prepared processor may be inside its render call, which would wait here for as long as
// the priority parameters take to apply: the render call's own pass after each sub-block
// applies them instead.
void VeltmoorAudioProcessor::flushParameterChanges()
{
    if (! isPrepared)
    {
        const juce::ScopedLock lock (getCallbackLock());
        dispatchPriorityParameters();
    }

    for (int index = 0; index < controller.getManager().size(); ++index)
        if (parameterAt (index).consumeChangeBits (Parameter::hostChange))
            notifyHost (index);
}

void VeltmoorAudioProcessor::beginParameterGesture (int index)
{
    if (const int position = getHostPosition (index); position >= 0)
        hostParameters[(size_t) position]->beginChangeGesture();
}

void VeltmoorAudioProcessor::endParameterGesture (int index)
{
    if (const int position = getHostPosition (index); position >= 0)
        hostParameters[(size_t) position]->endChangeGesture();
}

// Changes of many values at once (a program, a preset, an A/B state) and the editor's tick:
// while the processor is prepared its render call applies them in its own pass after each
// sub-block. Taken here, the callback lock would hold that render call up for as long as
// their designs take, a good part of a block at high rates.
void VeltmoorAudioProcessor::dispatchUnlessPrepared()
{
    if (! isPrepared)
        tryUpdateDspParameters();
}

void VeltmoorAudioProcessor::notifyParametersChanged()
{
    dispatchUnlessPrepared();
    updateHostDisplay();
}

//==============================================================================
// JUCE lets the play head be read only inside the render call; the wrapper keeps the last
// position a host told (LV2 tells it only on a change). A latency change that waited becomes
// due in the first render call after the transport stops.
void VeltmoorAudioProcessor::followHostTransport (int frames)
{
    if (playHeadWrapper != nullptr)
        playHeadWrapper->startBlock (frames, preparedSampleRate);

    std::optional<bool> playing;
    if (const auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            playing = position->getIsPlaying();

    latencyHoldBack.followTransport (playing);
}

void VeltmoorAudioProcessor::setHostInfo (std::unique_ptr<platform::HostInfo> info)
{
    if (info != nullptr)
        hostInfo = std::move (info);
}
