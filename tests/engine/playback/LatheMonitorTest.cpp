#include "engine/playback/LatheMonitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 96000.0;

// Prepared and switched over to monitoring the lathe.
void monitorTheLathe (LatheMonitor& monitor, std::int32_t seed, int delay)
{
    monitor.prepare (fs, seed, delay);
    monitor.fade.off = true;
    monitor.fade.rearm();
}

std::vector<StereoFrame> feedbackOf (std::int32_t seed, double amplitude, bool limiting, int frames = 9600)
{
    LatheMonitor monitor;
    monitorTheLathe (monitor, seed, 10);
    std::vector<StereoFrame> out ((std::size_t) frames);
    for (int first = 0; first < frames; first += 32)
    {
        StereoFrame dry[32], block[32] {};
        for (int i = 0; i < 32; ++i)
        {
            const double v = amplitude * std::sin (2.0 * M_PI * 440.0 * (first + i) / fs);
            dry[i] = { v, v };
        }
        monitor.process (dry, block, 32, true, limiting);
        std::copy (block, block + 32, out.begin() + first);
    }
    return out;
}
} // namespace

TEST (LatheMonitor, TheFeedbackCoilIsSeededPerDiscAndPerChannel)
{
    const auto a = feedbackOf (11, 0.5, false), b = feedbackOf (11, 0.5, false), c = feedbackOf (12, 0.5, false);
    double channelDifference = 0.0, seedDifference = 0.0, level = 0.0;
    for (std::size_t i = 4800; i < a.size(); ++i)
    {
        ASSERT_EQ (a[i].left, b[i].left);
        channelDifference = std::max (channelDifference, std::abs (a[i].left - a[i].right));
        seedDifference = std::max (seedDifference, std::abs (a[i].left - c[i].left));
        level = std::max (level, std::abs (a[i].left));
    }
    EXPECT_GT (channelDifference, 0.0);
    EXPECT_GT (seedDifference, 0.0);
    EXPECT_NEAR (level, 0.5, 0.05); // close to unity in the audio band
}

TEST (LatheMonitor, UnderATrippedBreakerTheFeedbackIsLimited)
{
    // A sudden burst far above the level the channel had is cut at +30 dB over it.
    LatheMonitor monitor;
    monitorTheLathe (monitor, 1, 0);
    StereoFrame dry[32], block[32] {};
    std::fill (dry, dry + 32, StereoFrame { 1e-3, 1e-3 });
    for (int k = 0; k < 300; ++k)
        monitor.process (dry, block, 32, true, true);
    std::fill (dry, dry + 32, StereoFrame { 1e3, 1e3 });
    monitor.process (dry, block, 32, true, true);
    for (const auto& f : block)
        EXPECT_LT (std::abs (f.left), 1.0);
}

TEST (LatheMonitor, MonitoringTheInputDelaysIt)
{
    LatheMonitor monitor;
    monitorTheLathe (monitor, 1, 5);
    StereoFrame dry[32], block[32] {};
    for (int i = 0; i < 32; ++i)
        dry[i] = { (double) i, -(double) i };
    monitor.process (dry, block, 32, false, false);
    EXPECT_EQ (block[4].left, 0.0);
    EXPECT_EQ (block[5].left, 0.0);
    EXPECT_EQ (block[6].left, 1.0);
    EXPECT_EQ (block[31].right, -26.0);
}

// From twice the lowest host rate to the highest oversampled one, the feedback coil passes a
// tone of 1 kHz, or a twentieth of a lower rate, at about its level (no corner of its band
// lands above half the rate), and an impulse's peak comes out after the monitor's delay, as
// the input's does.
TEST (LatheMonitor, TheFeedbackSoundsAndLinesUpWithTheInputAtEveryRate)
{
    for (const double rate : { 2000.0, 16000.0, 32000.0, 44100.0, 48000.0, 192000.0, 384000.0, 3072000.0 })
    {
        SCOPED_TRACE (rate);
        const int delay = (int) std::ceil (0.0007 * rate); // about the playback's delay
        const int frames = 32 * (int) std::ceil (0.2 * rate / 32.0);
        const auto feedbackFor = [&] (auto input)
        {
            LatheMonitor monitor;
            monitor.prepare (rate, 3, delay);
            monitor.fade.off = true;
            monitor.fade.rearm();
            std::vector<double> left ((std::size_t) frames);
            for (int first = 0; first < frames; first += 32)
            {
                StereoFrame dry[32], block[32] {};
                for (int i = 0; i < 32; ++i)
                    dry[i] = { input (first + i), input (first + i) };
                monitor.process (dry, block, 32, true, false);
                for (int i = 0; i < 32; ++i)
                    left[(std::size_t) (first + i)] = block[i].left;
            }
            return left;
        };

        const double cycles = std::min (1000.0, rate / 20.0) / rate;
        const auto tone = feedbackFor ([cycles] (int i) { return 0.5 * std::sin (2.0 * M_PI * cycles * i); });
        double level = 0.0;
        for (std::size_t i = tone.size() / 2; i < tone.size(); ++i)
            level = std::max (level, std::abs (tone[i]));
        EXPECT_NEAR (level, 0.5, 0.06);

        const auto impulse = feedbackFor ([] (int i) { return i == 0 ? 1.0 : 0.0; });
        const auto peak = std::max_element (impulse.begin(), impulse.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); });
        EXPECT_EQ (peak - impulse.begin(), delay);
    }
}
