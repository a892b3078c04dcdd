#pragma once

// A disc plan as a user reads it back: every side's span and markers.
#include <ostream>
#include <vector>

#include "product/processor/SideStringStates.h"
#include "tests/product/processor/ProcessorTestSupport.h"

namespace processortest
{
struct SidePlan
{
    double begin, end;
    MarkerSet markers;

    bool operator== (const SidePlan& o) const { return begin == o.begin && end == o.end && markers == o.markers; }
};

inline std::ostream& operator<< (std::ostream& out, const SidePlan& side)
{
    out << "[" << side.begin << ", " << side.end << "] markers";
    for (const double m : side.markers)
        out << " " << m;
    return out;
}

// Every side as a save would keep it (the live side strings go into the selected side first).
inline std::vector<SidePlan> readSides (VmrGravoraVeAudioProcessor& p)
{
    std::vector<SidePlan> sides;
    p.storeSideSettings();
    for (const auto& side : p.sides.discSides)
        sides.push_back ({ side.begin, side.end, side.markers });
    return sides;
}

// The markers of the selected side, as the marker panel sets them.
inline void setMarkers (VmrGravoraVeAudioProcessor& p, const MarkerSet& markers)
{
    writeMarkersToState (markers, p.controller);
    command (p, ProcessorCommandId::MarkersChanged);
}
} // namespace processortest
