#pragma once

#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "product/microscope/CoarseModelPoint.h"

// NaN, not the point's -1, marks a land that is not known: histograms and peaks skip it,
// and the waveform draws it as 0.
void makeDiscSeries (const std::vector<CoarseModelPoint>& points, juce::AudioBuffer<float>& series, std::array<float, 4>& peaks);
