#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "engine/cutting/GrooveBuffer.h"

// The audio thread records while the editor's thread opens the microscope (building the
// ring and handing it over), takes snapshots and closes it again: every touch of the ring
// is ordered by the spin lock.
TEST (GrooveBufferThreads, OpeningSnapshotsAndClosingBesideTheWriterDoNotRace)
{
    GrooveBuffer buffer;
    buffer.durationSeconds = 0.5;
    ASSERT_TRUE (buffer.setSampleRate (48000.0));
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        GrooveBuffer::Sample sample;
        for (std::int64_t pos = 0; ! stop; ++pos)
        {
            sample.point.centre = (double) pos;
            buffer.record (pos, true, sample);
        }
    });

    for (int round = 0; round < 20; ++round)
    {
        buffer.setMicroscopeActive (true);
        const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (round));
        for (std::int64_t k = 1; k < shot->count; ++k)
            ASSERT_EQ (shot->points[(std::size_t) k].centre, shot->points[(std::size_t) k - 1].centre + 1.0);
        buffer.setMicroscopeActive (false);
    }
    stop = true;
    audio.join();
}
