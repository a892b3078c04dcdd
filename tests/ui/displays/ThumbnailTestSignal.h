#pragma once

#include "ui/displays/ThumbnailComponent.h"

namespace testsupport
{
// Loads a full-scale signal into the thumbnail, as the inspection page does with its
// series: alternating +1 and -1 (or 0 and 1 as magnitudes), so every band is filled.
inline void loadFullScale (ThumbnailComponent& view, int channels, double seconds, bool magnitudes = false, double rate = 100.0)
{
    const int n = (int) (seconds * rate);
    juce::AudioBuffer<float> buffer (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            buffer.setSample (c, i, (i % 2 == 0) ? 1.0f : (magnitudes ? 0.0f : -1.0f));
    view.thumbnail.reset (channels, rate, n);
    view.thumbnail.addBlock (0, buffer, 0, n);
}
} // namespace testsupport
