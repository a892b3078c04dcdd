#include "engine/dsp/FirKernel.h"
#include "engine/dsp/StereoFirDots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
bool sameBits (StereoFrame a, StereoFrame b) { return std::memcmp (&a, &b, sizeof (a)) == 0; }

// Frames (the right channel far quieter than the left) and coefficients from one seed.
struct RandomValues
{
    explicit RandomValues (unsigned seed) : random (seed) {}

    std::vector<StereoFrame> history (std::size_t frames)
    {
        std::vector<StereoFrame> h (frames);
        for (auto& frame : h)
            frame = { value (random), value (random) * 1e-3 };
        return h;
    }

    std::vector<double> coefficients (std::uint32_t count)
    {
        std::vector<double> c (count);
        for (auto& v : c)
            v = value (random);
        return c;
    }

    std::mt19937 random;
    std::uniform_real_distribution<double> value { -1.0, 1.0 };
};
} // namespace

// Side by side (eight, four or two at a time) or alone, every product must come out as firDot
// computes it, bit for bit, whatever the tap count's remainder after whole fours.
TEST (StereoFirDots, EveryProductIsBitIdenticalToFirDot)
{
    RandomValues random (3);
    const auto history = random.history (1000);

    for (const std::uint32_t count : { 0u, 1u, 2u, 3u, 4u, 5u, 7u, 11u, 86u, 87u, 689u })
    {
        const auto c = random.coefficients (count);
        const StereoFirTaps taps (c.data(), count);
        for (int n = 1; n <= 17; ++n)
        {
            std::vector<const StereoFrame*> x;
            for (int i = 0; i < n; ++i)
                x.push_back (history.data() + 13 * i);
            // Both vector widths, whichever this processor runs.
            std::vector<StereoFrame> pairs (static_cast<std::size_t> (n)), quads (pairs.size());
            stereoFirDots<InstructionSet::avx2> (taps, x.data(), n, pairs.data());
            stereoFirDots<InstructionSet::avx512> (taps, x.data(), n, quads.data());
            for (std::size_t i = 0; i < pairs.size(); ++i)
            {
                const StereoFrame expected = firDot (c.data(), x[i], count);
                EXPECT_TRUE (sameBits (pairs[i], expected) && sameBits (quads[i], expected))
                    << count << " taps, product " << i << " of " << n;
            }
        }
    }
}

// Histories a fixed step apart, as an interpolator's consecutive inputs (step 1) and a
// decimator's groups (its factor) lie: whether the frames are handed on in registers (the
// AVX-512 path) or loaded for each product, every result is firDot's, bit for bit.
TEST (StereoFirDots, SteppedHistoriesAreBitIdenticalToFirDot)
{
    RandomValues random (5);
    const auto history = random.history (1200);

    for (const std::uint32_t count : { 0u, 3u, 4u, 7u, 86u, 172u, 689u })
    {
        const auto c = random.coefficients (count);
        const StereoFirTaps taps (c.data(), count);
        for (const int step : { 1, 2, 4, 8 })
            for (const int n : { 1, 5, 8, 9, 16, 23, 32 })
            {
                if (step * n > 200)
                    continue;
                const StereoFrame* newest = history.data() + 200;
                std::vector<StereoFrame> handedOn (static_cast<std::size_t> (n)), loaded (handedOn.size());
                stereoFirSteppedDots<InstructionSet::avx512> (taps, newest, step, n, handedOn.data());
                stereoFirSteppedDots<InstructionSet::baseline> (taps, newest, step, n, loaded.data());
                for (int i = 0; i < n; ++i)
                    EXPECT_TRUE (sameBits (handedOn[static_cast<std::size_t> (i)], firDot (c.data(), newest - step * i, count))
                                 && sameBits (loaded[static_cast<std::size_t> (i)], firDot (c.data(), newest - step * i, count)))
                        << count << " taps, step " << step << ", product " << i << " of " << n;
            }
    }
}
