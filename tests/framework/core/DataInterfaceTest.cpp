/*
 * Checks how DataInterface moves values and commands between an editor and a processor, first
 * inside one process and then over a link. Channel plays the processor and counts its reads, and
 * FakeLink plays the transport with a queue in each direction. The usual path is to mark an id,
 * send or poll, and then look at the cached value and its validity bit, which change
 * independently. The threaded tests hold channel.lock the way a render call would and watch what
 * the editor side does meanwhile.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "DataChannelFixture.h"

using namespace datachannel;

//==============================================================================
TEST (DataInterface, RequestAnswersEveryIntIdInOrder)
{
    Channel channel;
    int code = DataInterface::requestCode;
    juce::var payload = array ({ 3, "x", 5 });

    // The message is answered in place: code and payload carry the request in and the reply out.
    // The text "x" is skipped, and each id is followed by its value, 3 * 10 = 30 and 5 * 10 = 50.
    ASSERT_TRUE (channel.handleMessage (code, payload));
    EXPECT_EQ (code, DataInterface::replyCode);
    EXPECT_EQ (payload, array ({ 3, 30, 5, 50 }));
}

TEST (DataInterface, CommandNeedsExactlyAnIdAndAValue)
{
    struct Case
    {
        int code;
        juce::var payload;
        bool accepted;
    };

    // Each refused case breaks one rule: no value, one element too many, an id that is text, a
    // payload that is no array, and a code other than the command's.
    const Case cases[] = {
        { DataInterface::commandCode, array ({ 7 }), false },
        { DataInterface::commandCode, array ({ 7, "on", 1 }), false },
        { DataInterface::commandCode, array ({ "7", "on" }), false },
        { DataInterface::commandCode, juce::var (7), false },
        { DataInterface::replyCode, array ({ 7, "on" }), false },
        { DataInterface::commandCode, array ({ 7, "on" }), true },
    };

    for (const auto& c : cases)
    {
        // A new channel for each case, so the size of commands counts this case alone.
        Channel channel;
        int code = c.code;
        auto payload = c.payload;

        EXPECT_EQ (channel.handleMessage (code, payload), c.accepted) << juce::JSON::toString (c.payload);
        EXPECT_EQ (channel.commands.size(), c.accepted ? 1u : 0u);

        if (c.accepted)
        {
            EXPECT_EQ (channel.commands[0].first, 7);
            EXPECT_EQ (channel.commands[0].second, juce::var ("on"));
            // A command has no reply, so code and payload come back emptied.
            EXPECT_EQ (code, 0);
            EXPECT_TRUE (payload.isVoid());
        }
    }
}

//==============================================================================
TEST (DataInterface, LocalRequestCachesOnlyRealValues)
{
    Channel channel;

    EXPECT_TRUE (channel.requestDataValue (2));
    EXPECT_EQ (channel.getCachedValue (2), juce::var (20));
    EXPECT_TRUE (channel.isValueValid (2));

    // A void answer keeps the old value and its (cleared) bit.
    channel.requestDataValue (Channel::idWithoutValue);
    EXPECT_FALSE (channel.requestDataValue (Channel::idWithoutValue));
    EXPECT_TRUE (channel.getCachedValue (Channel::idWithoutValue).isVoid());
    EXPECT_FALSE (channel.isValueValid (Channel::idWithoutValue));

    // Ids run from 0 to 7, so idCount itself is the first one out of range.
    EXPECT_FALSE (channel.requestDataValue (Channel::idCount));
}

TEST (DataInterface, LocalPollWithoutRequestsTouchesNothing)
{
    Channel channel;
    EXPECT_TRUE (channel.pollDataValues());
    EXPECT_EQ (channel.reads, 0);
}

TEST (DataInterface, LocalPollServesMarkedIdsOnceAndSendClearsValidity)
{
    Channel channel;
    channel.markDataRequest (1);
    channel.markDataRequest (6);
    channel.markDataRequest (Channel::idCount); // ignored

    // Three marks but two reads, as id 8 is out of range. Serving an id uses up its mark, so the
    // second poll leaves reads at 2.
    EXPECT_TRUE (channel.pollDataValues());
    EXPECT_EQ (channel.reads, 2);
    EXPECT_TRUE (channel.isValueValid (1));
    EXPECT_EQ (channel.getCachedValue (6), juce::var (60));

    EXPECT_TRUE (channel.pollDataValues());
    EXPECT_EQ (channel.reads, 2);

    // Only the validity bit is cleared. The old value, 10, stays readable until a new one arrives.
    EXPECT_TRUE (channel.sendDataRequests());
    EXPECT_FALSE (channel.isValueValid (1));
    EXPECT_EQ (channel.getCachedValue (1), juce::var (10));
}

TEST (DataInterface, LocalCommandRunsUnderTheProcessorLock)
{
    Channel channel;
    std::atomic<bool> locked { false }, release { false };

    std::thread render ([&] {
        const juce::ScopedLock lock (channel.lock);
        locked = true;

        while (! release)
            std::this_thread::yield();

        EXPECT_TRUE (channel.commands.empty());
    });

    // The editor thread may start only once the lock is held, or the command could run first and
    // the check inside render would fail.
    while (! locked)
        std::this_thread::yield();

    std::thread editor ([&] { channel.postDataValue (3, 1.5); });
    // Gives the editor time to reach the lock. Without the pause, render could find commands empty
    // merely because nothing had been posted yet.
    juce::Thread::sleep (20);
    release = true;
    editor.join();
    render.join();

    ASSERT_EQ (channel.commands.size(), 1u);
    EXPECT_EQ (channel.commands[0].second, juce::var (1.5));
}

// The editor serves the ids itself once the render call has ended.
TEST (DataInterface, LocalPollWaitsForTheRenderCallAndServesItself)
{
    Channel channel;
    channel.markDataRequest (2);
    std::atomic<bool> locked { false };

    std::thread render ([&] {
        const juce::ScopedLock lock (channel.lock);
        locked = true;
        // Keeps the lock long enough for the poll below to begin while it is held.
        juce::Thread::sleep (40);
    });

    while (! locked)
        std::this_thread::yield();

    EXPECT_TRUE (channel.pollDataValues());
    render.join();
    EXPECT_TRUE (channel.isValueValid (2));
    EXPECT_EQ (channel.getCachedValue (2), juce::var (20));
}

// A large copy that the processor guards with locks of its own is served on the editor's
// thread even while a render call holds the processor lock, and never by the render call.
TEST (DataInterface, ACopyServedWithoutTheProcessorLockNeverWaitsForTheRenderCall)
{
    constexpr int copyId = 6;
    struct CopyChannel : Channel
    {
        bool isServedWithoutProcessorLock (int id) const override { return id == copyId; }
        juce::var getDataValue (int id) override
        {
            // Remembers the thread of the latest read, which tells at the end who served the copy.
            if (id == copyId)
                copyThread = std::this_thread::get_id();
            return Channel::getDataValue (id);
        }
        std::thread::id copyThread;
    } channel;
    std::atomic<bool> locked { false }, released { false }, editorDone { false };

    std::thread render ([&] {
        const juce::ScopedLock lock (channel.lock);
        locked = true;
        // The loop is bounded because editorDone is set only after a poll that also serves id 1.
        // If that id has to wait for the lock, the loop must end by itself, after 5000 sleeps of 1
        // ms.
        for (int i = 0; i < 5000 && ! editorDone; ++i)
            juce::Thread::sleep (1);
        released = true;
    });
    while (! locked)
        std::this_thread::yield();

    EXPECT_TRUE (channel.requestDataValue (copyId));
    EXPECT_FALSE (released.load()); // answered while the render call still held the lock
    channel.markDataRequest (1);
    channel.markDataRequest (copyId);
    EXPECT_TRUE (channel.pollDataValues());
    editorDone = true;
    render.join();

    EXPECT_EQ (channel.copyThread, std::this_thread::get_id());
    EXPECT_EQ (channel.getCachedValue (copyId), juce::var (60));
    EXPECT_EQ (channel.getCachedValue (1), juce::var (10));
}

//==============================================================================
TEST (DataInterface, RemoteRequestsGoOutAsReq0)
{
    Channel channel;
    FakeLink link;
    channel.setRemoteLink (&link);

    // With nothing marked the call succeeds and no empty request goes out.
    EXPECT_TRUE (channel.sendDataRequests());
    EXPECT_TRUE (link.sent.empty());

    channel.markDataRequest (5);
    channel.markDataRequest (2);
    EXPECT_TRUE (channel.sendDataRequests());
    ASSERT_EQ (link.sent.size(), 1u);
    EXPECT_EQ (link.sent[0].first, DataInterface::requestCode);
    // The ids leave in ascending order in one message, although 5 was marked before 2.
    EXPECT_EQ (link.sent[0].second, array ({ 2, 5 }));
}

TEST (DataInterface, RemoteRepliesFillOnlyPendingIds)
{
    Channel channel;
    FakeLink link;
    channel.setRemoteLink (&link);
    channel.markDataRequest (2);

    // Four pairs, of which one counts: 3 was not asked for, 2 is pending, 99 is out of range and
    // "2" is text, not a number. Only 22 is stored.
    link.incoming.push_back ({ DataInterface::replyCode, array ({ 3, 33, 2, 22, 99, 1, "2", 5 }) });
    EXPECT_TRUE (channel.pollDataValues());
    EXPECT_EQ (channel.getCachedValue (2), juce::var (22));
    EXPECT_TRUE (channel.isValueValid (2));
    EXPECT_TRUE (channel.getCachedValue (3).isVoid());
    EXPECT_FALSE (channel.isValueValid (3));

    // Answered once: a second reply for the same id is dropped.
    link.incoming.push_back ({ DataInterface::replyCode, array ({ 2, 44 }) });
    EXPECT_TRUE (channel.pollDataValues());
    EXPECT_EQ (channel.getCachedValue (2), juce::var (22));

    // The queue is empty by now. Over a link that makes the poll return false, whereas a local
    // poll with nothing to do returns true.
    EXPECT_FALSE (channel.pollDataValues());
}

TEST (DataInterface, RemoteCommandIsRetriedThenDropped)
{
    Channel channel;
    FakeLink link;
    channel.setRemoteLink (&link);

    channel.postDataValue (6, "go");
    ASSERT_EQ (link.sent.size(), 1u);
    EXPECT_EQ (link.sent[0].first, DataInterface::commandCode);
    EXPECT_EQ (link.sent[0].second, array ({ 6, "go" }));

    link.refusing = true;
    link.attempts = 0;
    channel.postDataValue (6, "stop");
    // A refused command is tried 100 times and then given up. It does not fall back to the local
    // channel, so commands stays empty.
    EXPECT_EQ (link.attempts, 100);
    EXPECT_EQ (link.sent.size(), 1u);
    EXPECT_TRUE (channel.commands.empty());
}

TEST (DataInterface, RemoteRequestEndsWithAnyMessage)
{
    Channel channel;
    FakeLink link;
    channel.setRemoteLink (&link);

    // The reply is queued before the request is made because FakeLink never waits: on an empty
    // queue its receive returns false at once.
    link.incoming.push_back ({ DataInterface::replyCode, array ({ 1, 11 }) });
    EXPECT_TRUE (channel.requestDataValue (1));
    EXPECT_EQ (channel.getCachedValue (1), juce::var (11));
    EXPECT_EQ (link.sent.front().second, array ({ 1 }));

    link.refusing = true;
    // The request cannot be sent and no reply is queued, so the call must return false.
    EXPECT_FALSE (channel.requestDataValue (2));
}
