/*
 * Caches processor values by id for an editor and carries the editor's commands the other way. A
 * request raises an atomic flag; whoever answers it, a local poll or a remote reply, first claims
 * that flag and then stores the value and its valid bit. Whether remoteLink is null decides the
 * path: direct calls into the processor, or messages that are resent while polling. The flag
 * arrays are shared by both paths, so an id is answered once per request.
 */
#include "framework/core/DataInterface.h"

namespace
{
// Tries per wait loop, with a 1 ms sleep between them: a loop lasts at least about 100 ms before
// it gives up, and requestDataValue can run two of them in a row.
constexpr int linkAttempts = 100;
} // namespace

// A negative count gives zero slots. The flag arrays take their length from values, which works
// because values is declared before them in the class.
DataInterface::DataInterface (const juce::CriticalSection& lock, int dataIdCount)
    : processorLock (lock),
      values ((size_t) juce::jmax (0, dataIdCount)),
      requestFlags (new std::atomic<int>[values.size()]),
      validBits (new std::atomic<bool>[values.size()])
{
    for (size_t id = 0; id < values.size(); ++id)
    {
        requestFlags[id] = 0;
        validBits[id] = false;
    }
}

juce::var DataInterface::getDataValue (int)
{
    return {};
}

juce::var DataInterface::getUnderProcessorLock (int id)
{
    const juce::ScopedLock lock (processorLock);
    return getDataValue (id);
}

void DataInterface::setDataValue (int, const juce::var&)
{
}

void DataInterface::prepareDataValue (int, const juce::var&)
{
}

bool DataInterface::isServedWithoutProcessorLock (int) const
{
    return false;
}

void DataInterface::setRemoteLink (RemoteLink* link)
{
    remoteLink = link;
}

//==============================================================================
bool DataInterface::handleMessage (int& code, juce::var& payload)
{
    const auto* elements = payload.getArray();

    if (elements == nullptr)
        return false;

    if (code == requestCode)
    {
        juce::var reply = juce::Array<juce::var>();

        for (const auto& element : *elements)
        {
            // Elements that are not ints are left out, so the reply holds whole pairs only: a
            // request of [3, 5] is answered with [3, value, 5, value].
            if (! element.isInt())
                continue;

            reply.append (element);
            reply.append (getDataValue ((int) element));
        }

        code = replyCode;
        payload = reply;
        return true;
    }

    // A command is exactly [id, value]; any other length or a non-int id falls through to false
    // with code and payload untouched.
    if (code == commandCode && elements->size() == 2 && (*elements)[0].isInt())
    {
        prepareDataValue ((int) (*elements)[0], (*elements)[1]);
        setDataValue ((int) (*elements)[0], (*elements)[1]);
        code = 0;
        payload = juce::var();
        return true;
    }

    return false;
}

//==============================================================================
void DataInterface::markDataRequest (int id)
{
    if (! isDataId (id))
        return;

    // The bit drops before the flag rises: in the other order, an answer stored between the two
    // steps would be marked stale.
    validBits[(size_t) id] = false;
    requestFlags[(size_t) id].exchange (1);
}

bool DataInterface::claimRequest (int id)
{
    // Tests and clears the flag in one atomic step, so of two callers that see the same request
    // only one answers it.
    int expected = 1;
    return requestFlags[(size_t) id].compare_exchange_strong (expected, 0);
}

void DataInterface::store (int id, const juce::var& value)
{
    // A void answer keeps the old cached value and leaves the valid bit as it was; the request is
    // already claimed by then and is not raised again here.
    if (value.isVoid())
        return;

    // The value goes in before its bit, so a set bit stands for a finished value.
    values[(size_t) id] = value;
    validBits[(size_t) id] = true;
}

// The caller holds the processor lock (or is the render call that holds it).
void DataInterface::servePendingRequests()
{
    for (int id = 0; id < getDataIdCount(); ++id)
        if (! isServedWithoutProcessorLock (id) && claimRequest (id))
            store (id, getDataValue (id));
}

// On the editor's thread, before any wait for the processor lock.
void DataInterface::serveWithoutProcessorLock()
{
    for (int id = 0; id < getDataIdCount(); ++id)
        if (isServedWithoutProcessorLock (id) && claimRequest (id))
            store (id, getDataValue (id));
}

void DataInterface::serveUnderLock()
{
    const juce::ScopedLock lock (processorLock);
    servePendingRequests();
}

template <typename Attempt>
bool DataInterface::retryWhilePolling (Attempt&& attempt)
{
    for (int i = 0; i < linkAttempts; ++i)
    {
        if (attempt())
            return true;

        // Polling between tries takes in replies that arrive while this side waits to send.
        juce::Thread::sleep (1);
        pollDataValues();
    }

    return false;
}

void DataInterface::postDataValue (int id, const juce::var& value)
{
    if (remoteLink == nullptr)
    {
        prepareDataValue (id, value);
        const juce::ScopedLock lock (processorLock);
        setDataValue (id, value);
        return;
    }

    retryWhilePolling ([&] {
        // Built afresh for each try, since send takes the payload by non-const reference and may
        // alter it.
        juce::var payload = juce::Array<juce::var> { juce::var (id), value };
        return remoteLink->send (commandCode, payload);
    });
}

void DataInterface::forgetCachedValue (int id)
{
    if (! isDataId (id) || ! isServedWithoutProcessorLock (id))
        return;
    values[(size_t) id] = juce::var();
    validBits[(size_t) id] = false;
}

bool DataInterface::requestDataValue (int id)
{
    if (! isDataId (id))
        return false;

    if (remoteLink == nullptr)
    {
        // Without a link the answer comes at once, so no flag is raised; a void value returns
        // false.
        const auto value = isServedWithoutProcessorLock (id) ? getDataValue (id) : getUnderProcessorLock (id);
        store (id, value);
        return ! value.isVoid();
    }

    markDataRequest (id);

    if (! retryWhilePolling ([this] { return sendDataRequests(); }))
        return false;

    // Any message that arrives ends the wait, whether or not it answered id.
    for (int i = 0; i < linkAttempts; ++i)
    {
        if (pollDataValues())
            return true;

        sendDataRequests();
        juce::Thread::sleep (1);
    }

    return false;
}

bool DataInterface::sendDataRequests()
{
    // Clears the bits of all ids, not just the requested ones: after a send, a set bit means an
    // answer stored since then.
    for (size_t id = 0; id < values.size(); ++id)
        validBits[id] = false;

    if (remoteLink == nullptr)
        return true;

    juce::var pending = juce::Array<juce::var>();

    // Flags are read, not claimed, so an id stays in each later request until its reply arrives.
    for (int id = 0; id < getDataIdCount(); ++id)
        if (requestFlags[(size_t) id].load() == 1)
            pending.append (id);

    // With nothing pending, no message goes out and the call counts as a success.
    return pending.size() == 0 || remoteLink->send (requestCode, pending);
}

bool DataInterface::pollDataValues()
{
    return remoteLink != nullptr ? pollRemote() : pollLocal();
}

bool DataInterface::pollRemote()
{
    int code = 0;
    juce::var payload;

    if (! remoteLink->receive (code, payload))
        return false;

    const auto* pairs = payload.getArray();

    if (code == replyCode && pairs != nullptr && pairs->size() >= 2)
    {
        const juce::ScopedLock lock (replyLock);

        // Steps over id and value pairs; a trailing element without a partner is ignored, so five
        // elements give two pairs.
        for (int i = 1; i < pairs->size(); i += 2)
        {
            const auto& id = (*pairs)[i - 1];

            // Resending can bring several replies for one id: the first claims the flag, and later
            // or unrequested ones are dropped.
            if (id.isInt() && isDataId ((int) id) && claimRequest ((int) id))
                store ((int) id, (*pairs)[i]);
        }
    }

    return true;
}

// The render call never serves the editor: the values are vars, which would allocate on
// the audio thread. An editor that finds the call running waits for it to end.
bool DataInterface::pollLocal()
{
    serveWithoutProcessorLock();
    bool anyPending = false;

    // The processor lock is taken only if a request is still open, so an idle poll never waits for
    // a render call.
    for (size_t id = 0; id < values.size() && ! anyPending; ++id)
        anyPending = requestFlags[id].load() == 1;

    if (anyPending)
        serveUnderLock();

    return true;
}
