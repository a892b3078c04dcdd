#include <cmath>

#include <benchmark/benchmark.h>

#include "product/microscope/MicroscopeMeshBuilders.h"

namespace
{
// A 20-minute 12" side at 33 1/3 rpm: 195 points per second from 146 mm inwards.
constexpr std::size_t sidePoints = 20 * 60 * 195;

const std::vector<CoarseModelPoint>& sideModel()
{
    static const auto points = []
    {
        std::vector<CoarseModelPoint> p;
        p.reserve (sidePoints);
        for (std::size_t i = 0; i < sidePoints; ++i)
        {
            const auto music = std::sin (0.001 * (double) i) * std::sin (0.37 * (double) i);
            p.push_back ({ 0.146 - 0.08 * (double) i / sidePoints, 2e-6 * music, 3e-6 * music, 6.5e-5, 0.1 * music, 2e-5 });
        }
        return p;
    }();
    return points;
}

// The same count of groove points: a wandering groove spiralling inwards.
const GroovePoints& groove()
{
    static const auto points = []
    {
        GroovePoints p;
        p.reserve (sidePoints);
        for (std::size_t i = 0; i < sidePoints; ++i)
        {
            const auto centre = 0.146 - 2e-9 * (double) i + 1e-5 * std::sin (0.05 * (double) i);
            const auto width = 6.5e-5 + 1e-5 * std::sin (0.011 * (double) i);
            p.push_back ({ centre - width / 2, centre + width / 2, (double) i / 1323.0, centre });
        }
        return p;
    }();
    return points;
}

void BM_DiscModelMesh (benchmark::State& state)
{
    MeshHandOver<CoarseVertex> handOver;
    const auto geometry = DiscModelGeometry::forDisc (2, 100.0 / 3.0, 195.0);
    for (auto _ : state)
    {
        buildDiscModel (sideModel(), geometry, handOver);
        benchmark::DoNotOptimize (handOver.take());
    }
    state.SetItemsProcessed ((std::int64_t) state.iterations() * (std::int64_t) sidePoints);
}
BENCHMARK (BM_DiscModelMesh)->Unit (benchmark::kMillisecond);

// The groove ribbon over as many points at each decimation step the view uses: mesh detail
// 1..5 and the automatic steps of zoom 100, 32 and 10.
void BM_GrooveRibbonMesh (benchmark::State& state)
{
    MeshHandOver<StandardVertex> handOver;
    const auto detail = GrooveRibbonDetail::uniform ((int) state.range (0));
    const auto whole = MicroscopeGroove::whole (groove(), sidePoints);
    for (auto _ : state)
    {
        buildGrooveRibbon (whole, detail, handOver);
        benchmark::DoNotOptimize (handOver.take());
    }
    state.SetItemsProcessed ((std::int64_t) state.iterations() * (std::int64_t) sidePoints);
}
BENCHMARK (BM_GrooveRibbonMesh)->Arg (1)->Arg (2)->Arg (3)->Arg (4)->Arg (5)->Arg (163)->Arg (511)->Arg (1638)->Unit (benchmark::kMillisecond);

// 18 s of groove as the lathe model records it (192 000 points per second at 33 1/3 rpm,
// 100 um pitch near 100 mm) with a 1 kHz tone of 25 um: 3.5 million points.
const GroovePoints& recordedGroove()
{
    static const auto points = []
    {
        constexpr double rate = 192000.0, pointsPerTurn = 1.8 * rate, pi = 3.14159265358979;
        GroovePoints p;
        p.reserve ((std::size_t) (18 * rate));
        for (std::size_t i = 0; i < (std::size_t) (18 * rate); ++i)
        {
            const auto turn = (double) i / pointsPerTurn;
            const auto centre = 0.1 - 1e-4 * turn + 2.5e-5 * std::sin (2.0 * pi * 1000.0 * (double) i / rate);
            p.push_back ({ centre - 3.25e-5, centre + 3.25e-5, turn, centre });
        }
        return p;
    }();
    return points;
}

// The ribbon of that groove at the mesh quality's step (first argument) in a 600 x 479
// view at a zoom (second argument, 0: the same step everywhere), tilted by 0.55, looking
// at its middle: the time of a build and the megabytes the driver gets.
void BM_GrooveRibbonForView (benchmark::State& state)
{
    const auto& points = recordedGroove();
    GrooveRibbonDetail::View view;
    view.step = (int) state.range (0);
    view.zoom = (float) state.range (1);
    view.tilt = 0.55;
    view.widthPixels = 600.0;
    view.heightPixels = 479.0;
    view.pointsPerRevolution = 1.8 * 192000.0;
    const auto& middle = points[points.size() / 2];
    view.focusRadius = view.zoom > 0.0f && view.zoom < 40.0f ? 0.0 : middle.centre;
    view.focusTurn = middle.revolution;
    const auto detail = view.zoom > 0.0f ? GrooveRibbonDetail::forView (view) : GrooveRibbonDetail::uniform (view.step);

    const auto groove = MicroscopeGroove::whole (points, points.size());
    MeshHandOver<StandardVertex> handOver;
    double megabytes = 0.0;
    for (auto _ : state)
    {
        buildGrooveRibbon (groove, detail, handOver);
        if (const auto* pair = handOver.take())
            megabytes = ((double) pair->vertices.size() * sizeof (StandardVertex) + (double) pair->indices.size() * 4.0) / 1048576.0;
    }
    state.counters["ribbonMB"] = megabytes;
}
BENCHMARK (BM_GrooveRibbonForView)
    ->Args ({ 5, 0 })->Args ({ 1, 0 })
    ->Args ({ 5, 10 })->Args ({ 5, 32 })->Args ({ 5, 600 })->Args ({ 5, 5000 })
    ->Args ({ 1, 32 })->Args ({ 1, 600 })->Args ({ 1, 5000 })
    ->Unit (benchmark::kMillisecond);
} // namespace
