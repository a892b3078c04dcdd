#include <atomic>
#include <chrono>
#include <future>
#include <limits>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/cutting/GrooveBuffer.h"
#include "support/RealtimeGuard.h"

namespace
{
GrooveBuffer::Sample sampleAt (double centre)
{
    GrooveBuffer::Sample s;
    s.point = { centre - 1.0e-5, centre + 1.0e-5, 0.25, centre };
    s.lateral = (float) centre;
    s.vertical = -(float) centre;
    return s;
}

// A one-second buffer of a few points, so that rings wrap quickly, recording as while the
// microscope is open.
struct SmallBuffer : GrooveBuffer
{
    explicit SmallBuffer (double points)
    {
        durationSeconds = 1.0;
        setSampleRate (points);
        setMicroscopeActive (true);
    }
};
} // namespace

TEST (GrooveBuffer, SizesTheRecordingByRateAndTheSnapshotWhenTaken)
{
    GrooveBuffer buffer;
    EXPECT_EQ (buffer.recording->size(), 0u);
    EXPECT_EQ (buffer.recording->lastPosition, 0);

    ASSERT_TRUE (buffer.setSampleRate (176400.0));
    buffer.allocateRecording();
    EXPECT_DOUBLE_EQ (buffer.samplesPerRevolution, 317520.0);
    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
    for (auto* ring : { buffer.recording.get(), shot.get() })
    {
        EXPECT_EQ (ring->points.size(), 3175200u);
        EXPECT_EQ (ring->lateral.size(), 3175200u);
        EXPECT_EQ (ring->vertical.size(), 3175200u);
        EXPECT_EQ (ring->lastPosition, -1);
        EXPECT_EQ (ring->count, 0);
    }
}

TEST (GrooveBuffer, StatisticsStartEmptyWithTheirDirections)
{
    const GrooveBuffer::Buffer buffer;
    const bool tracksMaximum[] = { false, true, false, true, true };
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& tracker = buffer.statistics[i];
        EXPECT_EQ (tracker.tracksMaximum(), tracksMaximum[i]) << i;
        for (int entry = 0; entry < 3; ++entry)
        {
            EXPECT_EQ (tracker[entry].index, -1);
            EXPECT_EQ (tracker[entry].value, 0.0);
        }
    }
}

TEST (GrooveBuffer, TheConstructionRateStillGetsARing)
{
    GrooveBuffer buffer;
    ASSERT_TRUE (buffer.setSampleRate (44100.0));
    buffer.allocateRecording();
    EXPECT_EQ (buffer.recording->size(), 793800u);
    EXPECT_TRUE (buffer.record (0, true, sampleAt (0.1)));
}

TEST (GrooveBuffer, TheSameRateOnlyRefreshesSamplesPerRevolution)
{
    SmallBuffer buffer (8.0);
    buffer.record (0, true, sampleAt (0.1));
    buffer.record (1, true, sampleAt (0.1));
    const auto* ring = buffer.recording.get();

    buffer.rpm = 45.0;
    ASSERT_TRUE (buffer.setSampleRate (8.0));
    EXPECT_DOUBLE_EQ (buffer.samplesPerRevolution, 60.0 / 45.0 * 8.0);
    EXPECT_EQ (buffer.recording.get(), ring);
    EXPECT_EQ (buffer.recording->count, 2);
    EXPECT_EQ (buffer.writeIndex, 2);
}

TEST (GrooveBuffer, RefusesRatesThatAreNotFiniteAndPositive)
{
    for (double rate : { 0.0, -48000.0, std::nan (""), HUGE_VAL })
    {
        SmallBuffer buffer (4.0);
        EXPECT_FALSE (buffer.setSampleRate (rate)) << rate;
        EXPECT_EQ (buffer.sampleRate, 4.0);
        EXPECT_EQ (buffer.recording->size(), 4u);
    }
}

TEST (GrooveBuffer, NeverRecordsIntoAnEmptyRing)
{
    GrooveBuffer buffer;
    EXPECT_FALSE (buffer.record (0, true, sampleAt (0.1)));

    SmallBuffer tiny (0.25); // floor (0.25 + 0.5) = 0 points
    EXPECT_EQ (tiny.recording->size(), 0u);
    EXPECT_FALSE (tiny.record (0, true, sampleAt (0.1)));
    EXPECT_EQ (tiny.takeSnapshot (tiny.snapshotSettings (1))->count, 0);
}

TEST (GrooveBuffer, CountSaturatesAndDiscontinuityOrModeChangeRestarts)
{
    SmallBuffer buffer (4.0);
    for (int pos = 10; pos < 16; ++pos)
        buffer.record (pos, true, sampleAt (0.1));
    EXPECT_EQ (buffer.recording->count, 4);
    EXPECT_EQ (buffer.recording->lastPosition, 15);
    EXPECT_EQ (buffer.writeIndex, 2);

    buffer.record (20, true, sampleAt (0.1));
    EXPECT_EQ (buffer.recording->count, 1);
    EXPECT_EQ (buffer.writeIndex, 1);

    buffer.record (21, false, sampleAt (0.1));
    EXPECT_FALSE (buffer.syncModeFlag);
    EXPECT_EQ (buffer.recording->count, 1);
    EXPECT_EQ (buffer.recording->lastPosition, 21);

    buffer.emptyRecording();
    EXPECT_EQ (buffer.recording->count, 0);
    EXPECT_EQ (buffer.recording->lastPosition, -1);
    EXPECT_EQ (buffer.writeIndex, 0);
}

TEST (GrooveBuffer, SnapshotIsTimeOrderedAcrossAWrap)
{
    SmallBuffer buffer (5.0);
    for (int pos = 0; pos < 8; ++pos) // wraps: slots hold 5, 6, 7, 3, 4
        buffer.record (pos, true, sampleAt (pos));

    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (42));
    ASSERT_EQ (shot->count, 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (shot->points[(size_t) i].centre, 3 + i);
        EXPECT_EQ (shot->lateral[(size_t) i], (float) (3 + i));
        EXPECT_EQ (shot->vertical[(size_t) i], -(float) (3 + i));
    }
    EXPECT_EQ (shot->lastPosition, 7);
    EXPECT_EQ (shot->pointRate, 5.0);
    EXPECT_EQ (shot->seed, 42);
    EXPECT_FALSE (shot->seedFlag);
}

TEST (GrooveBuffer, PartlyFilledSnapshotStartsAtTheOldestPoint)
{
    SmallBuffer buffer (5.0);
    for (int pos = 0; pos < 3; ++pos)
        buffer.record (pos, true, sampleAt (pos));
    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
    ASSERT_EQ (shot->count, 3);
    EXPECT_EQ (shot->points[0].centre, 0.0);
    EXPECT_EQ (shot->points[2].centre, 2.0);
}

TEST (GrooveBuffer, ManualModeSnapshotIsMovedToTheManualRadius)
{
    SmallBuffer buffer (4.0);
    buffer.record (0, false, sampleAt (0.10));
    buffer.record (1, false, sampleAt (0.11));
    buffer.manualRadius = 0.05;

    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
    EXPECT_EQ (shot->lastPosition, 1);
    EXPECT_NEAR (shot->points[0].centre, 0.05, 1e-15);
    EXPECT_NEAR (shot->points[1].centre, 0.06, 1e-15);
    EXPECT_NEAR (shot->points[1].innerEdge, 0.06 - 1.0e-5, 1e-15);
    EXPECT_EQ (shot->points[1].revolution, 0.25);

    buffer.emptyRecording();
    EXPECT_EQ (buffer.takeSnapshot (buffer.snapshotSettings (0))->lastPosition, -1);
}

TEST (GrooveBuffer, AnEditorsSnapshotSurvivesAResize)
{
    SmallBuffer buffer (4.0);
    buffer.record (0, true, sampleAt (0.1));
    const auto held = buffer.takeSnapshot (buffer.snapshotSettings (0));

    buffer.setSampleRate (400.0);
    EXPECT_EQ (held->points.size(), 4u);
    EXPECT_EQ (held->points[0].centre, 0.1);
    EXPECT_EQ (buffer.takeSnapshot (buffer.snapshotSettings (0))->size(), 400u);
}

// A snapshot ring, as large as the recording, lives only while the editor holds it; a
// recording ring is built once per rate, so a rate that comes back takes its ring again.
TEST (GrooveBuffer, RingsAreBuiltOnlyWhenNeeded)
{
    SmallBuffer buffer (4.0);
    for (int take = 0; take < 2; ++take)
    {
        const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
        EXPECT_EQ (shot->size(), 4u);
        EXPECT_EQ (shot->getReferenceCount(), 1) << "the buffer keeps no copy";
    }

    buffer.record (0, true, sampleAt (0.1));
    const auto* first = buffer.recording.get();
    buffer.setSampleRate (8.0);
    EXPECT_EQ (buffer.recording->size(), 8u);
    buffer.setSampleRate (4.0);
    EXPECT_EQ (buffer.recording.get(), first);
    EXPECT_EQ (buffer.recording->count, 0);
}

namespace
{
// Whether the page under p is in memory.
bool isMapped (const void* p)
{
    const auto page = (std::uintptr_t) sysconf (_SC_PAGESIZE);
    unsigned char resident = 0;
    EXPECT_EQ (mincore ((void*) ((std::uintptr_t) p & ~(page - 1)), page, &resident), 0);
    return (resident & 1) != 0;
}
} // namespace

// The audio thread should find the pages it writes next already mapped, while the rest of
// the ring stays unmapped until the writer comes near; a ring built for a new rate starts
// over. The points are large enough (over 32 MB) to come from fresh pages rather than the heap.
TEST (GrooveBuffer, PopulatesTheRingJustAheadOfTheWriter)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer's calloc writes its zeros, which maps every page at once";
#endif
    // With transparent huge pages one write could map 2 MB at once, and the pages told
    // apart here lie closer than that.
    prctl (PR_SET_THP_DISABLE, 1, 0, 0, 0);
    GrooveBuffer buffer;
    buffer.durationSeconds = 20.0 * GrooveBuffer::populateAheadSeconds;
    buffer.setSampleRate (60000.0);
    buffer.setMicroscopeActive (true);
    const auto ahead = (std::size_t) (GrooveBuffer::populateAheadSeconds * 60000.0);
    auto& ring = *buffer.recording;
    ASSERT_EQ (ring.size(), 20 * ahead);
    ASSERT_FALSE (isMapped (&ring.points[ahead - 1]));

    buffer.populateAhead();
    for (auto* ringStart : { (const void*) ring.points.data(), (const void*) ring.lateral.data(),
                             (const void*) ring.vertical.data() })
        EXPECT_TRUE (isMapped (ringStart));
    EXPECT_TRUE (isMapped (&ring.points[ahead - 1]));
    EXPECT_TRUE (isMapped (&ring.vertical[ahead - 1]));
    EXPECT_FALSE (isMapped (&ring.points[2 * ahead]));
    EXPECT_FALSE (isMapped (&ring.points[10 * ahead]));

    for (std::int64_t pos = 0; pos < (std::int64_t) (5 * ahead); ++pos)
        buffer.record (pos, true, sampleAt (0.1));
    buffer.populateAhead();
    EXPECT_TRUE (isMapped (&ring.points[6 * ahead - 1]));
    EXPECT_TRUE (isMapped (&ring.lateral[6 * ahead - 1]));
    EXPECT_FALSE (isMapped (&ring.points[7 * ahead]));

    buffer.setSampleRate (120000.0);
    auto& next = *buffer.recording;
    ASSERT_NE (&next, &ring);
    ASSERT_FALSE (isMapped (&next.points[2 * ahead - 1]));
    buffer.populateAhead();
    EXPECT_TRUE (isMapped (&next.points[2 * ahead - 1]));
    EXPECT_FALSE (isMapped (&next.points[3 * ahead]));
}

// The recording ring is megabytes that only the microscope reads: an instance whose
// microscope never opened has none at any rate, and records nothing.
TEST (GrooveBuffer, NoRingUntilTheMicroscopeFirstOpens)
{
    GrooveBuffer buffer;
    buffer.durationSeconds = 1.0;
    for (const double rate : { 4.0, 8.0, 4.0 })
    {
        ASSERT_TRUE (buffer.setSampleRate (rate));
        EXPECT_FALSE (buffer.record (0, true, sampleAt (0.1))) << rate;
        EXPECT_EQ (buffer.recording->size(), 0u) << rate;
        EXPECT_EQ (buffer.recording->count, 0) << rate;
    }

    buffer.setMicroscopeActive (true);
    EXPECT_TRUE (buffer.microscopeActive.load());
    EXPECT_EQ (buffer.recording->size(), 4u);
    EXPECT_TRUE (buffer.record (0, true, sampleAt (0.1)));
    EXPECT_EQ (buffer.recording->count, 1);
}

TEST (GrooveBuffer, OpenedBeforeTheFirstPrepareTheRingComesWithTheRate)
{
    GrooveBuffer buffer;
    buffer.durationSeconds = 1.0;
    buffer.setMicroscopeActive (true);
    EXPECT_EQ (buffer.recording->size(), 0u);
    ASSERT_TRUE (buffer.setSampleRate (6.0));
    EXPECT_EQ (buffer.recording->size(), 6u);
    EXPECT_TRUE (buffer.record (0, true, sampleAt (0.1)));
}

// The recording outlives the microscope: opened again, it shows the groove cut before,
// and later rates keep getting a ring.
TEST (GrooveBuffer, AReopenedMicroscopeFindsTheGrooveCutBefore)
{
    SmallBuffer buffer (8.0);
    for (int pos = 0; pos < 5; ++pos)
        buffer.record (pos, true, sampleAt (pos));
    const auto* ring = buffer.recording.get();

    buffer.setMicroscopeActive (false);
    EXPECT_FALSE (buffer.microscopeActive.load());
    buffer.setMicroscopeActive (true);
    EXPECT_EQ (buffer.recording.get(), ring);
    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
    ASSERT_EQ (shot->count, 5);
    EXPECT_EQ (shot->points[4].centre, 4.0);

    buffer.setMicroscopeActive (false);
    ASSERT_TRUE (buffer.setSampleRate (16.0));
    EXPECT_EQ (buffer.recording->size(), 16u);
}

// The microscope opens while the audio thread records (into no ring, then into the new
// one): the writer never sees a torn ring, and points follow the hand-over.
TEST (GrooveBuffer, TheRingIsHandedToARunningWriter)
{
    GrooveBuffer buffer;
    ASSERT_TRUE (buffer.setSampleRate (48000.0));
    std::atomic<bool> stop { false };
    std::atomic<std::int64_t> tried { 0 }, accepted { 0 };
    std::thread writer ([&] {
        for (std::int64_t pos = 0; ! stop; ++pos, ++tried)
            if (buffer.record (pos, true, sampleAt ((double) pos)))
                ++accepted;
    });
    while (tried < 1000)
        std::this_thread::yield();
    EXPECT_EQ (accepted.load(), 0);
    buffer.allocateRecording();
    while (accepted < 1000)
        std::this_thread::yield();
    stop = true;
    writer.join();

    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
    ASSERT_GT (shot->count, 0);
    EXPECT_EQ (shot->points[(size_t) shot->count - 1].centre, (double) shot->lastPosition);
}

TEST (GrooveBuffer, RecordingAllocatesNothing)
{
    SmallBuffer buffer (64.0);
    testsupport::RealtimeGuard guard;
    for (int pos = 0; pos < 200; ++pos)
        buffer.record (pos, true, sampleAt (0.1));
    EXPECT_TRUE (guard.stop().isClean());
}

// A hand-over to a model of another rate switches the recording on the audio thread: with
// the rate staged before, and the sizing lock held as the hand-over holds it, the switch
// allocates, frees and waits for nothing. Unstaged rates are not ready.
TEST (GrooveBuffer, AStagedRateIsTakenWithoutAllocating)
{
    SmallBuffer buffer (64.0);
    buffer.record (0, true, sampleAt (0.1));
    EXPECT_TRUE (buffer.isReadyFor (64.0));
    EXPECT_FALSE (buffer.isReadyFor (128.0));
    buffer.stageRate (128.0);
    ASSERT_TRUE (buffer.isReadyFor (128.0));

    ASSERT_TRUE (buffer.tryHoldSizing());
    testsupport::RealtimeGuard guard;
    buffer.setSampleRate (128.0);
    EXPECT_TRUE (guard.stop().isClean());
    buffer.releaseSizing();
    EXPECT_EQ (buffer.recording->size(), 128u);
    EXPECT_TRUE (buffer.isReadyFor (64.0)) << "the ring written at 64 is kept for a return";
}

// The audio thread never waits for a reader, however long it copies or however long it is
// preempted: a snapshot and a read again are taken while the writer's lock is held, as a
// writer preempted inside it would hold it. Had they taken it, they would still be waiting.
TEST (GrooveBuffer, ReadersNeverTakeTheLockTheWriterTakes)
{
    SmallBuffer buffer (100000.0);
    for (int pos = 0; pos < 50000; ++pos)
        buffer.record (pos, true, sampleAt (0.1 + 1e-7 * pos));
    std::future<bool> read;
    std::future_status status {};
    {
        const GrooveBuffer::ScopedLock hold (buffer);
        read = std::async (std::launch::async, [&buffer]
        {
            const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
            std::vector<GroovePoint> again ((std::size_t) shot->count);
            return shot->count == 50000 && shot->readAgain (0, shot->count, again.data())
                   && again.back().centre == shot->points[49999].centre;
        });
        // Generous: the reads take milliseconds.
        status = read.wait_for (std::chrono::seconds (60));
    }
    ASSERT_EQ (status, std::future_status::ready) << "a reader waited for the writer's lock";
    EXPECT_TRUE (read.get());
}

// A snapshot taken while the audio thread records is one unbroken run of the newest points:
// what the writer overwrites during the stretched copy is left out at the old end, and
// nothing is torn or out of order.
TEST (GrooveBuffer, ASnapshotTakenWhileRecordingIsAnUnbrokenRun)
{
    constexpr std::int64_t ringPoints = 300000;
    SmallBuffer buffer ((double) ringPoints);
    std::atomic<bool> stop { false };
    std::atomic<std::int64_t> recorded { 0 };
    // A real audio thread writes far less than a ring during one snapshot. This writer runs
    // unthrottled, so on a loaded machine it could lap the whole ring while the reader waits
    // for a time slice and leave nothing to keep: it overwrites at most half a ring per shot.
    std::atomic<std::int64_t> writeLimit { std::numeric_limits<std::int64_t>::max() };
    std::thread writer ([&] {
        for (std::int64_t pos = 0; ! stop; ++pos)
        {
            while (pos >= writeLimit && ! stop)
                std::this_thread::yield();
            buffer.record (pos, true, sampleAt ((double) pos));
            recorded = pos + 1;
        }
    });
    for (int shotIndex = 0; shotIndex < 40; ++shotIndex)
    {
        // The first shots find the ring filling, the later ones full and wrapping.
        while (recorded < 20000 * (shotIndex + 1))
            std::this_thread::yield();
        writeLimit = recorded + ringPoints / 2;
        const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
        writeLimit = std::numeric_limits<std::int64_t>::max();
        ASSERT_GT (shot->count, 0);
        for (std::int64_t k = 0; k < shot->count; ++k)
        {
            const auto expected = (double) (shot->lastPosition - (shot->count - 1 - k));
            ASSERT_EQ (shot->points[(size_t) k].centre, expected) << "shot " << shotIndex << ", point " << k;
            ASSERT_EQ (shot->lateral[(size_t) k], (float) expected);
        }
    }
    stop = true;
    writer.join();
}

// A snapshot reads its points again, as it took them, for as long as the recording holds
// them: a point recorded since, or a restart, ends that.
TEST (GrooveBuffer, ASnapshotReadsItsPointsAgainWhileTheRecordingHoldsThem)
{
    for (const bool sync : { true, false })
    {
        SmallBuffer buffer (5.0);
        buffer.manualRadius = 0.05;
        for (int pos = 0; pos < 8; ++pos) // wraps: slots hold 5, 6, 7, 3, 4
            buffer.record (pos, sync, sampleAt (0.1 + 0.01 * pos));
        const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));

        GroovePoint again[5] {};
        ASSERT_TRUE (shot->readAgain (1, 4, again)) << sync;
        for (int i = 1; i < 5; ++i)
        {
            EXPECT_EQ (again[i - 1].centre, shot->points[(size_t) i].centre) << sync << " " << i;
            EXPECT_EQ (again[i - 1].outerEdge, shot->points[(size_t) i].outerEdge) << sync << " " << i;
        }
        EXPECT_FALSE (shot->readAgain (3, 3, again)) << "past the snapshot's end";

        buffer.record (8, sync, sampleAt (0.2));
        EXPECT_FALSE (shot->readAgain (0, 1, again)) << "the writer overwrote the oldest point";
        EXPECT_TRUE (shot->readAgain (4, 1, again));
        buffer.emptyRecording();
        EXPECT_FALSE (shot->readAgain (4, 1, again)) << "a restart";
    }
}

// A snapshot outlives the ring it was taken from: after a few rate changes that ring is
// freed, and a new, smaller one can take its address. Read again then, the snapshot finds
// the recording restarted and copies nothing, rather than index that ring at the old size.
TEST (GrooveBuffer, ASnapshotReadsNothingAgainOnceItsRingIsReplaced)
{
    GrooveBuffer buffer;
    ASSERT_TRUE (buffer.setSampleRate (96000.0));
    buffer.setMicroscopeActive (true);
    for (std::int64_t pos = 0; pos < 1000000; ++pos)
        buffer.record (pos, true, sampleAt (1.0e-7 * (double) pos));
    const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
    ASSERT_EQ (shot->count, 1000000);
    std::vector<GroovePoint> again (8192);
    ASSERT_TRUE (shot->readAgain (900000, 8192, again.data()));
    EXPECT_EQ (again.back().centre, shot->points[908191].centre);

    // Here the ring of 8 kHz and its snapshot come to lie where the first ring's spare and
    // the first ring were, and the ring of 11.025 kHz where the first ring was.
    for (const double rate : { 44100.0, 8000.0 })
        ASSERT_TRUE (buffer.setSampleRate (rate));
    const auto held = buffer.takeSnapshot (buffer.snapshotSettings (0)); // as an editor holds one
    ASSERT_TRUE (buffer.setSampleRate (11025.0));
    EXPECT_FALSE (shot->readAgain (900000, 8192, again.data()));
    EXPECT_EQ (held->size(), 144000u);
}
