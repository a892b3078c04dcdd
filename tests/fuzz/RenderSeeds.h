#pragma once

#include <juce_core/juce_core.h>

// The seeds of the render tool's fuzz targets that hold the structures of their formats,
// beside the files the product writes (FuzzSeedWriter).
namespace renderseeds
{
// WAV files with the structures libsndfile reads: RIFF and RF64 with its ds64 chunk,
// plain and extensible format chunks, integer and float samples, chunks short, repeated
// and odd-sized, rates odd and out of range; into corpus/WavReaderFuzzer. The damaged
// files JUCE's reader crashed, looped or read wrongly on go to regressions/WavReaderFuzzer.
void writeWav (const juce::File& corpus, const juce::File& regressions);

// LV2 states with more port values or state properties than the plug-in has; into
// corpus/RenderStateFileFuzzer.
void writeStateFiles (const juce::File& corpus);
} // namespace renderseeds
