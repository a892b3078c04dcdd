// A switch made while the transport rolls reaches the output as a fader would: the
// preprocessors, switched on alone or by a factory program, crossfade in with no silence and
// no step larger than the output's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "DriverTestSupport.h"
#include "support/HostRender.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;

namespace
{
constexpr int blockSize = 64;
// The change is made here; it reaches the output about a second later, through the latency
// and the groove's look-ahead, and the output is measured until well after its fade.
constexpr double changeSeconds = 1.5;
constexpr double endSeconds = 3.5;

struct SwitchWhilePlaying : public drivertest::ProcessorFixture
{
    FakePlayHead playHead;
    std::vector<float> left, right;

    void start (double fs)
    {
        playHead.sampleRate = fs;
        playHead.seconds = 1.0;
        processor.setPlayHead (&playHead);
        prepare (fs, blockSize);
    }

    // Tones apart in frequency on the two channels (the side carries signal too); change
    // runs between two blocks at changeSeconds.
    void render (double fs, const std::function<void()>& change)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        const auto total = static_cast<std::int64_t> (endSeconds * fs);
        const auto changeAt = static_cast<std::int64_t> (changeSeconds * fs) / blockSize * blockSize;
        for (std::int64_t n = 0; n < total; n += blockSize)
        {
            if (n == changeAt)
                change();
            for (int j = 0; j < blockSize; ++j)
            {
                const double t = static_cast<double> (n + j) / fs;
                block.setSample (0, j, (float) (0.3 * std::sin (2.0 * M_PI * 997.0 * t)));
                block.setSample (1, j, (float) (0.25 * std::sin (2.0 * M_PI * 61.0 * t + 1.0)));
            }
            testsupport::renderAsHost (processor, block, midi);
            playHead.seconds += blockSize / fs;
            left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            right.insert (right.end(), block.getReadPointer (1), block.getReadPointer (1) + blockSize);
        }
    }

    // Frames, from frame begin to frame end, of the longest run below -80 dBFS on both channels.
    std::size_t longestSilence (std::size_t begin, std::size_t end) const
    {
        std::size_t longest = 0, run = 0;
        for (auto i = begin; i < end; ++i)
        {
            run = std::abs (left[i]) < 1e-4f && std::abs (right[i]) < 1e-4f ? run + 1 : 0;
            longest = std::max (longest, run);
        }
        return longest;
    }

    float largestStep (std::size_t begin, std::size_t end) const
    {
        float step = 0.0f;
        for (auto i = std::max<std::size_t> (begin, 1); i < end; ++i)
            step = std::max ({ step, std::abs (left[i] - left[i - 1]), std::abs (right[i] - right[i - 1]) });
        return step;
    }

    // Checks the output from a second before the change reaches it to the end: never silent,
    // and no step beyond the larger of the steady steps before and after the switch.
    void expectAFaderLikeSwitch (double fs, const std::string& what)
    {
        const auto at = [fs] (double seconds) { return static_cast<std::size_t> (seconds * fs); };
        const auto before = largestStep (at (1.25), at (changeSeconds + 0.5));
        const auto after = largestStep (at (endSeconds - 0.5), left.size());
        EXPECT_GT (before, 0.0f) << what;
        EXPECT_LE (longestSilence (at (1.25), left.size()), 1u) << what;
        EXPECT_LE (largestStep (at (changeSeconds + 0.5), left.size()), 1.02f * std::max (before, after)) << what;
    }
};

int programIndex (juce::AudioProcessor& p, const juce::String& prefix)
{
    for (int i = 0; i < p.getNumPrograms(); ++i)
        if (p.getProgramName (i).startsWith (prefix))
            return i;
    return -1;
}

// What is switched while playing at rate fs: the preprocessors alone, or a factory program
// (which switches them on with its filters) chosen by its name's start. The program's lathe
// gain is set before: a gain change is applied at once, a step of its own.
struct SwitchCase
{
    const char* name;
    double fs;
    const char* program;
    double latheGainDb;
};

struct SwitchCases : public SwitchWhilePlaying, public ::testing::WithParamInterface<SwitchCase>
{
};
} // namespace

TEST_P (SwitchCases, CrossfadesWithoutSilenceOrStep)
{
    const auto& c = GetParam();
    set (LatheGain, c.latheGainDb);
    start (c.fs);
    const int index = c.program != nullptr ? programIndex (processor, c.program) : -1;
    ASSERT_EQ (parameter (ProcessorActive).getNormalisedValue(), 0.0f);
    ASSERT_TRUE (c.program == nullptr || index >= 0) << c.program;
    render (c.fs, [&] {
        if (index >= 0)
        {
            processor.setCurrentProgram (index);
            dispatch();
        }
        else
            set (ProcessorActive, 1.0);
    });
    ASSERT_EQ (parameter (ProcessorActive).getNormalisedValue(), 1.0f);
    expectAFaderLikeSwitch (c.fs, c.name);
}

INSTANTIATE_TEST_SUITE_P (
    RatesAndPrograms, SwitchCases,
    ::testing::Values (SwitchCase { "Preprocessors48k", 48000.0, nullptr, 0.0 },
                       SwitchCase { "Preprocessors96k", 96000.0, nullptr, 0.0 },
                       SwitchCase { "Preprocessors192k", 192000.0, nullptr, 0.0 },
                       SwitchCase { "Program02", 48000.0, "02 ", 10.0 }, SwitchCase { "Program04", 48000.0, "04 ", 5.0 },
                       SwitchCase { "Program05", 48000.0, "05 ", 3.0 }, SwitchCase { "Program07", 48000.0, "07 ", 1.5 }),
    [] (const ::testing::TestParamInfo<SwitchCase>& p) { return std::string (p.param.name); });
