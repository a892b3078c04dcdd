#pragma once

#include <limits>

#include "engine/cutting/GrooveBuffer.h"

// How finely the groove ribbon follows its points, point by point. The ribbon can never
// show more than the view does: the mesh-quality step holds wherever the view can reach,
// unless a step there covers less than a pixel (a few in a far view); beyond the view's reach
// the steps grow with the distance. So the ribbon's size follows the view, not the length of the groove.
struct GrooveRibbonDetail
{
    // What the view looks like to the builder (targets, as the message thread sets them).
    struct View
    {
        int step = 1;                  // the mesh-quality step, at least 1
        double focusRadius = 0.0;      // radius of the point looked at (0: the disc's centre)
        double focusTurn = 0.0;        // its revolution position
        double tilt = 0.0;             // radians from looking straight down
        float zoom = 32.0f;
        bool dollyMode = false;
        double widthPixels = 0.0;      // the view's size in physical pixels
        double heightPixels = 0.0;
        double pointsPerRevolution = 0.0;
    };

    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    int step = 1;
    double focusX = 0.0, focusY = 0.0;    // the point looked at, on the disc (m)
    double reach = unlimited;             // no point farther than this from it can show (m)
    double margin = 0.0;                  // of the reach, what lets the view move before a rebuild (m)
    double pixelsPerMetre = unlimited;    // the most pixels a metre of groove can cover
    double pointsPerRevolution = 0.0;     // 0: steps never grow
    bool alignsSteps = false;             // each step ends on a multiple of itself (after point 1)

    // The same step everywhere.
    static GrooveRibbonDetail uniform (int step);
    static GrooveRibbonDetail forView (const View& view);

    // The points per revolution the first n points hold, whatever the disc speed and point
    // rate say now (0 when the points stand still).
    static double measureTurnRate (const GroovePoints& points, std::size_t n);
    // This detail with the points per revolution measured on its points (0: steps never
    // grow); one that never grows its steps stays so.
    GrooveRibbonDetail withPointsPerRevolution (double measured) const;

    // The decimation step at a point.
    int stepAt (const GroovePoint& point) const;

    bool operator== (const GrooveRibbonDetail& other) const;

    // Whether a ribbon built with this detail still shows the view next as finely as next
    // asks, without holding far more than next needs.
    bool serves (const GrooveRibbonDetail& next) const;

    // This detail stretched over the one before, so that a ribbon built for it also serves
    // the frames that still glide from the view before to this one.
    GrooveRibbonDetail spanning (const GrooveRibbonDetail& before) const;
};
