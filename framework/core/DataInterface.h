#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

// The channel through which an editor reads values only the processor has and
// sends it commands, both keyed by integer id. Locally every call into the
// processor runs under its audio callback lock; through a remote link the same
// requests travel as 'req0', 'rep0' and 'ctr0' messages.
//
// The editor side (mark, poll, send, request, post) runs on the message thread.
// Values are written by the message thread, or by the audio thread while the
// message thread waits for it in pollDataValues, so the editor reads them freely.
class DataInterface
{
public:
    // The far end of a remote link: both return false when nothing was sent or waiting.
    class RemoteLink
    {
    public:
        virtual ~RemoteLink() = default;
        virtual bool send (int code, juce::var& payload) = 0;
        virtual bool receive (int& code, juce::var& payload) = 0;
    };

    static constexpr int requestCode = 0x72657130; // 'req0'
    static constexpr int replyCode = 0x72657030;   // 'rep0'
    static constexpr int commandCode = 0x63747230; // 'ctr0'

    // processorLock: the processor's audio callback lock. dataIdCount: one cache slot per id.
    DataInterface (const juce::CriticalSection& processorLock, int dataIdCount);
    virtual ~DataInterface() = default;

    // The processor's side, overridden by the product; ids lie in 0 .. count - 1.
    virtual juce::var getDataValue (int id);
    virtual void setDataValue (int id, const juce::var& value);
    // Runs on the sending thread before the processor lock is taken for setDataValue: a
    // command that allocates much does it here, so that no render call waits for it.
    virtual void prepareDataValue (int id, const juce::var& value);

    // Ids whose value is a large copy the processor guards with locks of its own, or a value
    // it publishes for readers without a lock: they are served on the asking thread without
    // the processor lock, and never by the audio thread, so that no render call waits.
    virtual bool isServedWithoutProcessorLock (int id) const;

    // Not owned; null detaches.
    virtual void setRemoteLink (RemoteLink* link);
    bool hasRemoteLink() const { return remoteLink != nullptr; }

    // The processor side of the remote protocol: answers 'req0' with 'rep0' and
    // carries out 'ctr0'; false for anything else.
    virtual bool handleMessage (int& code, juce::var& payload);

    //==============================================================================
    // Editor side.

    // The next poll answers id; its cached value is no longer current.
    void markDataRequest (int id);
    void postDataValue (int id, const juce::var& value);
    bool requestDataValue (int id);
    bool pollDataValues();
    bool sendDataRequests();

    int getDataIdCount() const { return (int) values.size(); }
    const juce::var& getCachedValue (int id) const { return values[(size_t) id]; }
    // Lets go of the cached value of an id served without the processor lock (only the
    // editor's thread stores those): a large copy the editor has taken what it needs from.
    void forgetCachedValue (int id);
    bool isValueValid (int id) const { return validBits[(size_t) id].load(); }

private:
    const juce::CriticalSection& processorLock;
    std::vector<juce::var> values;
    std::unique_ptr<std::atomic<int>[]> requestFlags;
    std::unique_ptr<std::atomic<bool>[]> validBits;
    juce::CriticalSection replyLock;
    RemoteLink* remoteLink = nullptr;

    bool isDataId (int id) const { return juce::isPositiveAndBelow (id, getDataIdCount()); }
    bool claimRequest (int id);
    void store (int id, const juce::var& value);
    void servePendingRequests();
    void serveWithoutProcessorLock();
    juce::var getUnderProcessorLock (int id);
    void serveUnderLock();
    bool pollLocal();
    bool pollRemote();
    template <typename Attempt>
    bool retryWhilePolling (Attempt&& attempt);

    JUCE_DECLARE_NON_COPYABLE (DataInterface)
};
