// A disc whose sides turn at different speeds plays and exports whole across their boundary:
// each side's programme comes out at the latency told, cut with that side's own settings,
// with nothing of either side muted and no step where one side gives way to the next.
// Measured against renders of one side alone with that side's settings, offline and on an
// audio thread paced to real time, where the crossing allocates and locks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <thread>

#include "DriverTestSupport.h"
#include "support/AudioThread.h"
#include "support/HostRender.h"
#include "support/RealtimeGuard.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// Side A spans 1 s to 4 s and side B follows it at once.
constexpr double sideABegin = 1.0, boundary = 4.0, sideBEnd = 7.0, passSeconds = 8.5;
// Near both sides' edges; each alone in a render of silence.
constexpr double impulseSeconds[] { 1.1, 3.95, 4.05, 6.9 };
// The pickups' own response delays a peak by some 25 us at a side's outer groove.
constexpr double pickupResponseSeconds = 30e-6;
constexpr int firstPickup = 2, hifi = 2, latheInput = 0;

struct SideSettings
{
    int speed; // DiscSpeedRPM: 0 33 1/3, 1 45 rpm
    int pitch; // PitchModePreset: 0 variable, 1 fixed
    double gainDb = 0.0;
};

struct BoundaryCase
{
    const char* name;
    int monitor;
    SideSettings a, b;
    bool realtime = false;
};

void PrintTo (const BoundaryCase& c, std::ostream* os)
{
    *os << (c.realtime ? "real time, " : "offline, ") << c.name;
}

double tone (double t)
{
    // Two tones at -26 dBFS each, their sum peaking at -20 dBFS.
    return 0.05 * (std::sin (2.0 * M_PI * 440.0 * t) + std::sin (2.0 * M_PI * 3000.0 * t));
}

// A fresh processor that renders one pass from the transport's start over both sides, or
// one alone over its own span: offline, or in real time on an audio thread of its own paced
// to the blocks' deadlines while the message loop runs.
struct Pass : public drivertest::ProcessorFixture
{
    FakePlayHead playHead;
    int told = 0;
    bool realtime;
    // What the audio thread did from a second before the boundary to two after it.
    testsupport::RealtimeCounts crossing;

    Pass (int monitor, std::optional<SideSettings> a, std::optional<SideSettings> b, bool inRealtime)
        : realtime (inRealtime)
    {
        processor.setPlayHead (&playHead);
        playHead.sampleRate = rate;
        playHead.seconds = 0.0;
        set (HostPlayHeadSync, 1.0);
        set (PickupType, monitor);
        set (ReportPreviewLatency, 1.0);
        for (const int defect : { PickupDefectActive, PickupWearActive, PickupDustActive, PickupNoiseActive })
            set (defect, 0.0);
        processor.setDataValue (ProcessorCommandId::SetProjectRange,
                                juce::Array<juce::var> { a ? sideABegin : boundary, a ? boundary : sideBEnd });
        setSide (a ? *a : *b);
        if (a && b)
        {
            processor.setDataValue (ProcessorCommandId::AddSide, boundary);
            processor.setDataValue (ProcessorCommandId::SelectSide, 1);
            setSide (*b);
            processor.setDataValue (ProcessorCommandId::SelectSide, 0);
        }
        processor.setNonRealtime (! realtime);
        // One disc seed for every pass: it varies the pickup and the equalisers.
        processor.seed = 1234;
        prepare (rate, blockSize);
        told = processor.getLatencySamples();
    }

    ~Pass() override { processor.setPlayHead (nullptr); }
    void TestBody() override {}

    void setSide (const SideSettings& s)
    {
        set (DiscSpeedRPM, s.speed);
        set (PitchModePreset, s.pitch);
        set (LatheGain, s.gainDb);
    }

    // The left output of the whole pass for input(frame) on both channels; beforeBlock (the
    // frames rendered so far) may move the play head, as a host's locate does.
    std::vector<float> render (const std::function<double (std::int64_t)>& input,
                               const std::function<void (std::int64_t)>& beforeBlock = {}, double seconds = passSeconds)
    {
        std::vector<float> out;
        const auto pass = [&] {
            juce::AudioBuffer<float> block (2, blockSize);
            const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                std::chrono::duration<double> (blockSize / rate));
            auto deadline = std::chrono::steady_clock::now();
            std::optional<testsupport::RealtimeGuard> guard;
            out.reserve ((std::size_t) (seconds * rate) + blockSize);
            for (std::int64_t n = 0; n < (std::int64_t) (seconds * rate); n += blockSize)
            {
                if (beforeBlock)
                    beforeBlock (n);
                for (int j = 0; j < blockSize; ++j)
                    for (int ch = 0; ch < 2; ++ch)
                        block.setSample (ch, j, (float) input (n + j));
                if (realtime && n >= (std::int64_t) ((boundary - 1.0) * rate) && n < (std::int64_t) ((boundary + 2.0) * rate))
                {
                    if (! guard)
                        guard.emplace();
                }
                else if (guard)
                {
                    crossing = guard->stop();
                    guard.reset();
                }
                testsupport::renderAsHost (processor, block, midi);
                playHead.seconds += blockSize / rate;
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
                if (realtime)
                    std::this_thread::sleep_until (deadline += period);
            }
        };
        if (realtime)
            testsupport::renderWhileMessageLoopRuns (pass);
        else
            pass();
        return out;
    }
};

struct Rendered
{
    std::vector<float> out;
    int told;

    // dBFS of the output that carries the input from..to (seconds), at the latency told.
    double levelDb (double from, double to) const
    {
        const auto first = (std::size_t) (from * rate) + (std::size_t) told, end = (std::size_t) (to * rate) + (std::size_t) told;
        double sum = 0.0;
        for (auto i = first; i < end && i < out.size(); ++i)
            sum += (double) out[i] * out[i];
        return 10.0 * std::log10 (sum / (double) (end - first) + 1e-30);
    }

    // The largest rise in dB from one 1 ms window to the next, from..to of the input.
    double largestRiseDb (double from, double to) const
    {
        double previous = levelDb (from, from + 0.001), largest = 0.0;
        for (double t = from + 0.001; t + 0.001 <= to; t += 0.001)
        {
            const double level = levelDb (t, t + 0.001);
            largest = std::max (largest, level - previous);
            previous = level;
        }
        return largest;
    }
};

Rendered renderTone (int monitor, std::optional<SideSettings> a, std::optional<SideSettings> b, bool realtime)
{
    Pass pass (monitor, a, b, realtime);
    return { pass.render ([] (std::int64_t n) { return tone ((double) n / rate); }), pass.told };
}

class SideBoundary : public ::testing::TestWithParam<BoundaryCase>
{
};
} // namespace

TEST_P (SideBoundary, EveryImpulseOfBothSidesComesAtTheLatencyTold)
{
    const auto& c = GetParam();
    Pass pass (c.monitor, c.a, c.b, c.realtime);
    const auto out = pass.render ([] (std::int64_t n) {
        for (const double t : impulseSeconds)
            if (n == (std::int64_t) (t * rate))
                return 0.5;
        return 0.0;
    });
    EXPECT_EQ (pass.processor.sides.selectedSide.load(), 1) << "the pass reached side B";
    for (const double t : impulseSeconds)
    {
        SCOPED_TRACE ("impulse at " + std::to_string (t) + " s");
        // Sought within 50 ms of where the latency told puts it, clear of its neighbours.
        const auto at = out.begin() + (std::ptrdiff_t) (t * rate);
        const auto margin = (std::ptrdiff_t) (0.05 * rate);
        const auto peak = std::max_element (at + pass.told - margin, at + pass.told + margin,
                                            [] (float x, float y) { return std::abs (x) < std::abs (y); });
        EXPECT_GT (std::abs (*peak), 1e-3f);
        const int delay = (int) (peak - at);
        EXPECT_GE (delay, pass.told);
        EXPECT_LE (delay, pass.told + (c.monitor < firstPickup ? 0 : (int) std::ceil (pickupResponseSeconds * rate)));
    }
    EXPECT_EQ (pass.crossing.allocations, 0);
    EXPECT_EQ (pass.crossing.deallocations, 0);
    EXPECT_EQ (pass.crossing.mutexLocks, 0);
}

TEST_P (SideBoundary, ASteadyToneGoesOnAcrossTheBoundaryAsEachSideAlonePlaysIt)
{
    const auto& c = GetParam();
    const auto both = renderTone (c.monitor, c.a, c.b, c.realtime);
    const auto sideA = renderTone (c.monitor, c.a, std::nullopt, c.realtime);
    const auto sideB = renderTone (c.monitor, std::nullopt, c.b, c.realtime);
    const double first = sideABegin + 0.1, last = passSeconds - (double) both.told / rate;
    for (double t = first; t + 0.01 <= last; t += 0.005)
        ASSERT_GT (both.levelDb (t, t + 0.01), -60.0) << "a 10 ms window from " << t << " s of the input";

    // The tone's own ripple between 1 ms windows, and the sides' gain apart, but no step.
    const double ripple = std::max (sideA.largestRiseDb (first, boundary), sideB.largestRiseDb (boundary, last));
    EXPECT_LE (both.largestRiseDb (first, last), ripple + std::abs (c.b.gainDb - c.a.gainDb) + 3.0);

    // Up to the boundary as side A alone plays, and from it as side B alone does.
    for (double t = boundary - 0.3; t + 0.02 <= boundary - 0.005; t += 0.01)
        EXPECT_NEAR (both.levelDb (t, t + 0.02), sideA.levelDb (t, t + 0.02), 0.5) << "side A's end at " << t << " s";
    for (double t = boundary + 0.005; t + 0.02 <= boundary + 0.3; t += 0.01)
        EXPECT_NEAR (both.levelDb (t, t + 0.02), sideB.levelDb (t, t + 0.02), 0.5) << "side B's start at " << t << " s";
}

// In real time the next side's model takes over a little before the boundary; a locate
// back from there plays the side left on, and the next pass over the boundary is whole.
TEST (SideBoundaryInRealtime, ALocateJustBeforeTheBoundaryLeavesTheNextCrossingWhole)
{
    Pass pass (hifi, SideSettings { 0, 0 }, SideSettings { 1, 0 }, true);
    constexpr double locateAt = boundary - 0.03, locateTo = 2.0;
    const auto locateFrame = (std::int64_t) (locateAt * rate) / blockSize * blockSize;
    const auto out = pass.render ([] (std::int64_t n) { return tone ((double) n / rate); },
                                  [&] (std::int64_t n) {
                                      if (n != locateFrame)
                                          return;
                                      EXPECT_TRUE (pass.processor.engine.hasTail()) << "side B's model took over ahead";
                                      pass.playHead.seconds = locateTo;
                                  },
                                  passSeconds + locateAt - locateTo);
    EXPECT_EQ (pass.processor.sides.selectedSide.load(), 1) << "the pass reached side B";
    const auto windowDb = [&out] (std::size_t first) {
        double sum = 0.0;
        for (auto i = first; i < first + (std::size_t) (0.01 * rate); ++i)
            sum += (double) out[i] * out[i];
        return 10.0 * std::log10 (sum / (0.01 * rate) + 1e-30);
    };
    // The side left fades back in within two seconds of the locate, and plays on from there
    // through the boundary into side B.
    const auto from = (std::size_t) (locateFrame + (std::int64_t) (2.0 * rate));
    for (auto i = from; i + (std::size_t) (0.01 * rate) + (std::size_t) pass.told < out.size(); i += (std::size_t) (0.005 * rate))
        ASSERT_GT (windowDb (i), -60.0) << "a 10 ms window " << (double) i / rate << " s into the render";
}

std::vector<BoundaryCase> boundaryCases()
{
    const BoundaryCase cases[] { { "SlowThenFaster", hifi, { 0, 0 }, { 1, 0 } },
                                 { "FastThenSlower", hifi, { 1, 0 }, { 0, 0 } },
                                 { "VariableThenFixedPitch", hifi, { 0, 0 }, { 1, 1 } },
                                 { "FixedThenVariablePitch", hifi, { 1, 1 }, { 0, 0 } },
                                 { "LatheInputGainsApart", latheInput, { 0, 0, 0.0 }, { 1, 0, 6.0 } } };
    std::vector<BoundaryCase> both;
    for (const bool realtime : { false, true })
        for (auto c : cases)
        {
            c.realtime = realtime;
            both.push_back (c);
        }
    return both;
}

INSTANTIATE_TEST_SUITE_P (Speeds, SideBoundary, ::testing::ValuesIn (boundaryCases()),
                          [] (const ::testing::TestParamInfo<BoundaryCase>& p) {
                              return std::string (p.param.realtime ? "Realtime" : "Offline") + p.param.name;
                          });
