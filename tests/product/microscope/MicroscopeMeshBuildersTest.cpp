#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeMeshBuilder.h"
#include "product/microscope/MicroscopeMeshBuilders.h"

namespace
{
constexpr double twoPi = 6.283185307179586;

// A groove along the +y axis: point i at revolution 0 with the given edges.
GroovePoints grooveOf (std::vector<std::pair<double, double>> edges)
{
    GroovePoints points;
    for (const auto& [inner, outer] : edges)
        points.push_back ({ inner, outer, 0.0, 0.5 * (inner + outer) });
    return points;
}

// n points whose edges wander (no two edge steps alike), on one turn.
GroovePoints curvedGroove (std::size_t n)
{
    GroovePoints points;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto wobble = 2e-6 * std::sin (0.7 * (double) (i * i));
        points.push_back ({ 0.1 - 3.5e-5 + wobble, 0.1 + 3.5e-5 - wobble, (double) i / (double) n, 0.1 });
    }
    return points;
}

// The ribbon of the first n points with one step everywhere.
void buildUniformRibbon (GroovePoints points, std::size_t n, int step, MeshHandOver<StandardVertex>& out)
{
    buildGrooveRibbon (MicroscopeGroove::whole (std::move (points), n), GrooveRibbonDetail::uniform (step), out);
}

ArrayPair<StandardVertex> takeRibbon (const GroovePoints& points, std::size_t n, int step)
{
    MeshHandOver<StandardVertex> handOver;
    buildUniformRibbon (points, n, step, handOver);
    auto* pair = handOver.take();
    return pair != nullptr ? *pair : ArrayPair<StandardVertex> {};
}

float radiusOf (const StandardVertex& v) { return std::hypot (v.position[0], v.position[1]); }
float radiusOf (const CoarseVertex& v) { return std::hypot (v.position[0], v.position[1]); }
} // namespace

TEST (GrooveRibbon, TooFewPointsKeepNothingAndTwoPointsKeepTheFirst)
{
    EXPECT_EQ (takeRibbon (grooveOf ({}), 0, 1).vertices.size(), 0);
    EXPECT_EQ (takeRibbon (grooveOf ({ { 0.1, 0.10007 } }), 1, 1).vertices.size(), 0);

    const auto two = takeRibbon (grooveOf ({ { 0.1, 0.10007 }, { 0.2, 0.20007 } }), 2, 1);
    ASSERT_EQ (two.vertices.size(), 4);
    EXPECT_EQ (two.indices.size(), 0);
    EXPECT_FLOAT_EQ (radiusOf (two.vertices[0]), 0.1f); // P[0], not the average of both
}

// The cross-section: walls at 45 degrees down to a bottom 2R wide, R = 2.5 um from a
// width of 5 um up, F - 2.5 um below, and a V (both feet at the middle) at 2.5 um or less.
TEST (GrooveRibbon, CrossSectionFollowsTheGrooveWidth)
{
    struct Case
    {
        double width, halfBottom;
    };
    for (const auto& c : { Case { 70e-6, 2.5e-6 }, Case { 5e-6, 2.5e-6 }, Case { 4e-6, 1.5e-6 }, Case { 2.5e-6, 0.0 },
                           Case { 1e-6, 0.0 } })
    {
        SCOPED_TRACE (c.width);
        const auto ribbon = takeRibbon (grooveOf ({ { 0.1, 0.1 + c.width }, { 0.1, 0.1 + c.width } }), 2, 1);
        ASSERT_EQ (ribbon.vertices.size(), 4);
        const auto& a = ribbon.vertices[0].position;
        const auto& footA = ribbon.vertices[1].position;
        const auto& footB = ribbon.vertices[2].position;
        EXPECT_NEAR (footB[1] - footA[1], 2.0 * c.halfBottom, 2e-8);
        EXPECT_NEAR (footA[2], c.halfBottom - c.width / 2.0, 2e-8);
        EXPECT_NEAR (footA[1] - a[1], -footA[2], 2e-8); // 45 degrees
        EXPECT_EQ (ribbon.vertices[3].position[2], 0.0f);
    }
}

TEST (GrooveRibbon, IndicesJoinThreeQuadsPerSegment)
{
    const auto ribbon = takeRibbon (curvedGroove (4), 4, 1); // kept: P0, P1, P2
    ASSERT_EQ (ribbon.vertices.size(), 12);
    ASSERT_EQ (ribbon.indices.size(), 2 * 18);
    const std::uint32_t first[] = { 0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6 };
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ (ribbon.indices[i], first[i] + 0u) << i;
    EXPECT_EQ (ribbon.indices[18], 4u);
}

// The inner points' wall normals sum the face vectors on both sides; the walls slope at
// 45 degrees, so the inner wall's normal leans outwards over the groove and up.
TEST (GrooveRibbon, WallNormalsFaceIntoTheGroove)
{
    std::vector<std::pair<double, double>> edges (6, { 0.1, 0.10007 });
    auto points = grooveOf (edges);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].revolution = 1e-4 * (double) i;
    const auto ribbon = takeRibbon (points, points.size(), 1);
    ASSERT_GE (ribbon.vertices.size(), 12);
    const auto& innerWall = ribbon.vertices[8].normal; // kept point 2
    const auto& outerWall = ribbon.vertices[11].normal;
    EXPECT_GT (innerWall[1], 0.5f);
    EXPECT_LT (outerWall[1], -0.5f);
    EXPECT_NEAR (innerWall[2], std::sqrt (0.5f), 0.02f);
    EXPECT_NEAR (outerWall[2], std::sqrt (0.5f), 0.02f);
    EXPECT_EQ (ribbon.vertices[0].normal[2], 1.0f); // the first point keeps straight up
}

TEST (GrooveRibbon, StraightRunsAreJumpedAndCurvesDecimated)
{
    // 1000 points of constant edge slope: jumps of 221 points after the first point.
    std::vector<std::pair<double, double>> edges;
    for (int i = 0; i < 1000; ++i)
        edges.push_back ({ 0.1 + 1e-7 * i, 0.10007 + 1e-7 * i });
    const auto straight = takeRibbon (grooveOf (edges), edges.size(), 5);
    ASSERT_GE (straight.vertices.size(), 8);
    EXPECT_NEAR (radiusOf (straight.vertices[4]), 0.1f + 1e-7f * 221.0f, 2e-8f); // P[c - 1] after the jump
    EXPECT_NEAR (radiusOf (straight.vertices[8]), 0.1f + 1e-7f * 442.0f, 2e-8f);

    // A curve of the same length is decimated by the step, one kept point per 5.
    const auto curved = takeRibbon (curvedGroove (1000), 1000, 5);
    EXPECT_NEAR (curved.vertices.size() / 4, 1000 / 5 + 1, 2);
    EXPECT_LT (straight.vertices.size(), curved.vertices.size());
}

TEST (GrooveRibbon, AveragesTurnsOnTheCircle)
{
    auto points = grooveOf ({ { 0.1, 0.10007 }, { 0.1, 0.10007 }, { 0.1, 0.10007 }, { 0.1, 0.10007 }, { 0.1, 0.10007 } });
    points[1].revolution = 0.99;
    points[2].revolution = 1.01; // its fraction 0.01: the mean of both is the +y axis
    points[3].revolution = 0.5;
    const auto ribbon = takeRibbon (points, points.size(), 2);
    ASSERT_GE (ribbon.vertices.size(), 8);
    EXPECT_NEAR (ribbon.vertices[4].position[0], 0.0f, 1e-7f);
    EXPECT_GT (ribbon.vertices[4].position[1], 0.0f);
}

TEST (MeshHandOver, TwoBuildsBeforeATakeHandOverTheNewest)
{
    MeshHandOver<StandardVertex> handOver;
    buildUniformRibbon (curvedGroove (10), 10, 1, handOver);
    buildUniformRibbon (curvedGroove (4), 4, 1, handOver);
    auto* taken = handOver.take();
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (taken->vertices.size(), 12);
    EXPECT_EQ (handOver.take(), nullptr); // nothing new since
}

// The drawn build stays for a new context to upload; taking a newer one lets it go.
TEST (MeshHandOver, TheDrawnBuildStaysUntilANewerIsTaken)
{
    MeshHandOver<StandardVertex> handOver;
    buildUniformRibbon (curvedGroove (10), 10, 1, handOver);
    ASSERT_NE (handOver.take(), nullptr);
    const auto kept = handOver.drawnPair().vertices.size();
    EXPECT_GT (kept, 0);
    EXPECT_EQ (handOver.take(), nullptr);
    EXPECT_EQ (handOver.drawnPair().vertices.size(), kept);
    buildUniformRibbon (curvedGroove (4), 4, 1, handOver);
    ASSERT_NE (handOver.take(), nullptr);
    EXPECT_EQ (handOver.drawnPair().vertices.size(), 12);
}

// Meshes are built on the builder's own thread, which then asks for a frame; a request
// that has not started yet gives way to the next.
TEST (MicroscopeMeshBuilder, BuildsOffTheCallingThreadTheNewestRequest)
{
    MicroscopeMesh groove (false, false, false), discModel (false, true, true);
    std::atomic<int> frames { 0 };
    std::atomic<bool> elsewhere { true };
    const auto caller = std::this_thread::get_id();
    MicroscopeMeshBuilder builder (groove, discModel, [&]
    {
        elsewhere = elsewhere && std::this_thread::get_id() != caller;
        ++frames;
    });

    MicroscopeMeshBuilder::Request ribbon;
    ribbon.groove = std::make_shared<const MicroscopeGroove> (MicroscopeGroove::whole (curvedGroove (10), 10));
    builder.request (ribbon);
    ribbon.groove = std::make_shared<const MicroscopeGroove> (MicroscopeGroove::whole (curvedGroove (4), 4));
    builder.request (ribbon);
    builder.waitUntilIdle();
    const auto* built = groove.standard.take();
    ASSERT_NE (built, nullptr);
    EXPECT_EQ (built->vertices.size(), 12); // the newest, whether or not the first was built
    EXPECT_GE (frames.load(), 1);

    MicroscopeMeshBuilder::Request disc;
    disc.grooveMode = false;
    disc.coarsePoints = std::make_shared<const std::vector<CoarseModelPoint>>();
    disc.geometry = DiscModelGeometry::forDisc (2, 100.0 / 3.0, 195.0);
    builder.request (disc);
    builder.waitUntilIdle();
    EXPECT_NE (discModel.coarse.take(), nullptr);
    EXPECT_TRUE (elsewhere.load());
}

// A ribbon is as large as its groove: the builder keeps none aside for the next build, and
// a request without points hands over an empty build in place of the one drawn.
TEST (MicroscopeMeshBuilder, KeepsNoRibbonAsideAndLetsGoOfTheDrawnOne)
{
    MicroscopeMesh groove (false, false, false), discModel (false, true, true);
    MicroscopeMeshBuilder builder (groove, discModel, [] {});
    MicroscopeMeshBuilder::Request ribbon;
    ribbon.groove = std::make_shared<const MicroscopeGroove> (MicroscopeGroove::whole (curvedGroove (10), 10));
    for (int build = 0; build < 2; ++build) // the second replaces the first before a take
    {
        builder.request (ribbon);
        builder.waitUntilIdle();
        EXPECT_EQ (groove.standard.writePair().vertices.begin(), nullptr) << build;
        EXPECT_EQ (groove.standard.writePair().indices.begin(), nullptr) << build;
    }
    const auto* built = groove.standard.take();
    ASSERT_NE (built, nullptr);
    EXPECT_GT (built->indices.size(), 0);

    builder.request ({});
    builder.waitUntilIdle();
    const auto* released = groove.standard.take();
    ASSERT_NE (released, nullptr);
    EXPECT_EQ (released->vertices.begin(), nullptr);
    EXPECT_EQ (released->indices.size(), 0);
    EXPECT_EQ (groove.standard.writePair().vertices.begin(), nullptr);
}

TEST (MeshHandOver, AnEmptyBuildTakenLeavesNothingToDraw)
{
    MeshHandOver<CoarseVertex> handOver;
    buildDiscModel ({}, DiscModelGeometry::forDisc (2, 100.0 / 3.0, 195.0), handOver);
    auto* taken = handOver.take();
    ASSERT_NE (taken, nullptr);
    EXPECT_EQ (taken->indices.size(), 0);
}

namespace
{
ArrayPair<CoarseVertex> takeDiscModel (const std::vector<CoarseModelPoint>& points, int sizeIndex = 2)
{
    MeshHandOver<CoarseVertex> handOver;
    buildDiscModel (points, DiscModelGeometry::forDisc (sizeIndex, 100.0 / 3.0, 195.0), handOver);
    return *handOver.take();
}

std::vector<CoarseModelPoint> spiral (double from, double to, std::size_t n)
{
    std::vector<CoarseModelPoint> points;
    for (std::size_t i = 0; i < n; ++i)
        points.push_back ({ from + (to - from) * (double) i / (double) (n - 1), 1e-6, 2e-6, 6e-5, 0.1, 2e-5 });
    return points;
}

constexpr double pointsPerRevolution = 1.8 * 195.0;
} // namespace

TEST (DiscModel, RingsCarryTheirQuantitiesAndWalls)
{
    const auto model = takeDiscModel (spiral (0.12, 0.11, 3)); // inside the lead-in, outside the lead-out
    const auto leadIn = (int) std::ceil ((0.14885 - 0.12) / (0.0012 / pointsPerRevolution) - 1e-9);
    ASSERT_GT (model.vertices.size(), 2 * leadIn + 6);
    const auto& inner = model.vertices[2 * leadIn];
    const auto& outer = model.vertices[2 * leadIn + 1];
    EXPECT_NEAR (radiusOf (inner), 0.12 - (3e-5 - 1e-6), 1e-7);
    EXPECT_NEAR (radiusOf (outer), 0.12 + 3e-5 + 2e-6, 1e-7);
    EXPECT_FLOAT_EQ (inner.discEDV[0], 2e-6f);
    EXPECT_FLOAT_EQ (inner.discEDV[1], 6e-5f);
    EXPECT_FLOAT_EQ (inner.discEDV[2], 0.1f);
    EXPECT_FLOAT_EQ (inner.discEDV[3], 2e-5f);
}

TEST (DiscModel, LeadInRunsFromItsStartRadiusInwards)
{
    const auto model = takeDiscModel (spiral (0.14, 0.13, 10));
    const auto step = 0.0012 / pointsPerRevolution;
    const auto pairs = (int) std::ceil ((0.14885 - 0.14) / step - 1e-9);
    EXPECT_GE (radiusOf (model.vertices[1]) - 3.5e-5, 0.14885 - 1e-7); // the outermost pair comes first
    EXPECT_NEAR (radiusOf (model.vertices[2 * pairs - 2]), 0.14 + step - 3.5e-5, 1e-7);
    EXPECT_FLOAT_EQ (model.vertices[0].discEDV[1], 7e-5f);

    // A first point within one step of the start radius gets no lead-in.
    const auto close = takeDiscModel (spiral (0.14885 - 0.5 * step, 0.13, 10));
    EXPECT_NEAR (radiusOf (close.vertices[0]), 0.14885 - 0.5 * step - 2.9e-5, 1e-7);
}

TEST (DiscModel, LeadOutSpiralsDownAndCirclesAtItsEnd)
{
    // 12": the lead-out ends at 50 mm; the last ring at 60 mm.
    const auto rings = spiral (0.14885, 0.06, 20);
    const auto model = takeDiscModel (rings);
    const auto ringEnd = 2 * 20;
    const auto leadOut = model.vertices.size() - ringEnd;
    const auto spiralPairs = (int) std::ceil (0.01 / (0.0064 / pointsPerRevolution) - 1e-9);
    EXPECT_EQ (leadOut, 2 * (spiralPairs + 360 + 1));
    const auto& last = model.vertices.getReference (model.vertices.size() - 1);
    EXPECT_LT (radiusOf (last) - 3.5e-5, 0.05);
    EXPECT_NEAR (radiusOf (model.vertices.getReference (model.vertices.size() - 3)), 0.05 + 3.5e-5, 1e-7);
    EXPECT_FLOAT_EQ (last.discEDV[0], 1e-6f);

    // Strip indices: each triangle twice, once in each winding.
    EXPECT_EQ (model.indices.size(), 6 * (model.vertices.size() - 3));
    EXPECT_EQ (model.indices[3], 1u);
    EXPECT_EQ (model.indices[4], 3u);
    EXPECT_EQ (model.indices[5], 2u);
    EXPECT_EQ (model.indices[6], 1u);
}

TEST (DiscModel, NoRingsInsideTheInnermostGroove)
{
    // The first point inside the innermost groove (53.2 mm): only the lead-in.
    const auto onlyLeadIn = takeDiscModel (spiral (0.05, 0.049, 5));
    for (const auto& v : onlyLeadIn.vertices)
        EXPECT_FLOAT_EQ (v.discEDV[1], 7e-5f);
    EXPECT_NEAR (radiusOf (onlyLeadIn.vertices.getReference (onlyLeadIn.vertices.size() - 1)),
                 0.05 + 0.0012 / pointsPerRevolution + 3.5e-5, 1e-7);
}

TEST (DiscModel, NoSpeedBuildsAnEmptyModelInsteadOfAnEndlessSpiral)
{
    MeshHandOver<CoarseVertex> handOver;
    buildDiscModel (spiral (0.14, 0.13, 10), DiscModelGeometry::forDisc (2, 0.0, 195.0), handOver);
    EXPECT_EQ (handOver.take()->vertices.size(), 0);
}

TEST (DiscRim, HasItsBandsAndCounts)
{
    MeshHandOver<StandardVertex> handOver;
    buildDiscRimMesh (handOver, 0.15f);
    const auto& rim = *handOver.take();
    EXPECT_EQ (rim.vertices.size(), 5550);
    EXPECT_EQ (rim.indices.size(), 5907);

    EXPECT_FLOAT_EQ (radiusOf (rim.vertices[1]), 0.15f - 0.0023f);
    // The last band is the vertical edge, its outer ring facing straight out.
    const auto& edge = rim.vertices.getReference (rim.vertices.size() - 2);
    EXPECT_NEAR (radiusOf (edge), 0.15f, 1e-6f);
    EXPECT_FLOAT_EQ (edge.position[2], -6e-4f);
    EXPECT_NEAR (std::hypot (edge.normal[0], edge.normal[1]), 1.0f, 1e-5f);
    EXPECT_EQ (edge.normal[2], 0.0f);
    // Counter-clockwise seen from +z: the cap's first triangle turns left.
    const auto& a = rim.vertices[(int) rim.indices[0]].position;
    const auto& b = rim.vertices[(int) rim.indices[1]].position;
    const auto& c = rim.vertices[(int) rim.indices[2]].position;
    EXPECT_GT ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
}

// A builder told to stop (the view closing) ends the build in progress within a chunk of
// its work, publishing nothing: the stop is asked for as the first chunk is done, and no
// second chunk is read or built.
TEST (MicroscopeMeshBuilder, AStopEndsTheBuildInProgressAfterOneChunk)
{
    constexpr auto chunk = MicroscopeBuildStop::chunkPoints;
    const auto n = 10 * chunk;
    int asked = 0;
    const MicroscopeBuildStop stopAfterFirstChunk { [&asked] { return ++asked > 0; } };

    MeshHandOver<StandardVertex> ribbon;
    buildGrooveRibbon (MicroscopeGroove::whole (curvedGroove (n), n), GrooveRibbonDetail::uniform (1), ribbon, stopAfterFirstChunk);
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (ribbon.take(), nullptr);

    asked = 0;
    MeshHandOver<CoarseVertex> disc;
    std::vector<CoarseModelPoint> side (n, { 0.14, 1e-6, 2e-6, 6e-5, 0.1, 2e-5 });
    buildDiscModel (side, DiscModelGeometry::forDisc (2, 100.0 / 3.0, 195.0), disc, stopAfterFirstChunk);
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (disc.take(), nullptr);

    // The builder's own stop, asked for while it reads the groove the view needs in full.
    MicroscopeMesh grooveMesh (false, false, false), discModel (false, true, true);
    std::atomic<int> frames { 0 }, reads { 0 };
    std::unique_ptr<MicroscopeMeshBuilder> builder;
    MicroscopeMeshBuilder::Request request;
    request.need.detail = request.need.before = GrooveRibbonDetail::uniform (1);
    MicroscopeGroove::Need little;
    little.detail = little.before = GrooveRibbonDetail::uniform (64);
    const auto points = curvedGroove (n);
    request.groove = std::make_shared<const MicroscopeGroove> (MicroscopeGroove::bounded (
        points, n, little, [&] (std::size_t first, std::size_t count, GroovePoint* out)
        {
            builder->stop(); // before the count that lets the test destroy the builder
            ++reads;
            std::copy_n (points.begin() + (std::ptrdiff_t) first, count, out);
            return true;
        }));
    ASSERT_FALSE (request.groove->holdsAll (request.groove->blocksFor (request.need).needed));
    builder = std::make_unique<MicroscopeMeshBuilder> (grooveMesh, discModel, [&] { ++frames; });
    builder->request (request);
    // Bounded wait for the read to start; a stop before it would read nothing at all.
    for (int i = 0; i < 60000 && reads == 0; ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    builder.reset();
    EXPECT_EQ (reads.load(), 1);
    EXPECT_EQ (frames.load(), 0);
    EXPECT_EQ (grooveMesh.standard.take(), nullptr);
}
