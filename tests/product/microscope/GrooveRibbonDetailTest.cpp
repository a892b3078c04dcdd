#include <cmath>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeMeshBuilders.h"

namespace
{
constexpr double pi = 3.14159265358979, rate = 44100.0, pointsPerTurn = 1.8 * rate;

// Four seconds at 33 1/3 rpm, 100 um pitch near 100 mm, swinging with a tone that glides
// from 500 Hz to 1.5 kHz.
GroovePoints toneGroove()
{
    GroovePoints points;
    for (int i = 0; i < 4 * (int) rate; ++i)
    {
        const auto t = i / rate;
        const auto centre = 0.1 - 1e-4 * i / pointsPerTurn + 2e-5 * std::sin (2.0 * pi * (500.0 + 125.0 * t) * t);
        points.push_back ({ centre - 3.25e-5, centre + 3.25e-5, i / pointsPerTurn, centre });
    }
    return points;
}

// A 608 x 487 view at a zoom, tilted as the page's default, on a groove point.
GrooveRibbonDetail::View viewOn (const GroovePoint& focus, float zoom, int step = 5)
{
    GrooveRibbonDetail::View view;
    view.step = step;
    view.zoom = zoom;
    view.tilt = -0.55;
    view.widthPixels = 608.0;
    view.heightPixels = 487.0;
    view.pointsPerRevolution = pointsPerTurn;
    view.focusRadius = focus.centre;
    view.focusTurn = focus.revolution;
    return view;
}

ArrayPair<StandardVertex> ribbonOf (const MicroscopeGroove& groove, const GrooveRibbonDetail& detail)
{
    MeshHandOver<StandardVertex> handOver;
    buildGrooveRibbon (groove, detail, handOver);
    auto* pair = handOver.take();
    return pair != nullptr ? *pair : ArrayPair<StandardVertex> {};
}

ArrayPair<StandardVertex> ribbonOf (const GroovePoints& points, const GrooveRibbonDetail& detail)
{
    return ribbonOf (MicroscopeGroove::whole (points, points.size()), detail);
}

// The first vertex of each kept point within distance of (x, y).
std::vector<std::array<float, 3>> edgesNear (const ArrayPair<StandardVertex>& ribbon, double x, double y, double distance)
{
    std::vector<std::array<float, 3>> edges;
    for (int i = 0; i < ribbon.vertices.size(); i += 4)
    {
        const auto& p = ribbon.vertices.getReference (i).position;
        if (std::hypot (p[0] - x, p[1] - y) < distance)
            edges.push_back ({ p[0], p[1], p[2] });
    }
    return edges;
}
} // namespace

// Close up, the view's part of the groove is built with the mesh quality's step on every
// turn in reach, the rest shrinks to a small share, and a rebuild for a view moved along the
// groove leaves what both views show exactly as it was.
TEST (GrooveRibbonDetail, WithinTheViewTheRibbonKeepsTheMeshQualityAndStaysPutAsTheViewMoves)
{
    const auto points = toneGroove();
    const auto& focus = points[points.size() * 3 / 4];
    const auto detail = GrooveRibbonDetail::forView (viewOn (focus, 4000.0f));
    ASSERT_LT (detail.reach, 0.01);

    const auto whole = ribbonOf (points, GrooveRibbonDetail::uniform (5));
    const auto viewed = ribbonOf (points, detail);
    EXPECT_LT (viewed.vertices.size(), whole.vertices.size() / 10);

    const auto x = -focus.centre * std::sin (2.0 * pi * focus.revolution), y = focus.centre * std::cos (2.0 * pi * focus.revolution);
    const auto shown = detail.reach - detail.margin;
    const auto near = edgesNear (viewed, x, y, shown);
    EXPECT_NEAR ((double) near.size(), (double) edgesNear (whole, x, y, shown).size(), 2.0);
    EXPECT_GT (near.size(), 50u);

    const auto& later = points[points.size() * 3 / 4 + 97];
    EXPECT_EQ (edgesNear (ribbonOf (points, GrooveRibbonDetail::forView (viewOn (later, 4000.0f))), x, y, shown), near);
}

// A ribbon serves a later view while that view stays within its reach, at about its scale,
// with the same mesh quality; one spanning the view before reaches it too.
TEST (GrooveRibbonDetail, ServesTheViewsItReachesAtTheirScale)
{
    const auto points = toneGroove();
    const auto& focus = points[points.size() / 2];
    const auto built = GrooveRibbonDetail::forView (viewOn (focus, 4000.0f));
    struct Case
    {
        const char* view;
        GrooveRibbonDetail::View next;
        bool served;
    };
    const Case cases[] = {
        { "the same", viewOn (focus, 4000.0f), true },
        { "a few points on", viewOn (points[points.size() / 2 + 20], 4000.0f), true },
        { "a tenth of a turn on", viewOn (points[points.size() / 2 + 8000], 4000.0f), false },
        { "closer", viewOn (focus, 9000.0f), false },
        { "farther", viewOn (focus, 1500.0f), false },
        { "another mesh quality", viewOn (focus, 4000.0f, 1), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (built.serves (GrooveRibbonDetail::forView (c.next)), c.served) << c.view;

    const auto moved = GrooveRibbonDetail::forView (viewOn (points[points.size() / 2 + 8000], 4000.0f));
    EXPECT_GT (moved.spanning (built).reach, built.reach + 0.01);
}

// Where a step of the mesh quality spans less than four pixels the steps grow to about four,
// and beyond the reach a turn keeps at least 256 segments.
TEST (GrooveRibbonDetail, StepsGrowWherePixelsHoldManyPoints)
{
    const auto points = toneGroove();
    const auto& focus = points[points.size() / 2];
    const auto& turnAway = points[points.size() / 2 + (std::size_t) pointsPerTurn / 2];
    auto whole = viewOn (focus, 10.0f);
    whole.focusRadius = 0.0;
    auto top = viewOn (focus, 32.0f);
    top.tilt = 0.0;
    const auto close = GrooveRibbonDetail::forView (viewOn (focus, 4000.0f));

    EXPECT_EQ (close.stepAt (focus), 5);
    EXPECT_EQ (close.stepAt (turnAway), (int) (pointsPerTurn / 256.0));
    // 608 pixels over 4000 / 32 mm: 4.9 pixels a millimetre, a point every 7.9 um.
    EXPECT_NEAR (GrooveRibbonDetail::forView (top).stepAt (turnAway), 4.0 * 1000.0 / 4.86 / 7.9, 4.0);
    EXPECT_GT (GrooveRibbonDetail::forView (whole).stepAt (turnAway), 25);
    EXPECT_EQ (GrooveRibbonDetail::uniform (3).stepAt (turnAway), 3);
}

// The points' own turn rate sets how far apart they lie, whatever the disc speed and rate
// say now: a groove turning every 2000 points has points 0.4 mm apart, which the default
// zoom shows two pixels apart, so the mesh quality's step holds. Points that do not turn at
// all give no rate, and the step never grows.
TEST (GrooveRibbonDetail, TurnRateComesFromThePoints)
{
    GroovePoints sparse;
    for (int i = 0; i < 20000; ++i)
        sparse.push_back ({ 0.12 - 3e-5, 0.12 + 3e-5, std::fmod (i / 2000.0, 1.0), 0.12 });
    const auto detail = GrooveRibbonDetail::forView (viewOn (sparse[10000], 32.0f))
                            .withPointsPerRevolution (GrooveRibbonDetail::measureTurnRate (sparse, sparse.size()));
    EXPECT_NEAR (detail.pointsPerRevolution, 2000.0, 1.0);
    EXPECT_EQ (detail.stepAt (sparse[5000]), 5);

    const GroovePoints still (100, GroovePoint { 0.1, 0.10007, 0.3, 0.1 });
    const auto stillRate = GrooveRibbonDetail::measureTurnRate (still, still.size());
    EXPECT_EQ (GrooveRibbonDetail::forView (viewOn (still[0], 32.0f)).withPointsPerRevolution (stillRate).stepAt (still[0]), 5);
}

// Kept for a close view, the groove holds a small share of its points, and its ribbon is
// the one the whole groove gives wherever the view can look, turns on either side included.
TEST (MicroscopeGroove, HoldsWhatTheViewShowsAndBuildsTheSameRibbonThere)
{
    const auto points = toneGroove();
    const auto whole = MicroscopeGroove::whole (points, points.size());
    const auto focusIndex = points.size() * 3 / 4;
    const auto& focus = points[focusIndex];
    const auto x = -focus.centre * std::sin (2.0 * pi * focus.revolution), y = focus.centre * std::cos (2.0 * pi * focus.revolution);
    struct Case
    {
        float zoom;
        double tilt;
        int step;
    };
    for (const auto& c : { Case { 1500.0f, -0.55, 5 }, Case { 4000.0f, -0.55, 1 }, Case { 16000.0f, 0.0, 1 }, Case { 4000.0f, -1.2, 2 } })
    {
        auto view = viewOn (focus, c.zoom, c.step);
        view.tilt = c.tilt;
        MicroscopeGroove::Need need;
        need.detail = need.before = GrooveRibbonDetail::forView (view);
        need.focus = focusIndex;
        const auto kept = MicroscopeGroove::bounded (points, points.size(), need, {});
        EXPECT_LT (kept.bytesHeld() * 5, points.size() * sizeof (GroovePoint)) << c.zoom;
        EXPECT_TRUE (kept.holds (focusIndex));

        const auto shown = need.detail.reach - need.detail.margin;
        ASSERT_LT (shown, 0.01) << c.zoom;
        const auto near = edgesNear (ribbonOf (kept, need.detail), x, y, shown);
        EXPECT_GT (near.size(), 50u) << c.zoom;
        EXPECT_EQ (near, edgesNear (ribbonOf (whole, need.detail), x, y, shown)) << c.zoom << " " << c.tilt;
    }
}

// Between the blocks it holds, the groove keeps the first point of each block and draws the
// points between straight from one to the next, the turn across its wrap the short way.
TEST (MicroscopeGroove, PointsNotHeldLieBetweenTheBlockStarts)
{
    constexpr auto block = MicroscopeGroove::blockPoints;
    GroovePoints points;
    for (std::size_t i = 0; i < 40 * block; ++i)
        points.push_back ({ 0.1 + 1e-6 * (double) i, 0.2, std::fmod (0.67 + 0.001 * (double) i, 1.0), 0.15 });
    MicroscopeGroove::Need need;
    need.detail = need.before = GrooveRibbonDetail::uniform ((int) block);
    need.focus = 20 * block;
    need.focusSpan = block / 2;
    const auto kept = MicroscopeGroove::bounded (points, points.size(), need, {});

    EXPECT_TRUE (kept.holds (0) && kept.holds (points.size() - 1) && kept.holds (need.focus));
    EXPECT_FALSE (kept.holds (5 * block));
    EXPECT_EQ (kept.holdsFocus (need), true);
    for (const auto i : { 5 * block + 3, 10 * block + 31 })
    {
        EXPECT_NEAR (kept.pointAt (i).innerEdge, points[i].innerEdge, 1e-12) << i;
        EXPECT_NEAR (kept.pointAt (i).revolution, points[i].revolution, 1e-12) << i;
    }
    EXPECT_EQ (kept.pointAt (need.focus).innerEdge, points[need.focus].innerEdge);
    EXPECT_FALSE (kept.holding ({}).has_value()); // nothing to read more from
}
