#include "framework/core/LatencyHoldBack.h"

#include "framework/core/VeltmoorAudioProcessor.h"

namespace
{
// How often the message loop looks for a change that a render call marked as due.
constexpr int messageLoopTurnMs = 50;
} // namespace

LatencyHoldBack::LatencyHoldBack (VeltmoorAudioProcessor& owner) : processor (owner) {}

LatencyHoldBack::~LatencyHoldBack()
{
    stopTimer();
}

void LatencyHoldBack::request (int samples)
{
    if (requested.exchange (samples) == samples)
        return;

    if (mustWait())
    {
        held = true;
        due = false;
    }
    else if (! processor.isPrepared)
    {
        // The caller may hold the audio callback lock (a state restored before the host
        // prepares): a tell in flight elsewhere leaves this latency to the next prepare.
        const juce::ScopedTryLock lock (tellLock);
        if (lock.isLocked())
            tellAtOnceLocked (samples);
    }
    else
    {
        held = false;
        due = true;
    }
}

void LatencyHoldBack::tellAtOnce (int samples)
{
    const juce::ScopedLock lock (tellLock);
    tellAtOnceLocked (samples);
}

void LatencyHoldBack::tellAtOnceLocked (int samples)
{
    requested = samples;
    held = false;
    due = false;
    tell (samples);
}

void LatencyHoldBack::prepared()
{
    transport = Transport::unknown;
    if (! renderCallTells())
        startTimer (messageLoopTurnMs);
}

void LatencyHoldBack::released()
{
    stopTimer();
    // A turn of the message loop that is telling ends first: the next prepare tells after it.
    const juce::ScopedLock lock (tellLock);
    if (due.exchange (false) && ! held)
        tell (requested);
    held = false;
    requested = told.load();
    transport = Transport::unknown;
}

void LatencyHoldBack::followTransport (std::optional<bool> playing)
{
    if (playing.has_value())
        transport = *playing ? Transport::playing : Transport::stopped;
    dueOnceStopped();
}

// Never waits on the audio thread: a tell in flight leaves the change due to the next call.
void LatencyHoldBack::renderCallEnds()
{
    if (! renderCallTells())
        return;
    const juce::ScopedTryLock lock (tellLock);
    if (lock.isLocked())
        tellIfDue();
}

void LatencyHoldBack::tellWhatIsDue()
{
    const juce::ScopedLock lock (tellLock);
    if (! processor.isPrepared || renderCallTells())
        return;
    dueOnceStopped();
    tellIfDue();
}

std::optional<int> LatencyHoldBack::waitingLatency() const
{
    const int latency = requested;
    if (held && latency != told)
        return latency;
    return std::nullopt;
}

bool LatencyHoldBack::renderCallTells() const
{
    return processor.getHostInfo().wrapperType() == juce::AudioProcessor::wrapperType_LV2;
}

// AAX, and AudioUnit hosts known to take a latency change while playing, are told at
// once; every other host only while its transport stands still. A host that tells nothing
// of its transport counts as playing while it keeps the plug-in prepared, as it prepares
// again before it plays; JUCE's LV2 wrapper and the Standalone prepare only once, so there
// a change held until then would never arrive.
bool LatencyHoldBack::mustWait() const
{
    using P = juce::AudioProcessor;
    const auto& host = processor.getHostInfo();
    const auto wrapper = host.wrapperType();

    if (wrapper == P::wrapperType_AAX || (wrapper == P::wrapperType_AudioUnit && (host.isReaper() || host.isLogic())))
        return false;

    if (const auto reaperRunning = processor.isReaperAudioRunning())
        return *reaperRunning;

    switch (transport.load())
    {
        case Transport::playing: return true;
        case Transport::stopped: return false;
        case Transport::unknown: break;
    }

    return processor.isPrepared && wrapper != P::wrapperType_LV2 && wrapper != P::wrapperType_Standalone;
}

void LatencyHoldBack::dueOnceStopped()
{
    if (held && ! mustWait() && held.exchange (false))
        due = true;
}

// A change due when the transport has started since waits for it to stop.
void LatencyHoldBack::tellIfDue()
{
    if (! due.exchange (false))
        return;
    if (mustWait())
        held = true;
    else
        tell (requested);
}

// Told before JUCE's setter, which tells the host: a host that prepares the plug-in again
// from inside that call tells a newer latency, which must stay the last told.
void LatencyHoldBack::tell (int samples)
{
    if (beforeTellHook)
        beforeTellHook();
    told = samples;
    processor.setLatencySamples (samples);
}
