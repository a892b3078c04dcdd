#include "framework/core/LatencyHoldBack.h"

namespace
{
// How often the message loop looks for a change that a render call marked as due.
constexpr int messageLoopTurnMs = 50;
// The LV2 render call tells too: taking the teller's place must not lock.
static_assert (std::atomic<std::thread::id>::is_always_lock_free);
} // namespace

LatencyHoldBack::LatencyHoldBack (Owner& processor) : owner (processor) {}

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
    else if (! owner.preparedToPlay())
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
    // Kept turning while an offline render's calls tell: a host may render in real time again
    // without preparing.
    if (! owner.latencyHostManner().renderCallTells)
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
    if (! owner.preparedToPlay() || renderCallTells())
        return;
    dueOnceStopped();
    tellIfDue();
}

bool LatencyHoldBack::renderCallTells() const
{
    const auto host = owner.latencyHostManner();
    return host.renderCallTells || host.offlineRenderCallTells;
}

std::optional<int> LatencyHoldBack::waitingLatency() const
{
    const int latency = samplesOf (requested);
    if (held && latency != samplesOf (toTell))
        return latency;
    return std::nullopt;
}

// A host that takes a change while playing is told at once; every other host only while its
// transport stands still. A host that tells nothing of its transport counts as playing while
// it keeps the plug-in prepared, as it prepares again before it plays, unless it prepares
// only once: there a change held until then would never arrive.
bool LatencyHoldBack::mustWait() const
{
    const auto host = owner.latencyHostManner();

    if (host.takesChangesWhilePlaying)
        return false;

    if (host.audioRunning.has_value())
        return *host.audioRunning;

    switch (transport.load())
    {
        case Transport::playing: return true;
        case Transport::stopped: return false;
        case Transport::unknown: break;
    }

    return owner.preparedToPlay() && ! host.preparesOnce;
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

// A request older than the one the host is to have is not told again: the thread that read
// it tells the newer one. A request published while the teller tells is told by the teller,
// or, once it has given up its place, by the thread that published it: each looks again
// after the other's step.
void LatencyHoldBack::tell (Request request)
{
    for (auto newest = toTell.load(); isNewer (request, newest);)
        if (toTell.compare_exchange_weak (newest, request))
            break;

    const auto self = std::this_thread::get_id();
    if (teller == self)
    {
        tellUntilTheHostHasTheNewest();
        return;
    }

    std::thread::id nobody;
    while (teller.compare_exchange_strong (nobody, self))
    {
        tellUntilTheHostHasTheNewest();
        teller = std::thread::id();
        if (hostHas == toTell)
            return;
    }
}

// What the host has is noted before the call: a tell from inside the call, on this thread,
// then leaves the host with the newer request, and this one does not tell it again.
void LatencyHoldBack::tellUntilTheHostHasTheNewest()
{
    for (auto newest = toTell.load(); newest != hostHas; newest = toTell)
    {
        hostHas = newest;
        if (beforeTellHook)
            beforeTellHook();
        owner.tellHostLatency (samplesOf (newest));
    }
}
