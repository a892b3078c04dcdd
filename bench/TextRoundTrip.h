#pragma once

#include <benchmark/benchmark.h>

// Times one text round trip per iteration: roundTrip (value) turns a value into the
// parameter's text and reads it back into value, as an editor does with every edit.
template <typename RoundTrip>
void timeTextRoundTrip (benchmark::State& state, RoundTrip roundTrip)
{
    double value = 0.0;
    for (auto _ : state)
    {
        roundTrip (value);
        benchmark::DoNotOptimize (value);
    }
}
