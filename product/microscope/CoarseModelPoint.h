#pragma once

// One point of a disc side's coarse model as the microscope shows it, 195 per second of
// programme: all in metres (velocity in metres per second; land -1 when unknown).
struct CoarseModelPoint
{
    double radius = 0.0;
    double innerOffset = 0.0;
    double outerOffset = 0.0;
    double width = 0.0;
    double velocity = 0.0;
    double land = -1.0;
};
static_assert (sizeof (CoarseModelPoint) == 48, "coarse model points are six packed doubles");
