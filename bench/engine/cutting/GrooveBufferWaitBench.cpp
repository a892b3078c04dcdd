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
} // namespace

BENCHMARK (BM_GrooveBufferWriterBesideReader)->Arg (0)->Arg (1)->ArgName ("oneCore")->Iterations (3)->Unit (benchmark::kMillisecond);
