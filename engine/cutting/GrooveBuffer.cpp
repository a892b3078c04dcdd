#include "engine/cutting/GrooveBuffer.h"

#include <sched.h>

#include <algorithm>
#include <cmath>

// Fresh rings rather than resized ones: their zeros come from untouched pages.
void GrooveBuffer::Buffer::resize (std::size_t n)
{
    Ring<GroovePoint> (n).swap (points);
    Ring<float> (n).swap (lateral);
    Ring<float> (n).swap (vertical);
    empty();
}

void GrooveBuffer::Buffer::empty()
{
    lastPosition = -1;
    count = 0;
}

GrooveBuffer::GrooveBuffer() : recording (new Buffer()), snapshot (new Buffer())
{
}

bool GrooveBuffer::setSampleRate (double rate)
{
    if (! std::isfinite (rate) || rate <= 0.0)
        return false;

    samplesPerRevolution = 60.0 / rpm * rate;
    // The rings start empty at the construction rate, so the first call always sizes them.
    if (rate == sampleRate && sized)
        return true;

    sampleRate = rate;
    sized = true;
    const auto n = (std::size_t) std::floor (rate * durationSeconds + 0.5);

    // Fresh buffers are built outside the lock: the audio thread never waits for the
    // allocation, and an editor that still holds the old snapshot keeps reading valid data.
    Buffer::Ptr nextRecording (new Buffer()), nextSnapshot (new Buffer());
    nextRecording->resize (n);
    nextSnapshot->resize (n);
    {
        const ScopedLock hold (*this);
        std::swap (recording, nextRecording);
        std::swap (snapshot, nextSnapshot);
        writeIndex = 0;
    }
    return true;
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
        writeIndex = 0;
        syncModeFlag = syncMode;
    }
    if (ring.lastPosition + 1 != pos)
    {
        ring.count = 0;
        writeIndex = 0;
    }

    ring.points[(std::size_t) writeIndex] = sample.point;
    ring.lateral[(std::size_t) writeIndex] = sample.lateral;
    ring.vertical[(std::size_t) writeIndex] = sample.vertical;
    if (++writeIndex == size)
        writeIndex = 0;
    ring.count = std::min (ring.count + 1, size);
    ring.lastPosition = pos;
    return true;
}

void GrooveBuffer::emptyRecording()
{
    const ScopedLock hold (*this);
    recording->empty();
    writeIndex = 0;
}

GrooveBuffer::Buffer::Ptr GrooveBuffer::takeSnapshot (std::int32_t processorSeed)
{
    std::int64_t recordedCount = 0, recordedLast = -1;
    {
        const ScopedLock hold (*this);
        copyRecordingToSnapshot();
        recordedCount = recording->count;
        recordedLast = recording->lastPosition;
    }

    auto& shot = *snapshot;
    shot.pointRate = sampleRate;
    if (syncModeFlag)
    {
        shot.lastPosition = recordedLast;
    }
    else
    {
        if (recordedCount != 0)
            moveSnapshotToManualRadius();
        shot.lastPosition = recordedCount - 1;
    }
    shot.rpm = rpm;
    shot.seed = processorSeed;
    shot.seedFlag = false;
    return snapshot;
}

// Oldest point first: the count valid points end just before the write index.
void GrooveBuffer::copyRecordingToSnapshot()
{
    const auto& from = *recording;
    auto& to = *snapshot;
    const auto size = (std::int64_t) std::min (from.size(), to.size());
    const auto count = std::min (from.count, size);
    const auto oldest = size > 0 ? (writeIndex - count + size) % size : 0;

    auto copyRange = [&from, &to] (std::int64_t source, std::int64_t n, std::int64_t target)
    {
        std::copy_n (from.points.begin() + source, n, to.points.begin() + target);
        std::copy_n (from.lateral.begin() + source, n, to.lateral.begin() + target);
        std::copy_n (from.vertical.begin() + source, n, to.vertical.begin() + target);
    };
    const auto beforeWrap = std::min (count, size - oldest);
    copyRange (oldest, beforeWrap, 0);
    copyRange (0, count - beforeWrap, beforeWrap);
    to.count = count;
}

void GrooveBuffer::moveSnapshotToManualRadius()
{
    auto& shot = *snapshot;
    const auto shift = manualRadius - shot.points.front().centre;
    for (std::int64_t i = 0; i < shot.count; ++i)
    {
        auto& p = shot.points[(std::size_t) i];
        p.innerEdge += shift;
        p.outerEdge += shift;
        p.centre += shift;
    }
}
