// Every monitor sounds at every rate the render tool takes, in both qualities, with the
// defects on or off, and an impulse comes out where the reported latency says: exactly
// for the lathe's own monitors, at every disc speed, and for the pickups no later than
// their own response delays its peak.
#include <gtest/gtest.h>

#include <cmath>

#include "DriverTestSupport.h"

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
