// Parameter changes to the DSP and the host, and the deferred latency.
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

void VeltmoorAudioProcessor::notifyParametersChanged()
{
    tryUpdateDspParameters();
    updateHostDisplay();
}

//==============================================================================
void VeltmoorAudioProcessor::setLatencyDeferred (int samples)
{
    if (samples == requestedLatency)
        return;

    requestedLatency = samples;

    if (latencyChangeMustWait())
    {
        latencyPending = true;
        return;
    }

    tellHostLatency (samples);
    latencyPending = false;
}

// JUCE's VST3 wrapper tells the host on the message thread before it returns, and the
// caller may hold the audio callback lock (a quality change rebuilds the engine under
// it): a host that waits there for its render call, itself waiting for that lock, would
// hang. While the host may render, the message loop tells it, with no lock of ours held.
void VeltmoorAudioProcessor::tellHostLatency (int samples)
{
    if (isPrepared && juce::MessageManager::existsAndIsCurrentThread())
        latencyReport.triggerAsyncUpdate();
    else
        setLatencyAtOnce (samples);
}

// A render call may have changed the latency since, or made a change wait for the transport;
// and a transport that started since the report was queued makes this one wait too.
void VeltmoorAudioProcessor::LatencyReport::handleAsyncUpdate()
{
    if (processor.latencyPending)
        return;
    if (processor.latencyChangeMustWait())
        processor.latencyPending = true;
    else
        processor.setLatencySamples (processor.requestedLatency);
}

void VeltmoorAudioProcessor::setLatencyAtOnce (int samples)
{
    latencyReport.cancelPendingUpdate();
    requestedLatency = samples;
    setLatencySamples (samples);
}

// AAX, and AudioUnit hosts known to take a latency change while playing, are told at
// once; every other host only while its transport stands still. A host that tells
// nothing of its transport counts as playing while it keeps the plug-in prepared, as it
// prepares again before it plays; JUCE's LV2 wrapper prepares only once, so there a
// change held until then would never arrive.
bool VeltmoorAudioProcessor::latencyChangeMustWait() const
{
    const auto wrapper = hostInfo->wrapperType();

    if (wrapper == wrapperType_AAX || (wrapper == wrapperType_AudioUnit && (hostInfo->isReaper() || hostInfo->isLogic())))
        return false;

    if (const auto reaperRunning = isReaperAudioRunning())
        return *reaperRunning;

    switch (hostTransport.load())
    {
        case HostTransport::playing: return true;
        case HostTransport::stopped: return false;
        case HostTransport::unknown: break;
    }

    return isPrepared && wrapper != wrapperType_LV2;
}

// JUCE lets the play head be read only inside the render call; the wrapper keeps the last
// position a host told (LV2 tells it only on a change). A latency change that waited goes
// to the host in the first render call that may take it.
void VeltmoorAudioProcessor::followHostTransport (int frames)
{
    if (playHeadWrapper != nullptr)
        playHeadWrapper->startBlock (frames, preparedSampleRate);

    if (const auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            hostTransport = position->getIsPlaying() ? HostTransport::playing : HostTransport::stopped;

    if (latencyPending && ! latencyChangeMustWait() && latencyPending.exchange (false))
        setLatencyAtOnce (requestedLatency);
}

void VeltmoorAudioProcessor::setHostInfo (std::unique_ptr<platform::HostInfo> info)
{
    if (info != nullptr)
        hostInfo = std::move (info);
}
