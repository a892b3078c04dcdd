#pragma once

#include "engine/DistortionMeters.h"
#include "engine/InputMeters.h"
#include "engine/MeterFilters.h"

// Every meter of the lathe that the editor reads: the input meters, the groove-width
// follower, and the distortion and noise figures of the cut and the playback.
class LatheMeters
{
public:
    // Coefficients and windows for the oversampled rate fs and the disc speed. Allocates.
    void prepare (double fs, double rpm);

    // Clears every meter; the width follower settles at half the groove width.
    void reset (double grooveWidth) noexcept;

    // Follows the groove's half-width s (negative): a wider groove fast, a narrower one
    // over about a revolution.
    void followWidth (double s) noexcept
    {
        const auto& c = width.y <= s ? widthUp : widthDown;
        width.y = c.b0 * s + c.b1 * width.x1 + c.a1 * width.y;
        width.x1 = s;
    }

    // ThdValue: half the root of the cut's distortion ratio, plus half the root of the
    // playback's while a pickup is heard.
    double thdValue (bool pickupHeard) const noexcept;
    // SnrValue: root of the playback noise ratio (at most 1).
    double snrValue() const noexcept;
    // WidthMeterValue: the followed half-width (negative, metres).
    double widthValue() const noexcept { return width.y; }

    InputMeters input;
    CutDistortionMeter cut;
    PlaybackQualityMeter playback;

private:
    FirstOrderCoefficients widthDown, widthUp;
    FirstOrderFilter width;
};
