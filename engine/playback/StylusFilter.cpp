/*
 * Models the stylus tip's treble loss by building one set of third-order coefficients and running
 * both channels through it. design picks a low-pass product for pickup type 4 and a shelf for the
 * others; it must be called again after a change of radius, speed, rate or type, since process
 * reads only the coefficients.
 */
#include "engine/playback/StylusFilter.h"

#include <cmath>

#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/StereoLanes.h"

namespace
{
constexpr double referenceRpm = 33.333333333333336;
constexpr double midfiKnee = 11.960516824252961; // where the power law reaches 18 kHz
} // namespace

void StylusFilter::design()
{
    if (pickupType == 4)
        designMidfi();
    else
        designShelf();
}

double StylusFilter::midfiCorner() const
{
    // The radius scaled to the reference speed: 0.1 at 33 1/3 rpm gives u = 10 and a corner of
    // about 14.4 kHz.
    const double u = rpm / referenceRpm * radius * 100.0;
    if (u < midfiKnee)
        return 852.546 * std::pow (u, 1.229);
    // Continues in a straight line from 18 kHz at the knee to 29 kHz at u = 13.2, and beyond at
    // the same slope.
    return 18000.0 + (u - midfiKnee) / (13.2 - midfiKnee) * 11000.0;
}

// A first-order low-pass at the corner times a Butterworth low-pass at 1.3 times it.
void StylusFilter::designMidfi()
{
    const double fc = midfiCorner();
    FirstOrderLowPass first;
    first.design (fc / sampleRate);
    const auto second = BiquadDesign::butterworthLowPass (1.3 * fc / sampleRate);

    // Multiplies out the two transfer functions. The feedback terms are added, so the denominators
    // are 1 - c z and 1 - a1 z - a2 z^2, which gives the mixed signs below.
    const double p0 = first.b0, p1 = first.b1, c = first.c;
    b0 = p0 * second.b0;
    b1 = p1 * second.b0 + p0 * second.b1;
    b2 = p1 * second.b1 + p0 * second.b2;
    b3 = p1 * second.b2;
    a1 = c + second.a1;
    a2 = second.a2 - second.a1 * c;
    a3 = -c * second.a2;
}

// A high shelf whose depth and corner follow the groove speed.
void StylusFilter::designShelf()
{
    const double v = rpm / referenceRpm;
    double q = 0.0;
    if (pickupType == 3)
    {
        const double x = v * radius / 0.13;
        const double d = ((38.105 * x * x - 18.39 * x + 5.869) * 1000.0 + 500.0) * M_PI / sampleRate;
        q = (std::sqrt (d * d + 6.0) / d) / 1.05;
    }
    else
    {
        const double d = 35000.0 * M_PI / sampleRate;
        // At 96 kHz, radius 0.1 and 33 1/3 rpm, d = 1.145 and q = 3.07, so the shelf's corner
        // below is about 0.19 of the sample rate.
        q = (std::sqrt (d * d + 6.0) / d) / (radius / 0.13 * v);
    }

    // Below q = 1 (fast grooves at a large radius) the shelf has no valid corner: flat.
    BiquadCoefficients shelf;
    // The finite test also catches a zero radius or speed, where q is infinite.
    if (std::isfinite (q) && q >= 1.0)
    {
        const double w = 2.0 * std::asin (1.0 / std::sqrt (q));
        const double shelfQ = 2.0 * std::sqrt (3.0) / std::sqrt ((q + 1.0) * std::sqrt (q) * w * w + 24.0);
        shelf = BiquadDesign::highShelf (w / (2.0 * M_PI), std::sqrt (1.0 / q), 2.0 * shelfQ);
    }
    b0 = shelf.b0;
    b1 = shelf.b1;
    b2 = shelf.b2;
    // The shelf is second order, so the third-order terms must be cleared of an earlier type-4
    // design.
    b3 = 0.0;
    a1 = shelf.a1;
    a2 = shelf.a2;
    a3 = 0.0;
}

void StylusFilter::process (StereoFrame* frames, const bool* skip, int n) noexcept
{
    const StereoLanes c[] = { { b0, b0 }, { b1, b1 }, { b2, b2 }, { b3, b3 }, { a1, a1 }, { a2, a2 }, { a3, a3 } };
    StereoLanes x1 { left.x1, right.x1 }, x2 { left.x2, right.x2 }, x3 { left.x3, right.x3 };
    StereoLanes y1 { left.y1, right.y1 }, y2 { left.y2, right.y2 }, y3 { left.y3, right.y3 };
    for (int i = 0; i < n; ++i)
        if (! skip[i])
        {
            const StereoLanes x = stereolanes::of (frames[i]);
            const StereoLanes y = c[0] * x + c[1] * x1 + c[2] * x2 + c[3] * x3 + c[4] * y1 + c[5] * y2 + c[6] * y3;
            // Oldest first, or the newer values would be overwritten before they move.
            x3 = x2;
            x2 = x1;
            x1 = x;
            y3 = y2;
            y2 = y1;
            y1 = y;
            frames[i] = { y[0], y[1] };
        }
    left = { x1[0], x2[0], x3[0], y1[0], y2[0], y3[0] };
    right = { x1[1], x2[1], x3[1], y1[1], y2[1], y3[1] };
}
