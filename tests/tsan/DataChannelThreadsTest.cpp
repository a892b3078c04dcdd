#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "framework/core/DataChannelFixture.h"

using namespace datachannel;

// A render thread holds the processor lock for each block and changes its state
// between 32-frame sub-blocks; the editor marks, polls and reads the cache meanwhile.
// Any poll that read the state while the render thread still changed it is a data
// race ThreadSanitizer reports.
TEST (DataChannelThreads, EditorPollNeverOverlapsTheRenderCall)
{
    constexpr int blockFrames = 512, subBlockFrames = 32;
    Channel channel;
    std::atomic<bool> stop { false };

    std::thread render ([&] {
        while (! stop)
        {
            const juce::ScopedLock lock (channel.lock);

            for (int frame = 0; frame < blockFrames; frame += subBlockFrames)
                ++channel.offset;
        }
    });

    for (int tick = 0; tick < 2000; ++tick)
    {
        for (int id = 0; id < Channel::idCount; ++id)
            channel.markDataRequest (id);

        ASSERT_TRUE (channel.pollDataValues());

        // Every id with a value was served before the poll returned.
        for (int id = 0; id < Channel::idCount; ++id)
            ASSERT_EQ (channel.isValueValid (id), id != Channel::idWithoutValue) << "tick " << tick << " id " << id;

        ASSERT_GE ((int) channel.getCachedValue (1), 10);
        channel.sendDataRequests();
    }

    stop = true;
    render.join();
}
