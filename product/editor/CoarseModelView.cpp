/*
 * Turns a side's coarse placement points into the numbers the statistics view draws. build
 * measures each point's land against the point one revolution away, stores a record for it, and
 * writes the same quantities as float series that it finally scales to their peaks. The window it
 * takes is a count such as pointsPerRevolution derives from a speed.
 */
#include "product/editor/CoarseModelView.h"

#include <cmath>

double CoarseModelView::rpmForSpeedIndex (int index)
{
    // An index outside the table takes the nearest end: -1 gives 33 1/3, 9 gives 78.
    static constexpr std::array<double, 5> table { 100.0 / 3.0, 45.0, 50.0 / 3.0, 22.5, 78.0 };
    return table[(size_t) juce::jlimit (0, (int) table.size() - 1, index)];
}

int CoarseModelView::pointsPerRevolution (double rpm)
{
    // At 45 rpm this is 60 / 45 x 195 = 260 points, at 78 rpm 150.
    return (int) std::floor (60.0 / rpm * pointRate + 0.5);
}

double CoarseModelView::nominalGrooveWidth (bool deep, bool imperial)
{
    if (imperial)
        return deep ? 76.2e-6 : 50.8e-6;
    return deep ? 75e-6 : 65e-6;
}

void CoarseModelView::build (const CoarsePlacementModel& model, int window, Result& result)
{
    const int n = juce::jlimit (0, (int) model.points.size(), (int) model.count);
    const auto& c = model.points;
    // The sum counts as negative for a groove with width: adding it moves the inner edge inwards,
    // subtracting it moves the outer edge outwards, and width below turns the sign round.
    const auto halfWidth = [&c] (int k) { return c[(size_t) k].halfWidth + c[(size_t) k].verticalMin; };
    const auto innerEdge = [&] (int k) { return c[(size_t) k].radius + c[(size_t) k].lateralMin + halfWidth (k); };
    const auto outerEdge = [&] (int k) { return c[(size_t) k].radius + c[(size_t) k].lateralMax - halfWidth (k); };

    result.points.assign ((size_t) n, CoarseModelPoint {});
    result.series.setSize (4, n, false, true, true);
    result.series.clear();
    for (int i = 0; i < n; ++i)
    {
        const auto& p = c[(size_t) i];
        // The first turn looks ahead, later ones look back. -1 stays where neither neighbour
        // exists: with 500 points and a window of 351, at points 149 to 350.
        double land = -1.0;
        if (i >= window)
            land = innerEdge (i - window) - outerEdge (i);
        else if (i + window < n)
            land = innerEdge (i) - outerEdge (i + window);
        const double width = -2.0 * halfWidth (i);
        result.points[(size_t) i] = { p.radius, p.lateralMin, p.lateralMax, width, p.velocity, land };

        const double values[] = { std::max (std::abs (p.lateralMin), std::abs (p.lateralMax)), width, p.velocity, land };
        for (int ch = 0; ch < 4; ++ch)
            result.series.setSample (ch, i, (float) values[ch]);
    }

    for (int ch = 0; ch < 4; ++ch)
    {
        // An all-zero or empty series keeps scale 1, so nothing divides by zero; otherwise a
        // sample times its scale gives the value back.
        const float peak = n > 0 ? result.series.getMagnitude (ch, 0, n) : 0.0f;
        result.scales[(size_t) ch] = peak > 0.0f ? peak : 1.0f;
        if (peak > 0.0f && 1.0f / peak != 1.0f)
            juce::FloatVectorOperations::multiply (result.series.getWritePointer (ch), 1.0f / peak, n);
    }
}
