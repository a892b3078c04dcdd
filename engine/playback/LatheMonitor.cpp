#include "engine/playback/LatheMonitor.h"

#include "engine/playback/DiscVariation.h"
#include "engine/dsp/FilterDesign.h"
#include "engine/dsp/ImpulsePeak.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/Random48.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int variedEncodeVelocity = 4, variedDecodeVelocity = 5;
constexpr double variationSpread = 0.01;
// The head band's low-pass ends below half the rate where the rate cannot carry its
// corner: the bilinear image of a corner at or above half the rate is the section's gain
// at DC, which is zero for the band's high-pass sections.
constexpr double highestBandEdge = 0.45;
// The feedback filters delay an impulse's peak by microseconds: this long is searched.
constexpr double peakSearchSeconds = 0.001;

double varied (double value, Random48& random) { return value * (1.0 + variationSpread * drawVariation (random)); }

// The head's mechanical band: a resonant high-pass near 2 Hz, the coil's double time
// constant and a Butterworth low-pass near 23 kHz, carried to the sample rate fs.
void designHeadBand (BiquadCascade& cascade, Random48& random, double fs)
{
    const double r1 = drawVariation (random), r2 = drawVariation (random);
    const double fA = 2.2 * (1.0 + variationSpread * r2), fB = 3.3 * (1.0 + variationSpread * r1);
    const double fC = std::min (varied (23000.0, random), highestBandEdge * fs);
    // The head's secondary high-pass corners are not part of the feedback path; their
    // draws keep the right channel's values where the generator puts them.
    drawVariation (random);
    drawVariation (random);

    const double wA = 2.0 * M_PI * fA, wC = 2.0 * M_PI * fC;
    const double tA = 1.0 / wA, tB = 1.0 / (2.0 * M_PI * fB);
    AnalogSections prototype {
        { 1.0 / (wA * wA), 0.0, 0.0, 1.0 / (wA * wA), 1.0 / wA, 1.0 },
        { tA * tB, 0.0, 0.0, tA * tB, tA + tB, 1.0 },
        { 0.0, 0.0, 1.0, 1.0 / (wC * wC), M_SQRT2 / wC, 1.0 },
    };
    // Normalised to the low-pass corner, then bilinear with pre-warping there.
    const double k = bilinearPrewarp (fC / fs);
    for (std::size_t i = 0; i < prototype.size(); ++i)
    {
        auto s = prototype[i];
        s.n2 *= wC * wC;
        s.d2 *= wC * wC;
        s.n1 *= wC;
        s.d1 *= wC;
        cascade.sections[i].coefficients = bilinearTransform (s, k);
    }
}
} // namespace

void LatheMonitor::prepare (double fs, std::int32_t seed, int delayFrames)
{
    Random48 random (seed + 16);
    for (int ch = 0; ch < 2; ++ch)
    {
        designPlaybackEq (variedEncode[ch], variedEncodeVelocity, seed + 17 + ch, fs, variationSpread);
        designPlaybackEq (variedDecode[ch], variedDecodeVelocity, seed + 19 + ch, fs, variationSpread);
        designHeadBand (feedbackCascade[ch], random, fs);
    }
    magnitudeSmoothing = FirstOrderCoefficients::lowPass (39.78873577297383 / fs);
    fade.setLength (static_cast<std::uint32_t> (std::floor (0.05 * fs + 0.5)));
    delay.resize (static_cast<std::uint32_t> (std::max (delayFrames, 0)), 0.0, 0.0, 0.0, 0.0);
    feedbackAdvance = std::min (feedbackPeakFrame (static_cast<int> (std::ceil (peakSearchSeconds * fs))), delayFrames);
    reset();
}

int LatheMonitor::feedbackPeakFrame (int frames) noexcept
{
    reset();
    return impulsePeakFrame ([this] (double x) { return feedbackOf (0, x, false); }, frames);
}

void LatheMonitor::reset() noexcept
{
    fade.rearm();
    delay.clear();
    for (int ch = 0; ch < 2; ++ch)
    {
        variedEncode[ch].clearState();
        variedDecode[ch].clearState();
        feedbackCascade[ch].clearState();
        magnitude[ch] = {};
    }
}

void LatheMonitor::process (const StereoFrame* dry, StereoFrame* block, int n, bool feedback, bool limiting) noexcept
{
    // Once monitoring has taken over, the fade would only copy: the monitored signal goes
    // straight into the block.
    if (fade.isFullyOff())
    {
        monitor (dry, block, n, feedback, limiting);
        return;
    }
    StereoFrame monitored[maxModelBlockFrames];
    monitor (dry, monitored, n, feedback, limiting);
    fade.mix (block, monitored, n);
}

void LatheMonitor::monitor (const StereoFrame* dry, StereoFrame* out, int n, bool feedback, bool limiting) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const StereoFrame x = feedback ? StereoFrame { feedbackOf (0, dry[i].left, limiting), feedbackOf (1, dry[i].right, limiting) } : dry[i];
        const StereoFrame oldest = delay.process (x);
        out[i] = feedback && feedbackAdvance > 0 ? delay.atAge (delay.getLength() - static_cast<std::uint32_t> (feedbackAdvance)) : oldest;
    }
}

double LatheMonitor::feedbackOf (int ch, double x, bool limiting) noexcept
{
    // The limit follows the level the channel had, so a burst cannot lift its own limit
    // at once.
    if (limiting)
    {
        const double limit = breakerLimit * std::max (magnitude[ch].y1, 1e-6);
        x = std::clamp (x, -limit, limit);
    }
    magnitude[ch].process (magnitudeSmoothing, std::abs (x));
    return variedDecode[ch].process (feedbackCascade[ch].process (variedEncode[ch].process (x)));
}
