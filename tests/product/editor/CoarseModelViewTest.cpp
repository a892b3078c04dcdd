/*
 * Checks how a placement model is turned into what the view draws: a record per point with radius,
 * width, velocity and land, and four series scaled to a peak of one. makeModel supplies points
 * whose radius shrinks evenly, so each expected value can be worked out from the index. The window
 * handed to build is the number of points in a revolution, and land compares points one window
 * apart.
 */
#include <gtest/gtest.h>

#include "product/editor/CoarseModelView.h"

namespace
{
CoarsePlacementModel::Ptr makeModel (int n, double step)
{
    CoarsePlacementModel::Ptr model (new CoarsePlacementModel());
    model->points.resize ((size_t) n + 10); // working space beyond the count is not read
    model->count = n;
    for (int i = 0; i < n; ++i)
        model->points[(size_t) i] = { 0.145 - i * step, -25e-6, -3e-6, 4e-6, -5e-6, 0.0, 0.1 + i * 0.001 };
    return model;
}
} // namespace

TEST (CoarseModelView, WindowPerSpeedAndNominalWidths)
{
    const int expected[] = { 351, 260, 702, 520, 150 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (CoarseModelView::pointsPerRevolution (CoarseModelView::rpmForSpeedIndex (i)), expected[i]) << i;

    EXPECT_DOUBLE_EQ (CoarseModelView::nominalGrooveWidth (false, false), 65e-6);
    EXPECT_DOUBLE_EQ (CoarseModelView::nominalGrooveWidth (true, false), 75e-6);
    EXPECT_DOUBLE_EQ (CoarseModelView::nominalGrooveWidth (false, true), 50.8e-6);
    EXPECT_DOUBLE_EQ (CoarseModelView::nominalGrooveWidth (true, true), 76.2e-6);
}

TEST (CoarseModelView, RecordsLandAndNormalisedSeries)
{
    auto model = makeModel (1000, 1e-7);
    CoarseModelView::Result view;
    CoarseModelView::build (*model, 351, view);

    ASSERT_EQ (view.points.size(), 1000u);
    const auto& p = view.points[400];
    // The two offsets add up to -30e-6. The sum is negative, hence the factor -2 that gives a
    // width of 60e-6.
    const double hw = -25e-6 + -5e-6;
    EXPECT_DOUBLE_EQ (p.radius, 0.145 - 400 * 1e-7);
    EXPECT_DOUBLE_EQ (p.width, -2 * hw);
    EXPECT_DOUBLE_EQ (p.velocity, 0.1 + 0.4);
    // Behind: inner edge of the turn before minus this outer edge.
    const auto inner = [&] (int k) { return 0.145 - k * 1e-7 + -3e-6 + hw; };
    const auto outer = [&] (int k) { return 0.145 - k * 1e-7 + 4e-6 - hw; };
    // One window back is point 49. The radius shrinks by 35.1e-6 over 351 points, less than the
    // 67e-6 the two edges take up, so this land is -31.9e-6: a negative value means overlap.
    EXPECT_DOUBLE_EQ (p.land, inner (400 - 351) - outer (400));
    // Ahead for the first turn, none where neither neighbour exists.
    EXPECT_DOUBLE_EQ (view.points[10].land, inner (10) - outer (361));

    EXPECT_EQ (view.series.getNumChannels(), 4);
    EXPECT_EQ (view.series.getNumSamples(), 1000);
    EXPECT_FLOAT_EQ (view.scales[0], 4e-6f);
    EXPECT_FLOAT_EQ (view.scales[2], (float) (0.1 + 0.999));
    // Each scale is the peak magnitude of its series, 1.099 for the velocity, so the scaled series
    // peaks at one.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_NEAR (view.series.getMagnitude (ch, 0, 1000), 1.0f, 1e-6f) << ch;
}

TEST (CoarseModelView, ShortModelsHaveNoLandAndZeroSeriesKeepScaleOne)
{
    // With 100 points and a window of 351 no point has a neighbour on either side, and land takes
    // the marker value -1.
    auto model = makeModel (100, 1e-7);
    CoarseModelView::Result view;
    CoarseModelView::build (*model, 351, view);
    for (auto& p : view.points)
        EXPECT_EQ (p.land, -1.0);

    CoarsePlacementModel::Ptr zero (new CoarsePlacementModel());
    zero->points.resize (50);
    zero->count = 50;
    CoarseModelView::build (*zero, 351, view);
    // A series of zeros has no peak to divide by; its scale stays one and the samples stay zero.
    EXPECT_EQ (view.scales[0], 1.0f);
    EXPECT_EQ (view.scales[1], 1.0f);
    EXPECT_EQ (view.series.getMagnitude (0, 0, 50), 0.0f);
}
