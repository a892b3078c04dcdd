#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/cutting/RetiredRings.h"
#include "engine/dsp/PeakTracker.h"
#include "engine/dsp/SeqLockCopy.h"
#include "engine/dsp/ZeroPageAllocator.h"

// One recorded point of the cut groove, in metres and revolutions.
struct GroovePoint
{
    double innerEdge = 0.0;  // radius of the groove's inner edge at the disc surface
    double outerEdge = 0.0;  // radius of the groove's outer edge
    double revolution = 0.0; // fractional revolution position in [0, 1): the point's angle
    double centre = 0.0;     // radius of the groove's centre line
};
static_assert (sizeof (GroovePoint) == 32, "groove points are four packed doubles");

// The groove geometry recorded by the lathe model for the microscope: a ring of points
// written on the audio thread, and a time-ordered copy of it handed to the editor.
//
// The spin lock keeps the writer and whoever replaces or empties the ring apart, each for a
// few stores. Readers of the points (a snapshot, the microscope reading them again) take
// no lock: they copy beside the writer and then leave out what it may have overwritten
// meanwhile, so the audio thread never waits for a copy, however long or preempted. A
// ring replaced while a reader copies from it stays allocated until the copy ends, and a
// reader copies from a ring only while it is the one its snapshot was taken from.
class GrooveBuffer
{
public:
    // A ring of many megabytes whose pages are touched only as points are written.
    template <typename T>
    using Ring = std::vector<T, ZeroPageAllocator<T>>;

    class Buffer : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<Buffer>;

        Ring<GroovePoint> points;
        Ring<float> lateral;  // lateral drive (L + R)/2 over 150 um
        Ring<float> vertical; // vertical drive (L - R)/2 over 75 um
        std::int64_t lastPosition = 0; // model sample position of the newest point; -1 = empty
        std::int64_t count = 0;        // valid points, at most points.size()
        std::size_t populated = 0;     // leading slots whose pages are mapped ahead of the writer
        double pointRate = 0.0;        // points per second, set on a handed-out snapshot
        double rpm = 33.333333333333336;
        // Extremes handed with the buffer to the inspection page: land (smallest first),
        // excursion, narrowest width, widest width, velocity.
        std::array<PeakTracker, 5> statistics { PeakTracker (false), PeakTracker (true), PeakTracker (false),
                                                PeakTracker (true), PeakTracker (true) };
        std::int32_t seed = 0;
        bool seedFlag = false;
        // On a snapshot: copies its points [first, first + count) again, as the snapshot
        // took them, from the recording (any thread, while the processor lives); false once
        // the recording no longer holds them all. Empty elsewhere.
        std::function<bool (std::int64_t first, std::int64_t count, GroovePoint* out)> readAgain;

        std::size_t size() const { return points.size(); }
        void resize (std::size_t n);
        void empty();
    };

    // Holds the buffer's spin lock for its lifetime.
    class ScopedLock
    {
    public:
        explicit ScopedLock (GrooveBuffer& owner) : buffer (owner) { buffer.acquire(); }
        ~ScopedLock() { buffer.release(); }
        ScopedLock (const ScopedLock&) = delete;
        ScopedLock& operator= (const ScopedLock&) = delete;

    private:
        GrooveBuffer& buffer;
    };

    // A point to record together with its two drive values.
    struct Sample
    {
        GroovePoint point;
        float lateral = 0.0f;
        float vertical = 0.0f;
    };

    GrooveBuffer();

    // Sizes the recording ring to durationSeconds of points at rate, taking back the ring
    // of the rate before when the rate returns to it; the same rate
    // only refreshes samplesPerRevolution. Until the microscope first opens there is no ring
    // to size, and none is built. A rate that is not finite and positive is refused.
    bool setSampleRate (double rate);

    // Off the audio thread, before a model of another rate takes over: builds the ring that
    // rate needs, so that setSampleRate allocates nothing there.
    void stageRate (double rate);
    // The audio thread holds the sizing lock across a hand-over, tried rather than waited
    // for; setSampleRate on that thread then takes it again without waiting.
    bool tryHoldSizing() noexcept { return sizing.try_lock(); }
    void releaseSizing() noexcept { sizing.unlock(); }
    // Whether setSampleRate (rate) would take a ring built before; under the sizing lock.
    bool isReadyFor (double rate) const;

    // Builds the recording ring at the current rate when there is none, and from now on at
    // every rate the buffer is prepared for. It allocates on the calling thread, holding no
    // lock the audio thread takes, and hands the ring over under the spin lock.
    void allocateRecording();

    // Recording starts (building the ring when needed) or stops. The recorded points stay
    // for the next time the microscope opens.
    void setMicroscopeActive (bool active);

    // The writer's and the ring's owners' lock (see ScopedLock).
    void acquire();
    void release();

    // Records one point at model position pos, taking the lock. A change of mode empties
    // the ring and a discontinuous position restarts it. Returns false when there is no ring
    // (the microscope never opened, or a rate that gives zero points).
    bool record (std::int64_t pos, bool syncMode, const Sample& sample);

    // Maps the recording ring's pages up to populateAheadSeconds past the write position, so
    // that the audio thread writes to mapped pages rather than fault each one in: a fault
    // costs far more than mapping many pages at once. Off the audio thread, in steps of
    // populateStepPoints under the sizing lock; a prepare that is sizing the ring meanwhile
    // makes it stop until the next call.
    void populateAhead();
    static constexpr double populateAheadSeconds = 1.0;
    static constexpr std::size_t populateStepPoints = 32768; // 1 MB of points, about 0.3 ms to map

    // Empties the recording ring (position -1, count 0, write index 0); no lock taken.
    void emptyRecording();

    // Points recorded in the ring now (any thread, no lock).
    std::int64_t recordedPoints() const noexcept { return progress.load().count; }

    // The scalars a snapshot carries. The engine writes them on the audio thread, so a
    // caller on another thread reads them under the lock that guards those writes.
    struct SnapshotSettings
    {
        double pointRate, rpm, manualRadius;
        std::int32_t seed;
    };
    SnapshotSettings snapshotSettings (std::int32_t processorSeed) const
    {
        return { sampleRate, rpm, manualRadius, processorSeed };
    }
    // Copies the recording into a snapshot oldest first and fills in the snapshot's rate,
    // speed and seed; outside sync mode the points are moved to manualRadius. The copy runs
    // newest first in stretches, without the lock; points the writer overwrites meanwhile
    // are left out at the old end. The snapshot ring is built as large as the recording's
    // on the caller's thread and handed out: the buffer keeps no reference, so the copy
    // lives only as long as the editor holds it.
    Buffer::Ptr takeSnapshot (const SnapshotSettings& settings);

    double durationSeconds = 18.0;
    double sampleRate = 44100.0;
    double rpm = 33.333333333333336;
    double samplesPerRevolution = 0.0;
    Buffer::Ptr recording;
    std::int64_t writeIndex = 0;
    bool syncModeFlag = false;
    double manualRadius = 0.0;
    std::atomic<bool> microscopeActive { false };

private:
    // The recording's state as the writer last left it, for readers without the lock.
    struct Progress
    {
        const Buffer* ring = nullptr; // the recording ring
        std::int64_t started = 0;  // points whose writing has begun since the buffer was made
        std::int64_t restarts = 0; // restarts of the ring, which rewrite it from slot 0
        std::int64_t newest = 0;   // the write index
        std::int64_t count = 0;
        std::int64_t lastPosition = 0;
        std::int64_t written = 0;  // points recorded since the ring last restarted
        bool sync = false;
    };

    // Where a snapshot's points lie in the recording: point t of the count (0 the oldest)
    // in slot newest - count + t, until the writer laps it. The ring and its size hold
    // while the restart count is restartsBefore.
    struct SnapshotSource
    {
        const Buffer* ring = nullptr;
        std::int64_t size = 0, count = 0, newest = 0, startedBefore = 0, restartsBefore = 0;
        std::size_t slotOf (std::int64_t t) const { return (std::size_t) ((newest - count + t + size) % size); }
        // Copies the run [first, end) of one of the ring's arrays to out, across the ring's
        // wrap, value by value beside the writer.
        template <typename Array>
        void copyRun (const Array& from, std::int64_t first, std::int64_t end, typename Array::value_type* out) const
        {
            for (auto t = first; t < end;)
            {
                const auto slot = (std::int64_t) slotOf (t);
                const auto n = std::min (end - t, size - slot);
                for (auto i = slot; i < slot + n; ++i)
                    *out++ = loadShared (from[(std::size_t) i]);
                t += n;
            }
        }
    };

    // A ring value written by the audio thread while a reader may be copying it: whole
    // words, so that the reader never reads a torn one; the reader leaves out what it finds
    // overwritten.
    template <typename T>
    static void storeShared (T& to, T value) noexcept
    {
        __atomic_store (&to, &value, __ATOMIC_RELAXED);
    }
    template <typename T>
    static T loadShared (const T& from) noexcept
    {
        T value;
        __atomic_load (&from, &value, __ATOMIC_RELAXED);
        return value;
    }
    static void storeShared (GroovePoint& to, const GroovePoint& p) noexcept;
    static GroovePoint loadShared (const GroovePoint& from) noexcept;

    // Writer side, under the lock.
    void publishProgress() noexcept;
    // After a copy of the source's points from first on: how many of its oldest points the
    // writer may have overwritten meanwhile (all of them once the ring restarted).
    std::int64_t lostSince (const SnapshotSource& source) const noexcept;
    // Runs copy, a stretch of the source's points at most, while the source's ring is kept
    // allocated; false, copying nothing, once the recording has restarted since the source.
    template <typename Copy>
    bool copyStretch (const SnapshotSource& source, Copy&& copy);
    // Copies the source's points [first, first + count) into out, a stretch at a time,
    // and moves each by shift; false when the recording no longer holds them.
    bool copyAgain (const SnapshotSource& source, std::int64_t first, std::int64_t count, double shift,
                    GroovePoint* out);
    std::size_t pointsAt (double rate) const;
    // Whether ring, built for ringRate, serves as the recording at rate.
    bool fits (const Buffer::Ptr& ring, double ringRate, double rate) const;
    bool populateStep(); // maps one step ahead; false when nothing is left to map or the lock is taken
    void restartRecording() noexcept;
    static void movePoints (GroovePoint* points, std::int64_t count, double shift);

    static constexpr int spinAttemptsBeforeYield = 21;
    static constexpr std::int64_t snapshotStretch = 8192; // points copied per check of the ring
    std::int64_t written = 0;  // points recorded since the ring last restarted
    // Written under the lock; a reader reads them after its copy to see what it overlapped,
    // and the restarts before it, to see that its ring is still the recording.
    std::atomic<std::int64_t> started { 0 }, restarts { 0 };
    SeqLockCopy<Progress> progress;
    std::atomic<std::int32_t> lock { 0 };
    // Serialises the threads that size the recording ring: a prepare and the microscope's
    // first opening, and keeps the ring in place while the model thread maps a step of its
    // pages. Readers never take it. The audio thread holds it across a hand-over, having
    // tried it; a prepare, staging and the microscope's opening may allocate while holding it.
    std::recursive_mutex sizing;
    // Rings let go while a reader may be copying from them; under the sizing lock. Freed by
    // the model thread's next step of populateAhead, never by whoever let them go.
    RetiredRings<Buffer::Ptr> retired { 8 };
    bool sized = false;
    bool recordingWanted = false; // the microscope has opened: every prepare builds the ring
    Buffer::Ptr spare; // the recording ring of the rate before, when it was written to
    double spareRate = 0.0;
    Buffer::Ptr staged; // built by stageRate for stagedRate
    double stagedRate = 0.0;
    bool recordingTouched = false;
};

// Groove points as the recording hands them out: the microscope takes them from a snapshot
// without copying.
using GroovePoints = GrooveBuffer::Ring<GroovePoint>;
