/*
 * Reduces a series channel to bar heights and key figures, and turns tracked events into times to
 * jump to. The histogram takes two passes, since a sample's bin depends on the range found by the
 * first.
 */
#include "product/inspection/SeriesHistogram.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/PeakTracker.h"

void computeHistogram (SeriesHistogram& h, const juce::AudioBuffer<float>& series, int channel)
{
    h.bins.assign (SeriesHistogram::binCount, 0.0f);
    h.minimum = h.maximum = 0.0f;
    h.total = h.mean = 0.0f;
    if (series.hasBeenCleared() || ! juce::isPositiveAndBelow (channel, series.getNumChannels()))
        return;

    const float* samples = series.getReadPointer (channel);
    const int n = series.getNumSamples();
    int counted = 0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const float v = samples[i];
        if (! std::isfinite (v))
            continue;
        // The first finite sample seeds both ends, so the initial 0 never counts as a value.
        h.minimum = counted == 0 ? v : juce::jmin (h.minimum, v);
        h.maximum = counted == 0 ? v : juce::jmax (h.maximum, v);
        sum += v;
        ++counted;
    }
    if (counted == 0)
        return;
    h.mean = (float) (sum / counted);

    const float range = h.maximum - h.minimum;
    // A constant series keeps its range ends and mean, but its bins and total stay 0.
    if (! (range > 0.0f) || ! std::isfinite (range))
        return;

    std::vector<int> counts (SeriesHistogram::binCount, 0);
    // With a range of 0 to 10, sample 5 gives 31.5 and lands in bin 31.
    for (int i = 0; i < n; ++i)
        if (std::isfinite (samples[i]))
            ++counts[(size_t) juce::jlimit (0, SeriesHistogram::binCount - 1, (int) ((samples[i] - h.minimum) / range * 63.0f))];

    // At least 1 here, as some sample was finite.
    const int peak = *std::max_element (counts.begin(), counts.end());
    for (int b = 0; b < SeriesHistogram::binCount; ++b)
    {
        h.bins[(size_t) b] = (float) counts[(size_t) b] / (float) peak;
        h.total += h.bins[(size_t) b];
    }
}

std::vector<double> makeJumpTimes (const PeakTracker& tracker, double pointsPerSecond)
{
    std::vector<double> times;
    if (! (pointsPerSecond > 0.0))
        return times;
    // Three events at most: index 390 at 195 points per second becomes 2 s.
    for (int i = 0; i < 3 && ! tracker[i].isEmpty(); ++i)
        times.push_back ((double) tracker[i].index / pointsPerSecond);
    return times;
}
