/*
 * Times the stylus tracer at several contact-window widths and one update of the pickup filter
 * bank. Each tracer run sets its geometry, traces one sample, checks the width that results and
 * only then times whole blocks, so a wrong tap count ends as an error rather than a misleading
 * figure. The ratio lines refer to the benchmarks by name and argument.
 */
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "engine/playback/PickupFilterBank.h"
#include "engine/playback/StylusTracer.h"

namespace
{
constexpr double rate = 96000.0;
constexpr double innermost = 0.048;
constexpr int block = 4096;

// A tracer at the innermost radius and slowest speed whose contact window spans o steps
// on each side of its centre (2o + 1 taps).
void useHalfWidth (StylusTracer& tracer, int o)
{
    tracer.prepare (rate);
    tracer.setRpm (16.666666666666668);
    // The arc between two samples: at 16.67 rpm a turn takes 3.6 s, so a circumference of about
    // 0.30 m over 345,600 samples gives about 0.87 um.
    const double step = 2.0 * M_PI * innermost / (rate * 3.6);
    StylusGeometry g;
    g.tipLength = o == 0 ? 1.0e-12 : StylusTracer::maxContactHalfLength;
    // Half a step short of o steps, so that rounding cannot tip the window to a neighbouring
    // width: o = 16 gives 15.5 steps, about 13.5 um. For o = 0 the formula would turn negative,
    // hence the tiny fixed length.
    g.contactHalfLength = o == 0 ? 1.0e-12 : (o - 0.5) * step;
    tracer.setGeometry (g);
}

// Per sample of both walls.
void BM_StylusTracerPerSample (benchmark::State& state)
{
    const int o = (int) state.range (0);
    StylusTracer tracer;
    useHalfWidth (tracer, o);
    std::vector<StereoFrame> groove (block), traced (block);
    const std::vector<double> radius (block, innermost);
    for (int i = 0; i < block; ++i)
    {
        const double x = 1.0e-5 * std::sin (0.05 * i) + 2.0e-6 * std::sin (0.9 * i);
        groove[(size_t) i] = { x, -x };
    }
    // The radius arrives with process, so one sample goes through before the width is read.
    tracer.process (groove.data(), radius.data(), traced.data(), 1);
    if (tracer.searchHalfWidth() != o)
        state.SkipWithError ("unexpected half-width");

    for (auto _ : state)
    {
        tracer.process (groove.data(), radius.data(), traced.data(), block);
        benchmark::DoNotOptimize (traced.data());
    }
    state.counters["taps"] = 2 * o + 1;
    state.counters["ns/sample"] = benchmark::Counter ((double) block * (double) state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_StylusTracerPerSample)->Arg (0)->Arg (1)->Arg (2)->Arg (4)->Arg (8)->Arg (16);

void BM_PickupBankUpdate (benchmark::State& state)
{
    PickupFilterBank bank;
    bank.sampleRate = 192000.0;
    bank.seed = 1234;
    int type = 2;
    for (auto _ : state)
    {
        bank.requestedPickup = type;
        bank.update();
        // Cycles through 2, 3 and 4, so no update requests the same type as the one before it.
        type = type == 4 ? 2 : type + 1;
        benchmark::DoNotOptimize (bank.resonanceL.sections.data());
    }
}
BENCHMARK (BM_PickupBankUpdate);

GRAVORA_RATIO ("tracer 33 taps / 3 taps (per sample)", "BM_StylusTracerPerSample/16", "BM_StylusTracerPerSample/1");
GRAVORA_RATIO ("tracer 17 taps / 9 taps (per sample)", "BM_StylusTracerPerSample/8", "BM_StylusTracerPerSample/4");
GRAVORA_RATIO ("tracer 3 taps / no search (per sample)", "BM_StylusTracerPerSample/1", "BM_StylusTracerPerSample/0");
GRAVORA_RATIO ("pickup bank update / 4096 tracer samples at 9 taps", "BM_PickupBankUpdate", "BM_StylusTracerPerSample/4");
} // namespace
