// Every monitor sounds at every rate the render tool takes, in both qualities, with the
// defects on or off, and an impulse comes out where the reported latency says: exactly
// for the lathe's own monitors, at every disc speed, and for the pickups no later than
// their own response delays its peak. Across the sides of a disc, each at its own speed
// and pitch mode, every impulse comes out at the one latency the host was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "DriverTestSupport.h"
#include "support/AudioThread.h"
#include "support/HostRender.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;

namespace
{
struct AlignmentCase
{
    double fs;
    int quality;
    bool defects; // wear, dust and noise
    int speed = 0; // DiscSpeed: 0 33 1/3, 1 45, 4 78 rpm; half a revolution of look-ahead
};

constexpr int monitorCount = 5, firstPickup = 2;
// The pickups' tip loss, resonances and tracing delay a peak by some 25 us at a side's
// outer groove (a sample at 44.1 kHz, nine at 384 kHz).
constexpr double pickupResponseSeconds = 30e-6;
constexpr double audible = 1e-3;

class MonitorAlignment : public drivertest::ProcessorFixture, public ::testing::WithParamInterface<AlignmentCase>
{
protected:
    FakePlayHead playHead;

    // The lathe rolls with the host's play head over one long side, the preview reported.
    void prepareRolling (int monitor)
    {
        const auto c = GetParam();
        rollOverOneLongSide (playHead, c.fs, monitor);
        set (Quality, c.quality);
        set (DiscSpeedRPM, c.speed);
        for (const int defect : { PickupDefectActive, PickupWearActive, PickupDustActive, PickupNoiseActive })
            set (defect, c.defects ? 1.0 : 0.0);
        prepare (c.fs);
    }

    ~MonitorAlignment() override { processor.setPlayHead (nullptr); }
};
} // namespace

TEST_P (MonitorAlignment, EveryMonitorSoundsAndItsImpulseComesAtTheLatency)
{
    const auto c = GetParam();
    for (int monitor = 0; monitor < monitorCount; ++monitor)
    {
        SCOPED_TRACE ("Pickup Type " + std::to_string (monitor));
        prepareRolling (monitor);
        const int latency = processor.getLatencySamples();
        const int lead = (int) (0.3 * c.fs);
        const auto out = impulseResponse (lead, lead + latency + 1024, false, &playHead);
        // Clicks of the dust may outdo the impulse: the peak is sought around the latency.
        const int reach = (int) std::ceil (0.001 * c.fs);
        const auto from = out.begin() + lead + latency - reach;
        const auto peak = std::max_element (from, from + 2 * reach, [] (double a, double b) { return std::abs (a) < std::abs (b); });
        EXPECT_GT (std::abs (*peak), audible);
        const int delay = (int) (peak - out.begin()) - lead;
        if (monitor < firstPickup)
            EXPECT_EQ (delay, latency);
        else if (! c.defects) // the lacquer's unevenness (Noise) is a wow of up to 0.45 ms
        {
            EXPECT_GE (delay, latency);
            EXPECT_LE (delay, latency + (int) std::ceil (pickupResponseSeconds * c.fs));
        }
    }
}

std::vector<AlignmentCase> alignmentCases()
{
    std::vector<AlignmentCase> cases;
    for (const double fs : { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
        for (const int quality : { 0, 1 })
            for (const bool defects : { false, true })
                cases.push_back ({ fs, quality, defects });
    // Speeds whose half revolution is no whole number of host samples at the oversampled rate.
    cases.push_back ({ 8000.0, 1, false, 1 });
    cases.push_back ({ 48000.0, 1, false, 4 });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (RatesQualitiesAndDefects, MonitorAlignment, ::testing::ValuesIn (alignmentCases()),
                          [] (const auto& testInfo) {
                              const auto& c = testInfo.param;
                              return std::to_string ((int) c.fs) + (c.quality == 0 ? "Eco" : "Precise")
                                     + (c.defects ? "Defects" : "Clean") + (c.speed == 0 ? "" : "Speed" + std::to_string (c.speed));
                          });

namespace
{
// A disc of two sides, each at its own speed and pitch mode, rolled through in one pass
// with the preview reported: offline, as an export runs, or in real time on an audio
// thread of its own, as a host plays. The host takes the latency it was told before the
// transport started for the whole pass.
struct SideCase
{
    const char* name;
    int monitor;
    int speedA, pitchA, speedB, pitchB; // DiscSpeedRPM (0 33 1/3, 1 45, 4 78 rpm) and PitchModePreset
    bool offline;
};

constexpr double sideRate = 48000.0;
constexpr int sideBlock = 512;
// Side A spans 1 s to 6 s, side B from 8 s: B is chosen from 6 s, two seconds before its
// begin, and the cut for it is in place well before its impulse.
constexpr double sideABegin = 1.0, sideAEnd = 6.0, sideBBegin = 8.0;
constexpr double impulseSeconds[] { 3.0, 10.0 };
constexpr double sidePassSeconds = 12.5;

class SidesAtTheirOwnSpeeds : public drivertest::ProcessorFixture, public ::testing::WithParamInterface<SideCase>
{
protected:
    FakePlayHead playHead;

    ~SidesAtTheirOwnSpeeds() override { processor.setPlayHead (nullptr); }

    void setSideSettings (int speed, int pitchMode)
    {
        set (DiscSpeedRPM, speed);
        set (PitchModePreset, pitchMode);
    }

    // Side A selected, the transport standing at the pass's start.
    void buildTwoSides()
    {
        const auto c = GetParam();
        processor.setPlayHead (&playHead);
        playHead.sampleRate = sideRate;
        playHead.seconds = 0.0;
        set (HostPlayHeadSync, 1.0);
        set (PickupType, c.monitor);
        set (ReportPreviewLatency, 1.0);
        for (const int defect : { PickupDefectActive, PickupWearActive, PickupDustActive, PickupNoiseActive })
            set (defect, 0.0);
        processor.setDataValue (ProcessorCommandId::SetProjectRange, juce::Array<juce::var> { sideABegin, sideAEnd });
        setSideSettings (c.speedA, c.pitchA);
        processor.setDataValue (ProcessorCommandId::AddSide, sideBBegin);
        processor.setDataValue (ProcessorCommandId::SelectSide, 1);
        setSideSettings (c.speedB, c.pitchB);
        processor.setDataValue (ProcessorCommandId::SelectSide, 0);
        processor.setNonRealtime (c.offline);
        prepare (sideRate, sideBlock);
    }

    // The left output of the whole pass, an impulse at each of impulseSeconds.
    std::vector<float> rollThroughBothSides()
    {
        std::vector<float> out;
        const auto render = [&] {
            juce::AudioBuffer<float> block (2, sideBlock);
            const auto total = (std::int64_t) (sidePassSeconds * sideRate);
            for (std::int64_t n = 0; n < total; n += sideBlock)
            {
                block.clear();
                for (const double t : impulseSeconds)
                    if (const auto at = (std::int64_t) (t * sideRate); at >= n && at < n + sideBlock)
                        for (int ch = 0; ch < 2; ++ch)
                            block.setSample (ch, (int) (at - n), 1.0f);
                testsupport::renderAsHost (processor, block, midi);
                playHead.seconds += sideBlock / sideRate;
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + sideBlock);
                // A host's audio thread renders no faster than real time while a new cut is made.
                if (processor.isModelRebuildPending())
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        };
        if (GetParam().offline)
            render();
        else
            testsupport::renderWhileMessageLoopRuns (render);
        return out;
    }
};
} // namespace

TEST_P (SidesAtTheirOwnSpeeds, EveryImpulseOfEverySideComesAtTheLatencyTold)
{
    buildTwoSides();
    const int told = processor.getLatencySamples();
    const auto out = rollThroughBothSides();
    EXPECT_EQ (processor.sides.selectedSide.load(), 1) << "the pass reached side B";
    for (std::size_t i = 0; i < std::size (impulseSeconds); ++i)
    {
        SCOPED_TRACE ("impulse at " + std::to_string (impulseSeconds[i]) + " s");
        // Sought up to the next impulse: a pickup plays one louder than another.
        const auto from = out.begin() + (std::ptrdiff_t) (impulseSeconds[i] * sideRate);
        const auto to = i + 1 < std::size (impulseSeconds) ? out.begin() + (std::ptrdiff_t) (impulseSeconds[i + 1] * sideRate)
                                                            : out.end();
        const auto peak = std::max_element (from, to, [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_GT (std::abs (*peak), audible);
        const int delay = (int) (peak - from);
        EXPECT_GE (delay, told);
        EXPECT_LE (delay, told + (GetParam().monitor < firstPickup ? 0 : (int) std::ceil (pickupResponseSeconds * sideRate)));
    }
    EXPECT_EQ (processor.latencyHoldBack.requestedLatency(), told) << "the latency wanted stays the one told";
}

INSTANTIATE_TEST_SUITE_P (
    Sides, SidesAtTheirOwnSpeeds,
    ::testing::Values (SideCase { "SlowThenFasterOffline", 1, 0, 0, 1, 0, true },
                       SideCase { "SlowThenFasterRealtime", 1, 0, 0, 1, 0, false },
                       SideCase { "FastThenSlowerRealtime", 0, 4, 0, 0, 0, false },
                       SideCase { "VariableThenFixedPitchOffline", 1, 0, 0, 0, 1, true },
                       SideCase { "FixedThenVariablePitchRealtime", 1, 1, 1, 1, 0, false },
                       SideCase { "SameSpeedRealtime", 1, 1, 0, 1, 0, false },
                       SideCase { "PickupSlowThenFasterOffline", 2, 0, 0, 1, 0, true }),
    [] (const ::testing::TestParamInfo<SideCase>& p) { return std::string (p.param.name); });
