#pragma once

#include "engine/defects/ClickGenerator.h"
#include "engine/defects/CrackleGenerator.h"
#include "engine/playback/PickupFilterBank.h"
#include "engine/playback/PlaybackChain.h"
#include "engine/playback/PlaybackMeters.h"
#include "engine/playback/UnevennessProfiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace enginetest
{
// A playback chain with its own pickup bank, dust generators and unevenness profiles,
// playing a groove cut straight from a programme (no pre-emphasis, no footprint).
struct PlaybackRig
{
    static constexpr double excursionScale = 1.1140846016432676e-05;
    static constexpr double grooveWidth = 65e-6;

    PlaybackRig (double rate, int pickupType, int seed = 7) : fs (rate)
    {
        bank.connectGenerators (crackleL, crackleR, clicksL, clicksR);
        chain.prepare (fs, seed, pickupType);
        chain.defects.wearActive = false;
        meters.prepare (fs);
        meters.playbackScale = excursionScale;
    }

    // Plays the programme (audio units) block by block at radius r; the walls are
    // limited to 0.5 mm as the cut limits them.
    std::vector<StereoFrame> play (const std::vector<StereoFrame>& programme, double radius = 0.1, bool lifted = false)
    {
        std::vector<StereoFrame> out (programme.size());
        playInto (programme, out, radius, lifted);
        return out;
    }

    // As play, into out (as long as the programme): allocates nothing.
    void playInto (const std::vector<StereoFrame>& programme, std::vector<StereoFrame>& out, double radius = 0.1, bool lifted = false)
    {
        for (std::size_t first = 0; first < programme.size(); first += 32)
        {
            const int n = (int) std::min<std::size_t> (32, programme.size() - first);
            double inner[maxModelBlockFrames], outer[maxModelBlockFrames], halfWidth[maxModelBlockFrames], r[maxModelBlockFrames];
            for (int i = 0; i < n; ++i)
            {
                const auto& x = programme[first + (std::size_t) i];
                const double w = -0.5 * grooveWidth;
                const double m = std::clamp ((x.left + x.right) * 0.5 * excursionScale, -5e-4, 5e-4);
                const double s = std::clamp ((x.left - x.right) * 0.5 * excursionScale + w, -5e-4, 5e-4);
                inner[i] = m + s;
                outer[i] = m - s;
                halfWidth[i] = w;
                r[i] = radius;
            }
            const PlaybackChain::Groove groove { inner, outer, halfWidth, r, programme.data() + first, n, lifted, excursionScale };
            chain.process (groove, out.data() + first, &meters);
        }
    }

    double fs;
    PickupFilterBank bank;
    CrackleGenerator crackleL, crackleR;
    ClickGenerator clicksL, clicksR;
    UnevennessProfiles profiles;
    PlaybackChain chain { bank, crackleL, crackleR, clicksL, clicksR, profiles };
    PlaybackMeters meters;
};

inline std::vector<StereoFrame> sine (double fs, double seconds, double hz, double left, double right)
{
    std::vector<StereoFrame> x ((std::size_t) (seconds * fs));
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double v = std::sin (2.0 * M_PI * hz * (double) i / fs);
        x[i] = { left * v, right * v };
    }
    return x;
}

// Root mean square of one channel (0 left, 1 right) over [from, end).
inline double rms (const std::vector<StereoFrame>& x, std::size_t from, int channel)
{
    double sum = 0.0;
    for (std::size_t i = from; i < x.size(); ++i)
    {
        const double v = channel == 0 ? x[i].left : x[i].right;
        sum += v * v;
    }
    return std::sqrt (sum / (double) (x.size() - from));
}
} // namespace enginetest
