/*
 * Spreads the points over four parallel channels, one sample per point, then scales each channel
 * to a largest magnitude of 1. The divisors go back through peaks, so multiplying by them restores
 * the original unit.
 */
#include "product/inspection/DiscSeries.h"

#include <cmath>
#include <limits>

void makeDiscSeries (const std::vector<CoarseModelPoint>& points, juce::AudioBuffer<float>& series, std::array<float, 4>& peaks)
{
    const int n = (int) points.size();
    series.setSize (4, n, false, true, false);
    for (int i = 0; i < n; ++i)
    {
        const auto& p = points[(size_t) i];
        series.setSample (0, i, (float) juce::jmax (std::abs (p.innerOffset), std::abs (p.outerOffset)));
        series.setSample (1, i, (float) p.width);
        series.setSample (2, i, (float) p.velocity);
        series.setSample (3, i, p.land == -1.0 ? std::numeric_limits<float>::quiet_NaN() : (float) p.land);
    }

    for (int c = 0; c < 4; ++c)
    {
        float* samples = series.getWritePointer (c);
        float peak = 0.0f;
        for (int i = 0; i < n; ++i)
            if (std::isfinite (samples[i]))
                peak = juce::jmax (peak, std::abs (samples[i]));
        // A channel without a finite value above zero stays as it is and reports 1, so multiplying
        // back is still harmless. Land values 50, NaN, 200 give peak 200 and samples 0.25, NaN, 1.
        peaks[(size_t) c] = peak > 0.0f ? peak : 1.0f;
        if (peak > 0.0f)
            for (int i = 0; i < n; ++i)
                samples[i] /= peak;
    }
}
