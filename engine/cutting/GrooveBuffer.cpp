#include "engine/cutting/GrooveBuffer.h"

#include <thread>

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <utility>

// Fresh rings rather than resized ones: their zeros come from untouched pages.
void GrooveBuffer::Buffer::resize (std::size_t n)
{
    Ring<GroovePoint> (n).swap (points);
    Ring<float> (n).swap (lateral);
    Ring<float> (n).swap (vertical);
    populated = 0;
    empty();
}

void GrooveBuffer::Buffer::empty()
{
    lastPosition = -1;
    count = 0;
}

GrooveBuffer::GrooveBuffer() : recording (new Buffer())
{
    publishProgress();
}

bool GrooveBuffer::setSampleRate (double rate)
{
    if (! std::isfinite (rate) || rate <= 0.0)
        return false;

    samplesPerRevolution = 60.0 / rpm * rate;
    // The rings start empty at the construction rate, so the first call always sizes them.
    if (rate == sampleRate && sized)
        return true;

    // Tried first: the audio thread, holding it across a hand-over, takes it again at once.
    std::unique_lock<std::recursive_mutex> serialised (sizing, std::try_to_lock);
    if (! serialised.owns_lock())
        serialised.lock();

    // A recorded ring of this rate kept from before is taken again (an offline render's
    // quality moves the rate back and forth), rather than its touched pages freed and new
    // ones touched; one staged for the rate is taken next; anything new is built outside
    // the spin lock, so the audio thread never waits for the allocation. An editor that still
    // holds an old snapshot keeps reading valid data. A ring a reader may have copied from
    // is never resized: one of another size gives way.
    const bool reuse = fits (spare, spareRate, rate);
    Buffer::Ptr nextRecording = reuse                         ? spare
                                : fits (staged, stagedRate, rate) ? std::exchange (staged, nullptr)
                                                              : Buffer::Ptr (new Buffer());
    if (recordingWanted && nextRecording->size() != pointsAt (rate))
        nextRecording->resize (pointsAt (rate));
    nextRecording->empty();
    bool wasTouched = false;
    {
        const ScopedLock hold (*this);
        std::swap (recording, nextRecording);
        restartRecording();
        publishProgress();
        wasTouched = std::exchange (recordingTouched, reuse);
    }
    // A ring never written to holds no pages: building it again costs nothing. What is let
    // go is freed once no reader copies from it, by the model thread.
    retired.hold (std::exchange (spare, wasTouched ? nextRecording : nullptr));
    if (! wasTouched)
        retired.hold (std::move (nextRecording));
    spareRate = sampleRate;
    sampleRate = rate;
    sized = true;
    return true;
}

void GrooveBuffer::stageRate (double rate)
{
    const std::lock_guard<std::recursive_mutex> serialised (sizing);
    if (isReadyFor (rate))
        return;
    Buffer::Ptr ring (new Buffer());
    if (recordingWanted)
        ring->resize (pointsAt (rate));
    std::swap (staged, ring);
    stagedRate = rate;
}

bool GrooveBuffer::isReadyFor (double rate) const
{
    return (rate == sampleRate && sized) || fits (spare, spareRate, rate) || fits (staged, stagedRate, rate);
}

bool GrooveBuffer::fits (const Buffer::Ptr& ring, double ringRate, double rate) const
{
    return ring != nullptr && ringRate == rate && (! recordingWanted || ring->size() == pointsAt (rate));
}

void GrooveBuffer::allocateRecording()
{
    std::size_t n = 0;
    {
        const std::lock_guard<std::recursive_mutex> serialised (sizing);
        recordingWanted = true;
        // Before the first prepare the rate is unknown: that prepare builds the ring.
        if (! sized || recording->size() == (n = pointsAt (sampleRate)))
            return;
    }

    // Built without the sizing lock, which a re-prepare on the audio thread may be waiting for.
    Buffer::Ptr ring (new Buffer());
    ring->resize (n);
    const std::lock_guard<std::recursive_mutex> serialised (sizing);
    // A prepare in the meantime has built the ring at its own rate.
    if (recording->size() != 0 || pointsAt (sampleRate) != n)
        return;
    {
        const ScopedLock hold (*this);
        std::swap (recording, ring);
        restartRecording();
        publishProgress();
        recordingTouched = false;
    }
    retired.retire (std::move (ring));
}

void GrooveBuffer::setMicroscopeActive (bool active)
{
    if (active)
        allocateRecording();
    microscopeActive = active;
}

std::size_t GrooveBuffer::pointsAt (double rate) const
{
    return (std::size_t) std::floor (rate * durationSeconds + 0.5);
}

void GrooveBuffer::acquire()
{
    auto tryAcquire = [this]
    {
        std::int32_t expected = 0;
        return lock.compare_exchange_strong (expected, 1, std::memory_order_acquire);
    };

    for (int attempt = 0; attempt < spinAttemptsBeforeYield; ++attempt)
        if (tryAcquire())
            return;

    while (! tryAcquire())
        sched_yield();
}

void GrooveBuffer::release()
{
    lock.exchange (0, std::memory_order_release);
}

bool GrooveBuffer::record (std::int64_t pos, bool syncMode, const Sample& sample)
{
    const ScopedLock hold (*this);
    auto& ring = *recording;
    const auto size = (std::int64_t) ring.size();
    if (size == 0)
        return false;

    if (syncMode != syncModeFlag)
    {
        ring.empty();
        restartRecording();
        syncModeFlag = syncMode;
    }
    if (ring.lastPosition + 1 != pos)
    {
        ring.count = 0;
        restartRecording();
    }

    // A reader that copies any of this point sees the count of writes begun that includes it.
    started.store (started.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    const auto slot = (std::size_t) writeIndex;
    storeShared (ring.points[slot], sample.point);
    storeShared (ring.lateral[slot], sample.lateral);
    storeShared (ring.vertical[slot], sample.vertical);
    if (++writeIndex == size)
        writeIndex = 0;
    ring.count = std::min (ring.count + 1, size);
    ring.lastPosition = pos;
    ++written;
    recordingTouched = true;
    publishProgress();
    return true;
}

void GrooveBuffer::storeShared (GroovePoint& to, const GroovePoint& p) noexcept
{
    storeShared (to.innerEdge, p.innerEdge);
    storeShared (to.outerEdge, p.outerEdge);
    storeShared (to.revolution, p.revolution);
    storeShared (to.centre, p.centre);
}

GroovePoint GrooveBuffer::loadShared (const GroovePoint& from) noexcept
{
    return { loadShared (from.innerEdge), loadShared (from.outerEdge), loadShared (from.revolution), loadShared (from.centre) };
}

void GrooveBuffer::publishProgress() noexcept
{
    progress.store ({ recording.get(), started.load (std::memory_order_relaxed), restarts.load (std::memory_order_relaxed), writeIndex,
                      recording->count, recording->lastPosition, written, syncModeFlag });
}

void GrooveBuffer::populateAhead()
{
    while (populateStep())
        std::this_thread::yield(); // a re-prepare waiting for the sizing lock goes first
}

bool GrooveBuffer::populateStep()
{
    // Holding the sizing lock keeps the ring from being swapped or resized meanwhile. A step
    // maps at most populateStepPoints, so that a re-prepare on the audio thread waits for
    // one step at most, not for a whole second of a fresh ring.
    std::vector<Buffer::Ptr> letGo; // freed after the lock, which a re-prepare may wait for
    const std::unique_lock<std::recursive_mutex> serialised (sizing, std::try_to_lock);
    if (! serialised.owns_lock())
        return false;
    retired.release (letGo); // rings a reader was copying from when they were let go
    auto& ring = *recording;
    const auto now = progress.load();
    // A ring written all round once has all its pages mapped.
    const auto next = now.written >= (std::int64_t) ring.size() ? (std::int64_t) ring.size() : now.newest;
    const auto wanted = std::min (ring.size(), (std::size_t) next + (std::size_t) (populateAheadSeconds * sampleRate));
    if (wanted <= ring.populated)
        return false;
    const auto end = std::min (wanted, ring.populated + populateStepPoints);
    populatePages (ring.points.data() + ring.populated, ring.points.data() + end);
    populatePages (ring.lateral.data() + ring.populated, ring.lateral.data() + end);
    populatePages (ring.vertical.data() + ring.populated, ring.vertical.data() + end);
    ring.populated = end;
    return true;
}

void GrooveBuffer::emptyRecording()
{
    const ScopedLock hold (*this);
    recording->empty();
    restartRecording();
    publishProgress();
}

void GrooveBuffer::restartRecording() noexcept
{
    writeIndex = 0;
    written = 0;
    // Sequentially consistent: a reader counted in before a ring is retired sees this.
    restarts.store (restarts.load (std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
}

GrooveBuffer::Buffer::Ptr GrooveBuffer::takeSnapshot (const SnapshotSettings& settings)
{
    SnapshotSource source;
    Progress now;
    {
        const RetiredRings<Buffer::Ptr>::Reading reading (retired);
        // The ring read with the restart count still current is allocated until the
        // reading ends; a restart between the two is published at once.
        do
            now = progress.load();
        while (restarts.load (std::memory_order_seq_cst) != now.restarts);
        source.ring = now.ring;
        source.size = (std::int64_t) now.ring->size();
    }
    // Built outside any lock: the audio thread never waits for the allocation.
    Buffer::Ptr to (new Buffer());
    to->resize ((std::size_t) source.size);
    source.count = std::min (now.count, source.size);
    source.newest = now.newest;
    source.startedBefore = now.started;
    source.restartsBefore = now.restarts;
    const auto sync = now.sync;
    to->lastPosition = now.lastPosition;
    const auto count = source.count;

    std::int64_t oldestKept = count;
    while (oldestKept > 0)
    {
        const auto first = std::max<std::int64_t> (0, oldestKept - snapshotStretch);
        const auto copied = copyStretch (source, [&]
        {
            source.copyRun (source.ring->points, first, oldestKept, to->points.data() + first);
            source.copyRun (source.ring->lateral, first, oldestKept, to->lateral.data() + first);
            source.copyRun (source.ring->vertical, first, oldestKept, to->vertical.data() + first);
        });
        // What the writer overwrote meanwhile lies at the old end.
        const auto lost = lostSince (source);
        if (! copied || lost >= oldestKept)
            break;
        oldestKept = std::max (first, lost);
        if (lost > first)
            break;
    }

    // The copied run moves to the start of the snapshot.
    const auto kept = count - oldestKept;
    if (oldestKept > 0 && kept > 0)
    {
        std::copy_n (to->points.begin() + oldestKept, kept, to->points.begin());
        std::copy_n (to->lateral.begin() + oldestKept, kept, to->lateral.begin());
        std::copy_n (to->vertical.begin() + oldestKept, kept, to->vertical.begin());
    }
    to->count = kept;

    auto& shot = *to;
    shot.pointRate = settings.pointRate;
    double shift = 0.0;
    if (! sync)
    {
        if (kept != 0)
        {
            shift = settings.manualRadius - shot.points.front().centre;
            movePoints (shot.points.data(), kept, shift);
        }
        shot.lastPosition = kept - 1;
    }
    shot.rpm = settings.rpm;
    shot.seed = settings.seed;
    shot.seedFlag = false;
    shot.readAgain = [this, source, oldestKept, kept, shift] (std::int64_t first, std::int64_t n, GroovePoint* out)
    {
        return first >= 0 && n >= 0 && first + n <= kept && copyAgain (source, oldestKept + first, n, shift, out);
    };
    return to;
}

std::int64_t GrooveBuffer::lostSince (const SnapshotSource& source) const noexcept
{
    // Pairs with the writer's fence before each point: a copy that read any of a point's
    // values sees the writes begun up to it.
    std::atomic_thread_fence (std::memory_order_acquire);
    if (restarts.load (std::memory_order_relaxed) != source.restartsBefore)
        return source.count;
    const auto begun = started.load (std::memory_order_relaxed) - source.startedBefore;
    return std::clamp<std::int64_t> (begun + source.count - source.size, 0, source.count);
}

template <typename Copy>
bool GrooveBuffer::copyStretch (const SnapshotSource& source, Copy&& copy)
{
    const RetiredRings<Buffer::Ptr>::Reading reading (retired);
    // Not restarted since the source was taken, the recording is still the source's ring,
    // at the source's size, and stays allocated until the reading ends; the ring at the
    // source's address may be another one by now.
    if (restarts.load (std::memory_order_seq_cst) != source.restartsBefore)
        return false;
    copy();
    return true;
}

bool GrooveBuffer::copyAgain (const SnapshotSource& source, std::int64_t first, std::int64_t count, double shift,
                              GroovePoint* out)
{
    for (auto t = first, end = first + count; t < end; t += snapshotStretch)
    {
        const auto stop = std::min (end, t + snapshotStretch);
        auto* to = out + (t - first);
        if (! copyStretch (source, [&] { source.copyRun (source.ring->points, t, stop, to); }) || lostSince (source) > t)
            return false;
        movePoints (to, stop - t, shift);
    }
    return true;
}

void GrooveBuffer::movePoints (GroovePoint* points, std::int64_t count, double shift)
{
    for (auto* p = points; p != points + count; ++p)
    {
        p->innerEdge += shift;
        p->outerEdge += shift;
        p->centre += shift;
    }
}
