#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "support/RepaintRecorder.h"
#include "product/widgets/LatheMeterTables.h"
#include "ui/displays/LevelMeterComponent.h"
#include "ui/foundations/Palettes.h"

namespace
{
constexpr float uiScale = 1.5f;

// The editor's output meter at 150 %, with the frame's dirty areas collected as JUCE would
// collect them for its next paint.
struct Meter
{
    Meter()
    {
        meter.setScale (uiScale);
        meter.setSize (juce::roundToInt (52 * uiScale), juce::roundToInt (292 * uiScale));
        lathemeters::configureOutputLevelMeter (meter, uiScale);
        image = juce::Image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
    }

    // Two frames of programme a few decibels apart, the holds steady.
    void store (int frame)
    {
        static constexpr float levels[2][8] = { { -9.0f, -7.5f, -3.0f, -2.0f, -12.0f, -10.5f, -6.0f, -5.0f },
                                                { -8.0f, -9.5f, -3.0f, -2.0f, -11.0f, -13.0f, -6.0f, -5.0f } };
        for (int slot = 0; slot < LevelMeterComponent::numSlots; ++slot)
            meter.setLevel (slot, levels[frame & 1][slot]);
    }

    LevelMeterComponent meter;
    testsupport::RepaintRecorder& repaints = testsupport::RepaintRecorder::attachTo (meter);
    juce::Image image;
};

// One frame: new levels, refresh, then the paint of the dirty areas only.
void BM_LevelMeterRefresh (benchmark::State& state)
{
    Meter m;
    int frame = 0;
    for (auto _ : state)
    {
        m.store (frame++);
        m.repaints.areas.clear();
        m.meter.refresh();

        juce::RectangleList<int> dirty;
        for (const auto& area : m.repaints.areas)
            dirty.add (area);
        juce::Graphics g (m.image);
        if (g.reduceClipRegion (dirty))
            m.meter.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_LevelMeterRefresh);

// The same frame painted whole, as without the partial refresh.
void BM_LevelMeterFullPaint (benchmark::State& state)
{
    Meter m;
    int frame = 0;
    for (auto _ : state)
    {
        m.store (frame++);
        juce::Graphics g (m.image);
        m.meter.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_LevelMeterFullPaint);

void BM_PlainFillOfMeterArea (benchmark::State& state)
{
    Meter m;
    for (auto _ : state)
    {
        juce::Graphics g (m.image);
        g.fillAll (MainPalette[9]);
    }
}
BENCHMARK (BM_PlainFillOfMeterArea);
} // namespace

GRAVORA_RATIO ("level meter refresh at 150 % / plain fill", "BM_LevelMeterRefresh", "BM_PlainFillOfMeterArea");
GRAVORA_RATIO ("level meter full paint at 150 % / plain fill", "BM_LevelMeterFullPaint", "BM_PlainFillOfMeterArea");
