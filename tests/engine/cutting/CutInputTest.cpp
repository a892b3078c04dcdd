#include "engine/cutting/CutInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
bool sameBits (StereoFrame a, StereoFrame b) { return std::memcmp (&a, &b, sizeof (a)) == 0; }
} // namespace

// Both channels run side by side in one register pair with the histories held over the
// block: each frame must come out of the high-pass and the pre-emphasis as the two
// sections give it one channel and one frame at a time, whatever the block lengths.
TEST (CutInput, BlocksGiveTheSectionsResultsBitForBit)
{
    for (const double fs : { 96000.0, 384000.0 })
    {
        CutInput input;
        input.prepare (fs);
        StereoBiquadSection highPass = input.dcHighPass, riaa = input.riaaPreEmphasis;
        std::mt19937 rng (13);
        std::uniform_real_distribution<double> value (-1.0, 1.0);
        for (const int n : { 1, 33, 0, 7, 32, 33, 2 })
        {
            std::vector<StereoFrame> frames ((std::size_t) n), drive (frames.size());
            for (auto& f : frames)
                f = { value (rng), value (rng) * 0.1 };
            std::vector<StereoFrame> expected = frames;
            input.process (frames.data(), drive.data(), n);
            for (std::size_t i = 0; i < frames.size(); ++i)
            {
                highPass.process (expected[i]);
                StereoFrame d = expected[i];
                riaa.process (d);
                d.left *= input.excursionScale;
                d.right *= input.excursionScale;
                ASSERT_TRUE (sameBits (frames[i], expected[i])) << fs << " Hz, block of " << n << ", frame " << i;
                ASSERT_TRUE (sameBits (drive[i], d)) << fs << " Hz, block of " << n << ", frame " << i;
            }
        }
    }
}
