#pragma once

#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

class PeakTracker;

// One series channel's histogram: 64 bins normalised so that the fullest is 1, with the
// channel's range, the sum of the bins and the mean, in the series' normalised units.
struct SeriesHistogram
{
    static constexpr int binCount = 64;

    std::vector<float> bins;
    float minimum = 0.0f, maximum = 0.0f;
    float total = 0.0f, mean = 0.0f;

    bool hasRange() const { return maximum > minimum; }
};

// Fills h from one channel. Samples that are not finite (unknown values) are left out.
// Bins 0..62 each cover a 63rd of the range; bin 63 holds only samples at the maximum.
void computeHistogram (SeriesHistogram& h, const juce::AudioBuffer<float>& series, int channel);

// The series times (index / pointsPerSecond) of a tracker's events, worst first, up to the
// first empty one.
std::vector<double> makeJumpTimes (const PeakTracker& tracker, double pointsPerSecond);
