#pragma once

#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "product/microscope/CoarseModelPoint.h"

// The four disc-statistics channels of a side's coarse-model points, in series order
// (excursion: the larger wall offset, width, velocity, land), each divided by its peak
// magnitude, which goes to peaks (1 for a channel whose peak is 0). An unknown land (-1)
// is left out of the peak and written as NaN, which the histograms skip and the waveform
// draws as 0, instead of counting as a land of minus one metre.
void makeDiscSeries (const std::vector<CoarseModelPoint>& points, juce::AudioBuffer<float>& series, std::array<float, 4>& peaks);
