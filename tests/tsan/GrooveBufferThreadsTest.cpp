#include <atomic>
#include <thread>
#include <vector>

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

// The rate changes (rings built, handed over, kept as the spare and freed) while the
// audio thread records and a reader takes snapshots and reads them again: a reader never
// touches a ring after it is freed, and a read that succeeds gives the snapshot's points.
TEST (GrooveBufferThreads, RingsReplacedWhileReadersCopyAreFreedOnlyAfterTheCopy)
{
    GrooveBuffer buffer;
    buffer.durationSeconds = 0.25;
    ASSERT_TRUE (buffer.setSampleRate (96000.0));
    buffer.setMicroscopeActive (true);
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        GrooveBuffer::Sample sample;
        for (std::int64_t pos = 0; ! stop; ++pos)
        {
            sample.point.centre = (double) pos;
            buffer.record (pos, true, sample);
        }
    });
    std::thread prepare ([&] {
        const double rates[] = { 44100.0, 8000.0, 11025.0, 96000.0, 48000.0 };
        for (int change = 0; ! stop; ++change)
        {
            buffer.setSampleRate (rates[change % 5]);
            buffer.populateAhead();
        }
    });

    // The settings the product reads under the callback lock, which the rate change writes.
    const GrooveBuffer::SnapshotSettings settings { 96000.0, 33.0, 0.0, 0 };
    std::vector<GroovePoint> again (512);
    for (int round = 0; round < 200; ++round)
    {
        const auto shot = buffer.takeSnapshot (settings);
        for (std::int64_t first = 0; first + 512 <= shot->count; first += 1024)
            if (shot->readAgain (first, 512, again.data()))
                for (std::size_t k = 0; k < 512; ++k)
                    ASSERT_EQ (again[k].centre, shot->points[(std::size_t) first + k].centre);
    }
    stop = true;
    audio.join();
    prepare.join();
}
