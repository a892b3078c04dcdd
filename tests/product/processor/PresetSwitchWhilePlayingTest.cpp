// Settings that change together while the transport rolls, as a host's preset switch sends
// them, and that need a new model (another disc speed or quality): the output fades out and
// back in around the hand-over, with no step and no peak above the programme's or the new
// settings' own, whichever parameter the dispatch reaches first.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "DriverTestSupport.h"
#include "framework/core/VeltmoorAudioProcessorParameter.h"
#include "support/AudioThread.h"
#include "support/HostRender.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;

namespace
{
constexpr int blockSize = 64;
// The change arrives at changeSeconds; the render goes on until the new model has played
// for settleSeconds (its look-ahead, its fade and half a second of steady output), and at
// least until endSeconds.
constexpr double changeSeconds = 2.0, endSeconds = 4.0, settleSeconds = 1.6, longestSeconds = 30.0;
// The dispatch gives the engine one parameter per this many frames, in index order.
constexpr int framesPerDispatch = 32;

struct Setting
{
    int index;
    double value; // plain
};

// Sines at 110, 440 and 2500 Hz with pink noise, peaking at -18.4 dBFS: half a second that
// repeats, so that every half second of steady output holds the programme's every peak and step.
std::vector<StereoFrame> makeProgramme (double fs)
{
    const auto length = (std::size_t) (fs / 2);
    std::vector<StereoFrame> x (length);
    juce::Random random (7);
    std::array<double, 3> left {}, right {};
    const auto pink = [&random] (std::array<double, 3>& b) {
        const double w = random.nextDouble() * 2.0 - 1.0;
        b = { 0.99765 * b[0] + w * 0.0990460, 0.96300 * b[1] + w * 0.2965164, 0.57000 * b[2] + w * 1.0526913 };
        return b[0] + b[1] + b[2] + w * 0.1848;
    };
    double peak = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const double t = (double) i / fs;
        const double tones = std::sin (2.0 * M_PI * 110.0 * t) + 0.7 * std::sin (2.0 * M_PI * 440.0 * t)
                             + 0.4 * std::sin (2.0 * M_PI * 2500.0 * t);
        x[i] = { tones + 0.5 * pink (left), 0.8 * tones + 0.5 * pink (right) };
        peak = std::max ({ peak, std::abs (x[i].left), std::abs (x[i].right) });
    }
    const double gain = std::pow (10.0, -18.4 / 20.0) / peak;
    for (auto& frame : x)
        frame = { frame.left * gain, frame.right * gain };
    return x;
}

struct Figures
{
    float peak = 0.0f, step = 0.0f;
    std::size_t peakAt = 0, stepAt = 0;
};

struct PresetSwitchWhilePlaying : public drivertest::ProcessorFixture
{
    const double fs;
    FakePlayHead playHead;
    std::vector<StereoFrame> programme = makeProgramme (fs);
    std::vector<float> left, right;
    std::size_t rendered = 0, changedAt = 0, handedOverAt = 0;
    const LatheModel* modelBefore = nullptr;

    explicit PresetSwitchWhilePlaying (double rate = 48000.0) : fs (rate)
    {
        playHead.sampleRate = fs;
        playHead.seconds = 1.0;
        processor.setPlayHead (&playHead);
        prepare (fs, blockSize);
    }

    void renderBlock (juce::AudioBuffer<float>& block)
    {
        for (int j = 0; j < blockSize; ++j)
        {
            const auto& frame = programme[(rendered++) % programme.size()];
            block.setSample (0, j, (float) frame.left);
            block.setSample (1, j, (float) frame.right);
        }
        testsupport::renderAsHost (processor, block, midi);
        if (changedAt > 0 && handedOverAt == 0 && processor.engine.model.get() != modelBefore)
            handedOverAt = left.size();
        playHead.seconds += blockSize / fs;
        left.insert (left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        right.insert (right.end(), block.getReadPointer (1), block.getReadPointer (1) + blockSize);
    }

    // Whether the next block's dispatch reaches parameter index first or second: each
    // 64-frame block dispatches two parameters in turn.
    bool dispatchesNext (int index)
    {
        const int next = processor.dispatchFrameCounter / framesPerDispatch + 1;
        return (index - next % ProductParameters::count + ProductParameters::count) % ProductParameters::count < 2;
    }

    // Renders as a host's audio thread, the refresh thread given its turn after each block;
    // change runs between two blocks from changeSeconds on, once the dispatch is about to
    // reach parameter first (any, when negative).
    void render (int first, const std::function<void()>& change)
    {
        testsupport::renderWhileMessageLoopRuns ([&] {
            juce::AudioBuffer<float> block (2, blockSize);
            const auto changeFrom = (std::size_t) (changeSeconds * fs), end = (std::size_t) (endSeconds * fs);
            const auto settle = (std::size_t) (settleSeconds * fs), longest = (std::size_t) (longestSeconds * fs);
            const auto settled = [&] { return left.size() >= end && handedOverAt > 0 && left.size() >= handedOverAt + settle; };
            while (left.size() < longest && ! settled())
            {
                if (changedAt == 0 && left.size() >= changeFrom && (first < 0 || dispatchesNext (first)))
                {
                    changedAt = left.size();
                    modelBefore = processor.engine.model.get();
                    change();
                }
                renderBlock (block);
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });
    }

    Figures measure (std::size_t begin, std::size_t end) const
    {
        Figures f;
        for (auto i = begin; i < end; ++i)
        {
            if (const float x = std::max (std::abs (left[i]), std::abs (right[i])); x > f.peak)
            {
                f.peak = x;
                f.peakAt = i;
            }
            const float d = i > 0 ? std::max (std::abs (left[i] - left[i - 1]), std::abs (right[i] - right[i - 1])) : 0.0f;
            if (d > f.step)
            {
                f.step = d;
                f.stepAt = i;
            }
        }
        return f;
    }

    // Seconds from the change to the first 5 ms whose level is below half the programme's.
    double fadeBegins() const
    {
        const auto window = (std::size_t) (0.005 * fs);
        const auto level = [&] (std::size_t begin) {
            double sum = 0.0;
            for (auto i = begin; i < begin + window; ++i)
                sum += (double) left[i] * left[i] + (double) right[i] * right[i];
            return sum;
        };
        const double before = level (changedAt - window);
        for (auto i = changedAt; i + window <= left.size(); i += window / 5)
            if (level (i) < 0.25 * before)
                return (double) (i - changedAt) / fs;
        return -1.0;
    }

    // From the change on: no peak and no sample-to-sample step beyond the larger of the
    // steady output's before the switch and at the end, where the new model plays.
    void expectNoClick (const std::string& what)
    {
        ASSERT_GT (changedAt, 0u) << what;
        const auto before = measure ((std::size_t) (1.0 * fs), changedAt);
        const auto after = measure (left.size() - (std::size_t) (0.5 * fs), left.size());
        const auto around = measure (changedAt, left.size());
        const float peak = std::max (before.peak, after.peak), step = std::max (before.step, after.step);
        const auto dB = [] (float x) { return std::to_string (20.0 * std::log10 (std::max (x, 1e-9f))); };
        const auto since = [this] (std::size_t i) { return std::to_string ((double) (i - changedAt) / fs); };
        const auto figures = " (peak " + dB (around.peak) + " dBFS " + since (around.peakAt) + " s after the change, against "
                             + dB (before.peak) + " before and " + dB (after.peak) + " after; step "
                             + std::to_string (around.step) + " " + since (around.stepAt) + " s after, against "
                             + std::to_string (step) + "; the output fades " + std::to_string (fadeBegins())
                             + " s after the change, the model is handed over " + since (handedOverAt) + " s after it)";
        ASSERT_GT (handedOverAt, 0u) << what;
        EXPECT_GT (before.peak, 0.05f) << what << figures;
        EXPECT_GT (after.peak, 0.05f) << what << figures;
        EXPECT_LE (around.peak, 1.25f * peak) << what << figures;
        EXPECT_LE (around.step, 1.25f * step) << what << figures;
    }

    // Each setting as a host sets it: through its host parameter, as a normalised value.
    void setAsHost (const std::vector<Setting>& settings)
    {
        for (const auto& s : settings)
            for (auto* p : processor.getParameters())
                if (auto* hosted = dynamic_cast<VeltmoorAudioProcessorParameter*> (p);
                    hosted != nullptr && hosted->getFrameworkIndex() == s.index)
                    hosted->setValue (parameter (s.index).valueToNormalised ((float) s.value));
    }

    int programIndex (const juce::String& prefix)
    {
        for (int i = 0; i < processor.getNumPrograms(); ++i)
            if (processor.getProgramName (i).startsWith (prefix))
                return i;
        return -1;
    }
};

// 7", 45 rpm, a deep groove, 6 dB more lathe gain and the Hifi pickup.
const std::vector<Setting> fiveSettings { { DiscDiameterType, 0 }, { DiscSpeedRPM, 1 }, { GrooveWidthPreset, 1 },
                                          { LatheGain, 6 }, { PickupType, 2 } };

// The settings factory program 03 changes from the defaults.
const std::vector<Setting> program03Settings {
    { DiscDiameterType, 0 },      { DiscSpeedRPM, 1 },    { GrooveWidthPreset, 1 }, { ProcessorActive, 1 },
    { EllipticalHPActive, 1 },    { EllipticalHPFreq, 150 }, { ExcursionHPActive, 1 }, { HPFreq, 40 },
    { VelocityLPActive, 1 },      { VelocityLPFreq, 16000 }, { InputTrim, -6 },       { LatheGain, 6 },
    { PickupType, 2 }
};

// Another quality instead of another speed, with the gain and the pickup.
const std::vector<Setting> qualityGainAndPickup { { Quality, 0 }, { LatheGain, 6 }, { PickupType, 2 } };

struct HostCase
{
    const char* name;
    const std::vector<Setting>* settings;
    bool reversed;
    int first; // the parameter the dispatch reaches first; -1: wherever it stands
    double rate = 48000.0;
};

std::ostream& operator<< (std::ostream& os, const HostCase& c)
{
    return os << c.name;
}

struct HostSettings : public PresetSwitchWhilePlaying, public ::testing::WithParamInterface<HostCase>
{
    HostSettings() : PresetSwitchWhilePlaying (GetParam().rate) {}
};
} // namespace

TEST_P (HostSettings, FadeOutAndInWithoutAClick)
{
    const auto& c = GetParam();
    auto settings = *c.settings;
    if (c.reversed)
        std::reverse (settings.begin(), settings.end());
    render (c.first, [&] { setAsHost (settings); });
    EXPECT_FALSE (processor.isModelRebuildPending());
    EXPECT_EQ (processor.engine.model->pickupType, 2);
    expectNoClick (c.name);
}

INSTANTIATE_TEST_SUITE_P (
    SettingsAndOrders, HostSettings,
    ::testing::Values (HostCase { "Five", &fiveSettings, false, -1 }, HostCase { "FiveReversed", &fiveSettings, true, -1 },
                       HostCase { "FiveDiameterFirst", &fiveSettings, false, DiscDiameterType },
                       HostCase { "FiveSpeedFirst", &fiveSettings, false, DiscSpeedRPM },
                       HostCase { "FiveGainFirst", &fiveSettings, false, LatheGain },
                       HostCase { "FivePickupFirst", &fiveSettings, false, PickupType },
                       HostCase { "Program03Settings", &program03Settings, false, -1 },
                       HostCase { "Program03SettingsGainFirst", &program03Settings, true, LatheGain },
                       HostCase { "QualityGainAndPickup", &qualityGainAndPickup, false, -1 },
                       HostCase { "FiveAt96kHz", &fiveSettings, false, -1, 96000.0 },
                       HostCase { "FiveReversedAt192kHz", &fiveSettings, true, -1, 192000.0 },
                       HostCase { "QualityGainAndPickupAt192kHz", &qualityGainAndPickup, false, -1, 192000.0 }),
    [] (const ::testing::TestParamInfo<HostCase>& p) { return std::string (p.param.name); });

// A host's preset menu: factory program 03 over the defaults, then 04 over 03 (45 back to
// 33 1/3 rpm, the Hifi pickup back to the lathe's input).
TEST_F (PresetSwitchWhilePlaying, FactoryProgramsFadeOutAndInWithoutAClick)
{
    const int program03 = programIndex ("03 "), program04 = programIndex ("04 ");
    ASSERT_GE (program03, 0);
    ASSERT_GE (program04, 0);
    render (-1, [&] { processor.setCurrentProgram (program03); });
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
    expectNoClick ("program 03");

    left.clear();
    right.clear();
    changedAt = handedOverAt = 0;
    render (-1, [&] { processor.setCurrentProgram (program04); });
    EXPECT_NEAR (processor.engine.model->rpm, 100.0 / 3.0, 1e-9);
    expectNoClick ("program 04 after 03");
}
