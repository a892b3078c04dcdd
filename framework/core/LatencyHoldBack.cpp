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
        held = false;
        due = false;
        tellRequested();
    }
    else
    {
        held = false;
        due = true;
    }
}

void LatencyHoldBack::tellAtOnce (int samples)
{
    requested = samples;
    held = false;
    due = false;
    tellRequested();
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
    if (due.exchange (false) && ! held)
        tellRequested();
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

void LatencyHoldBack::renderCallEnds()
{
    if (renderCallTells())
        tellIfDue();
}

void LatencyHoldBack::tellWhatIsDue()
{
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
        tellRequested();
}

// The latency told is the one requested when it is told, never one read earlier: a thread
// that finds another telling returns, and the one telling tells again while the latency
// requested is not the one it told (also when the host prepares the plug-in again from
// inside the tell, on the same thread). A change held for the transport is not told.
void LatencyHoldBack::tellRequested()
{
    while (! telling.exchange (true))
    {
        const int samples = requested;
        if (! held)
        {
            if (beforeTellHook)
                beforeTellHook();
            told = samples;
            processor.setLatencySamples (samples);
        }
        telling = false;
        if (held || requested == samples)
            return;
    }
}
