#pragma once

#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "product/microscope/CoarseModelPoint.h"

// Scales each of the four statistics channels of a side to its own peak (kept in peaks, 1
// when the channel is silent), so one plot axis fits all four. A point whose land is not
// known becomes NaN: as -1 it would count as a land of minus one metre in the histograms.
void makeDiscSeries (const std::vector<CoarseModelPoint>& points, juce::AudioBuffer<float>& series, std::array<float, 4>& peaks);
