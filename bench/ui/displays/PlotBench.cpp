#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "ui/displays/FrequencyMagnitudeDisplay.h"

namespace
{
constexpr float benchScale = 1.5f;

// The frequency display at 150 % with the three layers fed as the editor feeds them, 100
// points each; two alternating sets of curves, so every frame has moved curves.
struct Frames
{
    Frames()
    {
        display.setSize (juce::roundToInt (457 * benchScale), juce::roundToInt (196 * benchScale));
        display.setScale (benchScale);
        image = juce::Image (juce::Image::ARGB, display.getWidth(), display.getHeight(), true);
        for (int i = 0; i < 100; ++i)
        {
            const double f = 20.0 * std::pow (1000.0, i / 99.0);
            x.push_back (f);
            for (int k = 0; k < 2; ++k)
                curves[k].push_back (1.0e-5 * (1.0 + 0.2 * k) * std::pow (1000.0 / (f + 100.0), 0.7) + 2.0e-6);
        }
    }

    void feed (int frame)
    {
        const auto& y = curves[frame & 1];
        const auto& other = curves[(frame + 1) & 1];
        display.setCurve (0, x.data(), y.data(), 100, 0, false);
        display.setCurve (1, x.data(), other.data(), 100, 1, true);
        display.setCurve (1, x.data(), y.data(), 100, 0, false);
        display.setCurve (2, x.data(), other.data(), 100, 0, false);
    }

    FrequencyMagnitudeDisplay display;
    std::vector<double> x, curves[2];
    juce::Image image;
};

// New curves and one repaint of the whole display: the buffered grid is reused, the
// layers are drawn afresh.
void BM_PlotRepaint150 (benchmark::State& state)
{
    Frames frames;
    int frame = 0;
    for (auto _ : state)
    {
        frames.feed (++frame);
        juce::Graphics g (frames.image);
        frames.display.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_PlotRepaint150);

// A repaint without new curves (the legend's cursor moved over the display): the cached
// grid and plot images are drawn again.
void BM_PlotRepaintUnchanged150 (benchmark::State& state)
{
    Frames frames;
    frames.feed (0);
    for (auto _ : state)
    {
        juce::Graphics g (frames.image);
        frames.display.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_PlotRepaintUnchanged150);

// The per-pixel recalculation alone, without painting.
void BM_PlotCurves150 (benchmark::State& state)
{
    Frames frames;
    int frame = 0;
    for (auto _ : state)
        frames.feed (++frame);
}
BENCHMARK (BM_PlotCurves150);

void BM_PlainFill150 (benchmark::State& state)
{
    Frames frames;
    for (auto _ : state)
    {
        juce::Graphics g (frames.image);
        g.fillAll (juce::Colour (0xff222222));
    }
}
BENCHMARK (BM_PlainFill150);

GRAVORA_RATIO ("plot repaint at 150 % / plain fill", "BM_PlotRepaint150", "BM_PlainFill150");
GRAVORA_RATIO ("plot repaint, curves unchanged, at 150 % / plain fill", "BM_PlotRepaintUnchanged150", "BM_PlainFill150");
GRAVORA_RATIO ("plot curves at 150 % / plain fill", "BM_PlotCurves150", "BM_PlainFill150");
} // namespace
