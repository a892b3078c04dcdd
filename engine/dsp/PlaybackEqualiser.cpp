/*
 * Builds each curve as a ratio of two analog quadratics and turns it into one digital biquad.
 * playbackEqCoefficients picks nominal or varied time constants, curveOf arranges them into
 * numerator and denominator, and the result is bilinear transformed and scaled to its 1 kHz gain.
 * The two design functions put those coefficients into a section.
 */
#include "engine/dsp/PlaybackEqualiser.h"

#include "engine/dsp/FilterDesign.h"
#include "engine/dsp/Random48.h"

#include <cmath>

namespace
{
constexpr double t1 = 3.18e-4;
constexpr double t2 = 7.5e-5;
constexpr double t3 = 0.00318;
constexpr double t0 = 0.05305164769729845;
constexpr double warpFrequency = 2122.065907891938; // 1/(2 pi t2)

// (1 + a s)(1 + b s) as (s^2, s) coefficients; b = 0 gives the single term.
struct Poly
{
    double s2, s1;
};

Poly product (double a, double b) { return { a * b, a + b }; }

struct Constants
{
    double t1, t2, t3;
};

// Draws the varied constants in the order each type uses.
Constants variedConstants (int type, std::int32_t seed, double spread)
{
    // Types 4 to 7 start at seed + 1 to seed + 4. The draw order below decides which constant gets
    // which value, so changing it alters the curves of existing seeds.
    Random48 random (static_cast<std::int64_t> (seed) + (type - 3));
    const auto vary = [&] (double t)
    {
        // r ends up 0.1 to 1 in size, never near zero: a draw of 0.75 gives 0.45, then 0.55, and
        // with spread 0.1 a factor of 1.055.
        double r = (2.0 * random.nextUnit() - 1.0) * 0.9;
        r += r > 0.0 ? 0.1 : -0.1;
        return t * (1.0 + r * spread);
    };
    Constants c {};
    if (type == 4 || type == 6)
    {
        c.t2 = vary (t2);
        c.t1 = vary (t1);
    }
    else
    {
        c.t1 = vary (t1);
        c.t2 = vary (t2);
    }
    c.t3 = vary (t3);
    return c;
}

bool curveOf (int type, Constants c, double fs, Poly& num, Poly& den)
{
    // Puts a corner just under Nyquist: 23520 Hz at 48 kHz.
    const double tp = 1.0 / (2.0 * M_PI * 0.49 * fs);
    switch (type)
    {
        case 0: num = product (c.t3, c.t2); den = product (c.t1, tp); return true;
        case 1: num = product (c.t1, tp); den = product (c.t3, c.t2); return true;
        case 2: case 6: num = product (c.t3, c.t2); den = product (c.t1, t0); return true;
        case 3: case 7: num = product (c.t1, t0); den = product (c.t3, c.t2); return true;
        case 4: num = product (c.t3, c.t2); den = product (c.t1, 0.0); return true;
        case 5: num = product (c.t1, 0.0); den = product (c.t3, c.t2); return true;
        case 8: num = product (t0, 0.0); den = product (tp, 0.0); return true;
        default: return false;
    }
}
} // namespace

BiquadCoefficients playbackEqCoefficients (int type, std::int32_t seed, double fs, double spread)
{
    const bool varied = type >= 4 && type <= 7;
    const Constants constants = varied ? variedConstants (type, seed, spread) : Constants { t1, t2, t3 };
    Poly num {}, den {};
    if (! curveOf (type, constants, fs, num, den))
        return {};

    // Normalised to w0 = 1/t2, pre-warped at its frequency.
    const double w0 = 1.0 / t2;
    // s^2 terms scale by w0 squared, s terms by w0: nominal type 0 has the numerator 42.4, 43.4,
    // 1. w0 and warpFrequency describe the same corner and must change together.
    const AnalogSection normalised { num.s2 * w0 * w0, num.s1 * w0, 1.0, den.s2 * w0 * w0, den.s1 * w0, 1.0 };
    auto c = bilinearTransform (normalised, bilinearPrewarp (warpFrequency / fs));

    // Dividing only the b terms leaves the poles where they are.
    const double gainAt1k = std::abs (Biquad::responseAt (c, 1000.0 / fs));
    c.b0 /= gainAt1k;
    c.b1 /= gainAt1k;
    c.b2 /= gainAt1k;
    return c;
}

void designPlaybackEq (BiquadSection& section, int type, std::int32_t seed, double fs, double spread)
{
    section.coefficients = playbackEqCoefficients (type, seed, fs, spread);
}

// Spread 0 makes every variation factor 1, so types 4 to 7 also get nominal constants here.
void designRiaaFilter (StereoBiquadSection& section, int type, double fs)
{
    section.coefficients = playbackEqCoefficients (type, 0, fs, 0.0);
}
