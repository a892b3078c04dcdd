/*
 * Times work on the product's parameters: reading a distance in imperial units and converting it
 * to and from text, formatting a distance, building the whole parameter set and parsing the
 * factory preset text. The ratios set the imperial cases against plain parameters, and building
 * the set against the parse.
 */
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "TextRoundTrip.h"
#include "product/processor/DistanceParameter.h"
#include "product/processor/FactoryPresetBank.h"
#include "product/processor/ProductParameters.h"

namespace
{
void BM_DistanceImperialProcessingValue (benchmark::State& state)
{
    DistanceParameter p ("ExcursionThreshold", "Excursion Threshold", 200.0, 100.0);
    // Switched before the loop, so the timing covers the reads alone.
    p.setImperial (true);
    for (auto _ : state)
        benchmark::DoNotOptimize (p.getProcessingValue());
}
BENCHMARK (BM_DistanceImperialProcessingValue);

void BM_DistanceImperialTextRoundTrip (benchmark::State& state)
{
    DistanceParameter p ("ExcursionThreshold", "Excursion Threshold", 200.0, 100.0);
    p.setImperial (true);
    // Each pass formats 123.4 as text and parses that text back into value, so both directions
    // count.
    timeTextRoundTrip (state, [&] (double& value) { p.textToValue (p.valueToText (123.4), value); });
}
BENCHMARK (BM_DistanceImperialTextRoundTrip);

void BM_FormatDistanceWithUnit (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (formatDistance (Micrometres, 1, true, true, 123.4));
}
BENCHMARK (BM_FormatDistanceWithUnit);

void BM_CreateParameters (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (ProductParameters::createParameters());
}
BENCHMARK (BM_CreateParameters);

void BM_ParseFactoryBank (benchmark::State& state)
{
    // Fetched once outside the loop; each pass times the parse and the release of the XML tree it
    // returns.
    const auto text = FactoryPresetBank::embeddedText();
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXML (text));
}
BENCHMARK (BM_ParseFactoryBank);

GRAVORA_RATIO ("imperial distance processing value / plain processing value", "BM_DistanceImperialProcessingValue",
               "BM_ParameterProcessingValue");
GRAVORA_RATIO ("imperial distance text round trip / plain text round trip", "BM_DistanceImperialTextRoundTrip",
               "BM_ParameterTextRoundTrip");
GRAVORA_RATIO ("createParameters / parsing the factory bank", "BM_CreateParameters", "BM_ParseFactoryBank");
} // namespace
