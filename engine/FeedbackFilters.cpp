#include "engine/FeedbackFilters.h"

#include "engine/AnalogSection.h"
#include "engine/DiscVariation.h"
#include "engine/FilterDesign.h"
#include "engine/PlaybackEqualiser.h"

#include <cmath>

namespace
{
constexpr int variedEncodeType = 4, variedDecodeType = 5;
constexpr double spread = 0.01;

double varied (double value, double r)
{
    return value * (1.0 + 0.01 * r);
}

// High-pass A (Q 1 at fA), the second-order high-pass of the two corners fA and fB, and a
// Butterworth low-pass at fC, carried to the digital domain around fC.
void designBand (BiquadCascade& cascade, double fA, double fB, double fC, double fs)
{
    const double omegaA = 2.0 * M_PI * fA, omegaC = 2.0 * M_PI * fC;
    const double tauA = 1.0 / omegaA, tauB = 1.0 / (2.0 * M_PI * fB);
    const AnalogSection prototype[3] {
        { 1.0 / (omegaA * omegaA), 0.0, 0.0, 1.0 / (omegaA * omegaA), 1.0 / omegaA, 1.0 },
        { tauA * tauB, 0.0, 0.0, tauA * tauB, tauA + tauB, 1.0 },
        { 0.0, 0.0, 1.0, 1.0 / (omegaC * omegaC), std::sqrt (2.0) / omegaC, 1.0 },
    };
    const double k = bilinearPrewarp (fC / fs);
    cascade.resizeKeepingState (3);
    for (std::size_t i = 0; i < 3; ++i)
    {
        AnalogSection s = prototype[i];
        s.n2 *= omegaC * omegaC;
        s.d2 *= omegaC * omegaC;
        s.n1 *= omegaC;
        s.d1 *= omegaC;
        cascade.sections[i].coefficients = bilinearTransform (s, k);
    }
}

// Rational approximation of tanh g.
double tanhApproximation (double g)
{
    const double g2 = g * g, g4 = g2 * g2, g6 = g4 * g2;
    return g * (g6 + 378.0 * g4 + 17325.0 * g2 + 135135.0) / (28.0 * g6 + 3150.0 * g4 + 62370.0 * g2 + 135135.0);
}

// The 318 us zero over the 3180 us pole, 1 dB down. Each corner's bilinear image alone has a
// factor (1 + 1/z) that the other cancels; the section is built from the cancelled product so
// that no pole sits on the unit circle at half the rate.
BiquadCoefficients shelf (double fs)
{
    const double k1 = bilinearPrewarp (500.48724242734386 / fs);
    const double k2 = bilinearPrewarp (50.04872424273438 / fs);
    BiquadCoefficients c;
    c.b0 = (1.0 + k1) / (1.0 + k2);
    c.b1 = (1.0 - k1) / (1.0 + k2);
    c.b2 = 0.0;
    c.a1 = -(1.0 - k2) / (1.0 + k2);
    c.a2 = 0.0;
    return BiquadDesign::withGain (c, std::pow (10.0, -1.0 / 20.0));
}

BiquadCoefficients lowShelf1400 (double gainDb, double fs)
{
    return BiquadDesign::lowShelf (1400.0 / fs, BiquadDesign::shelfAmplitude (gainDb), 1.0);
}
} // namespace

void FeedbackFilters::prepare (std::int32_t seed, double fs)
{
    Random48 random (static_cast<std::int64_t> (seed) + 16);
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto c = static_cast<std::size_t> (ch);
        designPlaybackEq (variedEncode[c], variedEncodeType, seed + 17 + ch, fs, spread);
        designPlaybackEq (variedDecode[c], variedDecodeType, seed + 19 + ch, fs, spread);

        const double r1 = drawVariation (random), r2 = drawVariation (random), r3 = drawVariation (random);
        designBand (feedbackCascade[c], varied (2.2, r2), varied (3.3, r1), varied (23000.0, r3), fs);

        const double r4 = drawVariation (random), r5 = drawVariation (random);
        feedbackHighPassA[c] = FirstOrderCoefficients::lowPass (varied (20000.0, r4) / fs).complement();
        feedbackHighPassB[c] = FirstOrderCoefficients::lowPass (varied (1000.0, r5) / fs).complement();
    }

    const double u6 = random.nextUnit(), u7 = random.nextUnit();
    feedbackGainA = std::pow (10.0, (10.0 + 3.0 * u6) / 20.0);
    feedbackGainB = std::pow (10.0, (22.0 + 3.0 * u7) / 20.0);
    feedbackGainLimit = tanhApproximation (feedbackGainB);

    feedbackShelf.coefficients = shelf (fs);
    feedbackLowPass = FirstOrderCoefficients::lowPass (39.78873577297383 / fs);
    feedbackShelfBoost.coefficients = lowShelf1400 (30.0, fs);
    feedbackShelfCut.coefficients = lowShelf1400 (-30.0, fs);
}

void FeedbackFilters::clearState() noexcept
{
    for (std::size_t c = 0; c < 2; ++c)
    {
        variedEncode[c].clearState();
        variedDecode[c].clearState();
        feedbackCascade[c].clearState();
        highPassStateA[c] = {};
        highPassStateB[c] = {};
        lowPassState[c] = {};
    }
    feedbackShelf.clearState();
    feedbackShelfBoost.clearState();
    feedbackShelfCut.clearState();
}
