#include "engine/dsp/FirKernel.h"
#include "engine/dsp/StereoFirDots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
bool sameBits (StereoFrame a, StereoFrame b) { return std::memcmp (&a, &b, sizeof (a)) == 0; }
} // namespace

// Side by side or alone, every product must come out as firDot computes it, bit for bit,
// whatever the tap count's remainder after whole fours.
TEST (StereoFirDots, EveryProductIsBitIdenticalToFirDot)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    std::vector<StereoFrame> history (800);
    for (auto& frame : history)
        frame = { value (random), value (random) * 1e-3 };

    for (const std::uint32_t count : { 0u, 1u, 2u, 3u, 4u, 5u, 7u, 11u, 86u, 87u, 689u })
    {
        std::vector<double> c (count);
        for (auto& v : c)
            v = value (random);
        const StereoFirTaps taps (c.data(), count);
        for (int n = 1; n <= 7; ++n)
        {
            std::vector<const StereoFrame*> x;
            for (int i = 0; i < n; ++i)
                x.push_back (history.data() + 13 * i);
            std::vector<StereoFrame> out (static_cast<std::size_t> (n));
            stereoFirDots (taps, x.data(), n, out.data());
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE (sameBits (out[static_cast<std::size_t> (i)], firDot (c.data(), x[static_cast<std::size_t> (i)], count)))
                    << count << " taps, product " << i << " of " << n;
        }
    }
}
