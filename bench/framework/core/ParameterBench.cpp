/*
 * Times two uses of a parameter: reading its processing value, and turning a value into text and
 * back. Each parameter is built before the timing begins, so its construction is not counted. The
 * ratios at the end set the decibel and frequency variants against the plain Parameter.
 */
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "TextRoundTrip.h"
#include "framework/core/DecibelParameter.h"
#include "framework/core/FrequencyParameter.h"

namespace
{
void BM_ParameterProcessingValue (benchmark::State& state)
{
    Parameter p ("Width", "", "%", 1, "", 0.0, 200.0, 100.0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize (p.getProcessingValue());
}
BENCHMARK (BM_ParameterProcessingValue);

void BM_DecibelProcessingValue (benchmark::State& state)
{
    DecibelParameter p ("Gain", "", "dB", 1, "", -24.0, 24.0, -6.0, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize (p.getProcessingValue());
}
BENCHMARK (BM_DecibelProcessingValue);

void BM_ParameterTextRoundTrip (benchmark::State& state)
{
    Parameter p ("Width", "", "%", 1, "", 0.0, 200.0, 100.0, 0);
    // Formatting and parsing are timed together, as the text is made anew on each call. The parsed
    // number goes to the caller's value.
    timeTextRoundTrip (state, [&] (double& value) { p.textToValue (p.valueToTextWithUnit (123.4), value); });
}
BENCHMARK (BM_ParameterTextRoundTrip);

void BM_FrequencyTextRoundTrip (benchmark::State& state)
{
    FrequencyParameter p ("Freq", "", "", 20.0, 20000.0, 1000.0);
    timeTextRoundTrip (state, [&] (double& value) { p.textWithUnitToValue (p.valueToTextWithUnit (2550.0), value); });
}
BENCHMARK (BM_FrequencyTextRoundTrip);

GRAVORA_RATIO ("decibel processing value / plain processing value", "BM_DecibelProcessingValue",
               "BM_ParameterProcessingValue");
GRAVORA_RATIO ("frequency text round trip / plain text round trip", "BM_FrequencyTextRoundTrip",
               "BM_ParameterTextRoundTrip");
} // namespace
