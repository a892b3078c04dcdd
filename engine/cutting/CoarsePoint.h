#pragma once

// Where the groove lies at one coarse point (metres; velocity in m/s).
struct CoarsePoint
{
    double radius = 0.0;      // groove centre
    double halfWidth = 0.0;   // minus half the groove width at the top (negative)
    double lateralMin = 0.0;  // smallest lateral (mid) excursion
    double lateralMax = 0.0;  // largest lateral excursion
    double verticalMin = 0.0; // smallest vertical (side) excursion
    double verticalMax = 0.0; // largest vertical excursion
    double velocity = 0.0;
};
