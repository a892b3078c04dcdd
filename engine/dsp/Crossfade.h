#pragma once

#include "engine/dsp/StereoFrame.h"

#include <algorithm>
#include <cstdint>

// Click-free switch between a processed signal and an alternative one: switching off fades
// linearly to the alternative over length frames, switching on fades back. A stage that
// stands still while fully off gives its stale history for as long as it needs to refill
// (a latency beyond the fade would come out as silence): switched on from fully off, it
// first runs warmUp frames behind the alternative, then fades in.
struct Crossfade
{
    std::uint32_t length = 1600;
    std::uint32_t position = 0; // length = fully on
    bool off = true;            // the target state
    std::uint32_t warmUp = 0;   // frames a stage runs before its output is its own again
    std::uint32_t warmed = 0;   // frames it has run since it was last fully off

    // A position beyond a shortened length would give gains above 1, so it is clamped.
    void setLength (std::uint32_t frames) noexcept
    {
        length = frames;
        position = std::min (position, length);
    }

    // Settles at the target.
    void rearm() noexcept
    {
        position = off ? 0 : length;
        warmed = off ? 0 : warmUp;
    }

    bool isFullyOn() const noexcept { return ! off && position == length; }
    bool isFullyOff() const noexcept { return off && position == 0; }

    // x <- g x + (1 - g) y frame by frame, g = position / length, moving the position one
    // frame towards the target after each frame (once warmed up when switched on).
    void mix (double* x, const double* y, int count) noexcept { mixFrames (x, y, count); }
    void mix (StereoFrame* x, const StereoFrame* y, int count) noexcept { mixFrames (x, y, count); }

private:
    static void blend (double& x, double y, double g) noexcept { x = g * x + (1.0 - g) * y; }
    static void blend (StereoFrame& x, const StereoFrame& y, double g) noexcept
    {
        blend (x.left, y.left, g);
        blend (x.right, y.right, g);
    }

    void step() noexcept
    {
        if (off)
        {
            position -= position > 0 ? 1 : 0;
            warmed = position > 0 ? warmed : 0;
        }
        else if (warmed < warmUp)
            ++warmed;
        else
            position += position < length ? 1 : 0;
    }

    template <typename T>
    void mixFrames (T* x, const T* y, int count) noexcept
    {
        if (isFullyOn())
            return;
        if (isFullyOff())
        {
            std::copy (y, y + count, x);
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            blend (x[i], y[i], static_cast<double> (position) / length);
            step();
        }
    }
};
