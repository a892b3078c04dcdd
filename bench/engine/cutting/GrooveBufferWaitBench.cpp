#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/cutting/GrooveBuffer.h"

namespace
{
// Both threads on one core when argument 0 is 1: the reader is then preempted wherever it
// is, as on a loaded machine, and any lock it holds there keeps the writer waiting.
void pinToFirstCore (std::thread& thread)
{
    cpu_set_t cpus;
    CPU_ZERO (&cpus);
    CPU_SET (0, &cpus);
    pthread_setaffinity_np (thread.native_handle(), sizeof (cpus), &cpus);
}

// The audio thread records 18 s of points at 192 kHz, 512 points a block, while a mesh
// builder beside it reads the recording's points again, a whole second at a time, as a
// view moving along a long groove does. Reports the audio thread's longest block (the
// recording of 512 points), its mean, and how many points the reader copied.
void BM_GrooveBufferWriterBesideReader (benchmark::State& state)
{
    constexpr double rate = 192000.0;
    constexpr std::int64_t block = 512, readPoints = 192000;
    GrooveBuffer buffer;
    buffer.setSampleRate (rate);
    buffer.setMicroscopeActive (true);
    GrooveBuffer::Sample sample;
    std::int64_t pos = 0;
    for (; pos < (std::int64_t) (rate * 18.0); ++pos)
        buffer.record (pos, true, sample);

    double longest = 0.0, total = 0.0;
    std::int64_t blocks = 0;
    std::atomic<std::int64_t> copied { 0 };
    for (auto _ : state)
    {
        const auto shot = buffer.takeSnapshot (buffer.snapshotSettings (0));
        std::atomic<bool> stop { false };
        std::thread reader ([&]
        {
            std::vector<GroovePoint> out ((std::size_t) readPoints);
            for (std::int64_t first = 0; ! stop; first = (first + readPoints) % (shot->count - readPoints))
                if (shot->readAgain (first, readPoints, out.data()))
                    copied += readPoints;
        });
        std::thread writer ([&]
        {
            // Less than a ring's worth, so that the snapshot's points stay readable.
            for (int b = 0; b < 2000; ++b)
            {
                const auto start = std::chrono::steady_clock::now();
                for (std::int64_t i = 0; i < block; ++i, ++pos)
                    buffer.record (pos, true, sample);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                longest = std::max (longest, took.count());
                total += took.count();
                ++blocks;
                std::this_thread::yield();
            }
        });
        if (state.range (0) == 1)
        {
            pinToFirstCore (reader);
            pinToFirstCore (writer);
        }
        writer.join();
        stop = true;
        reader.join();
    }
    state.counters["longest_block_us"] = longest * 1e6;
    state.counters["mean_block_us"] = total / (double) std::max<std::int64_t> (blocks, 1) * 1e6;
    state.counters["points_read"] = (double) copied.load();
}

// A quality change re-prepares the rate on the audio thread while the microscope takes
// snapshots and reads them again: 2 s rings at 192 and 96 kHz, each rate's ring kept as the
// spare of the other, so that a re-prepare allocates and frees nothing once both are built.
// Reports the longest and the mean re-prepare, which wait for a reader only if one holds
// a lock the re-prepare takes.
void BM_GrooveBufferReprepareBesideReader (benchmark::State& state)
{
    constexpr std::int64_t block = 512;
    const GrooveBuffer::SnapshotSettings settings { 192000.0, 33.0, 0.0, 0 };
    GrooveBuffer buffer;
    buffer.durationSeconds = 2.0;
    buffer.setMicroscopeActive (true);
    GrooveBuffer::Sample sample;
    std::int64_t pos = 0;
    double longest = 0.0, total = 0.0;
    std::int64_t prepares = 0;
    for (auto _ : state)
    {
        std::atomic<bool> stop { false };
        std::thread reader ([&]
        {
            std::vector<GroovePoint> out (8192);
            while (! stop)
            {
                const auto shot = buffer.takeSnapshot (settings);
                for (std::int64_t first = 0; ! stop && first + 8192 <= shot->count; first += 8192)
                    if (! shot->readAgain (first, 8192, out.data()))
                        break;
            }
        });
        std::thread audio ([&]
        {
            for (int change = 0; change < 400; ++change)
            {
                for (int b = 0; b < 64; ++b)
                    for (std::int64_t i = 0; i < block; ++i, ++pos)
                        buffer.record (pos, true, sample);
                const auto start = std::chrono::steady_clock::now();
                buffer.setSampleRate (change % 2 == 0 ? 192000.0 : 96000.0);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                if (change >= 2) // the first two build the rings
                {
                    longest = std::max (longest, took.count());
                    total += took.count();
                    ++prepares;
                }
            }
        });
        if (state.range (0) == 1)
        {
            pinToFirstCore (reader);
            pinToFirstCore (audio);
        }
        audio.join();
        stop = true;
        reader.join();
    }
    state.counters["longest_prepare_us"] = longest * 1e6;
    state.counters["mean_prepare_us"] = total / (double) std::max<std::int64_t> (prepares, 1) * 1e6;
}
} // namespace

BENCHMARK (BM_GrooveBufferWriterBesideReader)->Arg (0)->Arg (1)->ArgName ("oneCore")->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GrooveBufferReprepareBesideReader)->Arg (0)->Arg (1)->ArgName ("oneCore")->Iterations (3)->Unit (benchmark::kMillisecond);
