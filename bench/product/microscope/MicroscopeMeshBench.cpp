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
    const auto step = (int) state.range (0);
    for (auto _ : state)
    {
        buildGrooveRibbon (groove(), sidePoints, step, handOver);
        benchmark::DoNotOptimize (handOver.take());
    }
    state.SetItemsProcessed ((std::int64_t) state.iterations() * (std::int64_t) sidePoints);
}
BENCHMARK (BM_GrooveRibbonMesh)->Arg (1)->Arg (2)->Arg (3)->Arg (4)->Arg (5)->Arg (163)->Arg (511)->Arg (1638)->Unit (benchmark::kMillisecond);
} // namespace
