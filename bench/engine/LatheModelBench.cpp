#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

#include "Ratios.h"
#include "engine/LatheModel.h"
#include "product/processor/CoarsePlacementSet.h"

namespace
{
constexpr double hostRate = 48000.0;

double heapBytesInUse()
{
    const auto info = mallinfo2();
    return static_cast<double> (info.uordblks + info.hblkhd);
}

// A model in sync mode on a 20-minute side at factor times 48 kHz and rpm, whose coarse
// set has no computed model yet (its seek reads the synthetic spiral).
std::unique_ptr<LatheModel> makeModel (int factor, double rpm)
{
    const double rate = factor * hostRate;
    auto model = std::make_unique<LatheModel>();
    auto side = std::make_unique<CoarsePlacementSet>();
    side->setRange (0, static_cast<std::int64_t> (20 * 60 * rate), rpm, 0.5, rate);
    side->setDiscParameters (0.146, 0.06, rpm, 65e-6, 12.5e-6, 0.0, 1.0, 1.0, 1.1140846016432676e-05, 1.0, 1.0);
    model->sides.push_back (std::move (side));
    model->rpm = rpm;
    model->manualMode = 0;
    model->prepare (1, rate);
    return model;
}

// Reset (which seeks) at a position five minutes into the side; the counter is the heap the
// prepared model holds.
void resetAndSeek (benchmark::State& state, int factor, double rpm)
{
    const double before = heapBytesInUse();
    auto model = makeModel (factor, rpm);
    const double resident = heapBytesInUse() - before;
    model->position.modelPosition = static_cast<std::int64_t> (5 * 60 * factor * hostRate);
    for (auto _ : state)
    {
        model->reset();
        benchmark::ClobberMemory();
    }
    state.counters["resident_MiB"] = resident / (1024.0 * 1024.0);
}

void BM_ResetAndSeek8x16rpm (benchmark::State& state) { resetAndSeek (state, 8, 16.666666666666668); }
void BM_ResetAndSeek4x33rpm (benchmark::State& state) { resetAndSeek (state, 4, 33.333333333333336); }

// A seek five minutes into the side at 4 x 48 kHz and 33 1/3 rpm: whole (argument 0 = 0), or
// the part the audio thread pays in the block of a host's jump or a side switch (1), the rest
// of the history being laid over the blocks that follow. The counter is the 64-frame block.
void BM_Seek4x33rpm (benchmark::State& state)
{
    auto model = makeModel (4, 33.333333333333336);
    const auto position = static_cast<std::int64_t> (5 * 60 * 4 * hostRate);
    const bool spread = state.range (0) != 0;
    for (auto _ : state)
    {
        if (spread)
            model->beginSeek (position);
        else
            model->seek (position);
        benchmark::ClobberMemory();
    }
    state.counters["block_ms"] = 64.0 / hostRate * 1e3;
}
BENCHMARK (BM_Seek4x33rpm)->Arg (0)->Arg (1)->ArgName ("spread")->Unit (benchmark::kMillisecond);

// A speed change re-prepares the model and resets it, alternating between 33 1/3 and 45 rpm.
void BM_SpeedChangeReprepare (benchmark::State& state)
{
    auto model = makeModel (4, 33.333333333333336);
    bool faster = false;
    for (auto _ : state)
    {
        faster = ! faster;
        model->rpm = faster ? 45.0 : 33.333333333333336;
        model->prepare (1, 4 * hostRate);
        model->reset();
        benchmark::ClobberMemory();
    }
}

BENCHMARK (BM_ResetAndSeek8x16rpm)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ResetAndSeek4x33rpm)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SpeedChangeReprepare)->Unit (benchmark::kMillisecond);

GRAVORA_RATIO ("reset+seek 8x48k 16 2/3 rpm / 4x48k 33 1/3 rpm", "BM_ResetAndSeek8x16rpm", "BM_ResetAndSeek4x33rpm");
GRAVORA_RATIO ("speed-change re-prepare / reset+seek 4x48k 33 1/3 rpm", "BM_SpeedChangeReprepare", "BM_ResetAndSeek4x33rpm");
} // namespace
