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
    if (samplesOf (requested) == samples)
        return;
    const auto request = replaceRequest (samples);

    if (mustWait())
    {
        held = true;
        due = false;
    }
    else if (! processor.isPrepared)
    {
        held = false;
        due = false;
        tell (request);
    }
    else
    {
        held = false;
        due = true;
    }
}

void LatencyHoldBack::tellAtOnce (int samples)
{
    const auto request = replaceRequest (samples);
    held = false;
    due = false;
    tell (request);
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
        tell (requested);
    held = false;
    replaceRequest (samplesOf (toTell));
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
    const int latency = samplesOf (requested);
    if (held && latency != samplesOf (toTell))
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

LatencyHoldBack::Request LatencyHoldBack::replaceRequest (int samples)
{
    auto previous = requested.load();
    Request next;
    do
        next = ((Request) (numberOf (previous) + 1) << 32) | (std::uint32_t) samples;
    while (! requested.compare_exchange_weak (previous, next));
    return next;
}

// A request older than the one the host is to have is not told again: the thread that
// read it tells the newer one. The host is told until it has the newest: a thread that
// read it before another told a newer one then tells that one too, also when the host
// prepares the plug-in again from inside the tell, on the same thread.
void LatencyHoldBack::tell (Request request)
{
    for (auto newest = toTell.load(); isNewer (request, newest);)
        if (toTell.compare_exchange_weak (newest, request))
            break;

    Request told;
    do
    {
        if (beforeTellHook)
            beforeTellHook();
        told = toTell;
        processor.setLatencySamples (samplesOf (told));
    } while (toTell != told);
}
