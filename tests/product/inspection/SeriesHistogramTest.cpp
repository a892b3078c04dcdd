/*
 * Checks the path from disc model points to what an inspection view can plot: points become four
 * channels scaled to their peaks, and a channel becomes a 64-bin histogram with its range and
 * mean. A value that is not known travels as NaN, which the histogram must skip. Result objects
 * are reused between calls on purpose, since each call has to replace what the one before left.
 * The times derived from a peak tracker are checked separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/dsp/PeakTracker.h"
#include "product/inspection/DiscSeries.h"
#include "product/inspection/SeriesHistogram.h"

namespace
{
juce::AudioBuffer<float> channelOf (std::initializer_list<float> values)
{
    juce::AudioBuffer<float> b (1, (int) values.size());
    int i = 0;
    for (float v : values)
        b.setSample (0, i++, v);
    return b;
}
} // namespace

TEST (SeriesHistogram, BinsCountTheRangeInSixtyThirdsWithTheMaximumAloneInTheLastBin)
{
    // The largest float below 1, which must still fall into bin 62 and not join the maximum.
    const float belowMax = std::nextafter (1.0f, 0.0f);
    SeriesHistogram h;
    computeHistogram (h, channelOf ({ 0.0f, 0.0f, 0.5f, belowMax, 1.0f, 1.0f, 1.0f, 1.0f }), 0);

    ASSERT_EQ (h.bins.size(), 64u);
    EXPECT_EQ (h.minimum, 0.0f);
    EXPECT_EQ (h.maximum, 1.0f);
    EXPECT_FLOAT_EQ (h.bins[63], 1.0f); // four samples at the maximum: the fullest bin
    EXPECT_FLOAT_EQ (h.bins[62], 0.25f); // a hair below the maximum
    EXPECT_FLOAT_EQ (h.bins[31], 0.25f); // 0.5 * 63 = 31.5
    EXPECT_FLOAT_EQ (h.bins[0], 0.5f);
    // The bins hold 2, 1, 1 and 4 samples. Divided by the fullest, 4, they become 0.5, 0.25, 0.25
    // and 1, and total is the sum of these scaled heights, not the sample count.
    EXPECT_FLOAT_EQ (h.total, 2.0f);
    EXPECT_NEAR (h.mean, (0.5f + belowMax + 4.0f) / 8.0f, 1e-6f);
}

TEST (SeriesHistogram, ConstantClearedAndUnknownSamples)
{
    SeriesHistogram h;
    computeHistogram (h, channelOf ({ 0.0f, 1.0f }), 0);
    // Makes sure there is something to clear; otherwise the zero checks below would prove nothing.
    ASSERT_GT (h.total, 0.0f);

    // A constant channel has no bins, and nothing of the previous channel stays.
    computeHistogram (h, channelOf ({ 0.25f, 0.25f, 0.25f }), 0);
    EXPECT_EQ (h.bins, std::vector<float> (64, 0.0f));
    EXPECT_EQ (h.total, 0.0f);
    EXPECT_FLOAT_EQ (h.mean, 0.25f);
    EXPECT_FALSE (h.hasRange());

    // JUCE marks a buffer as cleared, a different state from zeros written with setSample, so this
    // case is tried separately.
    juce::AudioBuffer<float> cleared (1, 4);
    cleared.clear();
    computeHistogram (h, cleared, 0);
    EXPECT_EQ (h.minimum, 0.0f);
    EXPECT_EQ (h.maximum, 0.0f);

    // Unknown values (NaN, infinities) take no bin and no part of the range or mean.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Only 0 and 1 count: the mean is (0 + 1) / 2, and the first and last bins each reach full
    // height, giving a total of 2.
    computeHistogram (h, channelOf ({ nan, 0.0f, inf, 1.0f, -inf }), 0);
    EXPECT_EQ (h.minimum, 0.0f);
    EXPECT_EQ (h.maximum, 1.0f);
    EXPECT_FLOAT_EQ (h.mean, 0.5f);
    EXPECT_FLOAT_EQ (h.total, 2.0f);
}

TEST (SeriesHistogram, JumpTimesFollowTheTrackersEvents)
{
    PeakTracker excursion (true);
    excursion.add (195, 100, 1.0);
    excursion.add (390, 100, 2.0);
    // The event added last comes first. A tracker without events and a second argument of zero
    // both give an empty list.
    EXPECT_EQ (makeJumpTimes (excursion, 195.0), (std::vector<double> { 2.0, 1.0 }));
    EXPECT_EQ (makeJumpTimes (PeakTracker (true), 195.0), std::vector<double> {});
    EXPECT_EQ (makeJumpTimes (excursion, 0.0), std::vector<double> {});
}

TEST (DiscSeries, ChannelsAreNormalisedToTheirPeaksWithUnknownLandsLeftOut)
{
    // Channel 0 peaks at 4e-6 in the first point, so the second point's 1e-6 becomes 0.25. In
    // channel 3 the third point's 10e-6 over 20e-6 becomes 0.5, while the -1 of the first point
    // becomes NaN.
    const std::vector<CoarseModelPoint> points = {
        { 0.1, -2e-6, 4e-6, 60e-6, 0.2, -1.0 },
        { 0.1, 1e-6, -1e-6, 30e-6, 0.4, 20e-6 },
        { 0.1, 0.0, 0.0, 0.0, 0.0, 10e-6 },
    };
    juce::AudioBuffer<float> series;
    std::array<float, 4> peaks {};
    makeDiscSeries (points, series, peaks);

    ASSERT_EQ (series.getNumChannels(), 4);
    ASSERT_EQ (series.getNumSamples(), 3);
    EXPECT_FLOAT_EQ (peaks[0], 4e-6f);
    EXPECT_FLOAT_EQ (peaks[1], 60e-6f);
    EXPECT_FLOAT_EQ (peaks[2], 0.4f);
    EXPECT_FLOAT_EQ (peaks[3], 20e-6f); // the unknown -1 does not count as the peak
    EXPECT_FLOAT_EQ (series.getSample (0, 1), 0.25f);
    EXPECT_FLOAT_EQ (series.getSample (3, 2), 0.5f);
    EXPECT_TRUE (std::isnan (series.getSample (3, 0)));

    SeriesHistogram land;
    computeHistogram (land, series, 3);
    // Had the unknown value been counted, it would have upset this minimum.
    EXPECT_FLOAT_EQ (land.minimum, 0.5f);
    EXPECT_FLOAT_EQ (land.maximum, 1.0f);

    // With nothing but zeros and an unknown value there is no peak to divide by, so each peak
    // falls back to 1, also replacing the peaks of the previous call.
    makeDiscSeries ({ { 0.1, 0.0, 0.0, 0.0, 0.0, -1.0 } }, series, peaks);
    EXPECT_EQ (peaks, (std::array<float, 4> { 1.0f, 1.0f, 1.0f, 1.0f }));
}
