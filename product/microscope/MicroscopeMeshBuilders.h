#pragma once

#include <vector>

#include "engine/cutting/GrooveBuffer.h"
#include "product/microscope/CoarseModelPoint.h"
#include "product/microscope/MicroscopeBuildStop.h"
#include "product/microscope/GrooveRibbonDetail.h"
#include "product/microscope/MicroscopeGroove.h"
#include "product/microscope/MicroscopeHandOver.h"

// The radii (m) and rates a disc-model build needs.
struct DiscModelGeometry
{
    double rpm = 100.0 / 3.0;
    double pointsPerSecond = 195.0;
    double innermostGrooveRadius = 0.0;
    double leadInStartRadius = 0.0;
    double leadOutEndRadius = 0.0;

    // The radii of a disc size (0 = 7", 1 = 10", 2 = 12"; out-of-range sizes clamp).
    static DiscModelGeometry forDisc (int sizeIndex, double rpm, double pointsPerSecond);
};

// The groove ribbon, decimated point by point as the detail says, and block by block
// where the groove holds only each block's first point: three quads per segment (inner
// wall, bottom, outer wall). Publishes into the hand-over; with nothing to build and no
// storage left from an earlier build, or when stopped, publishes nothing.
void buildGrooveRibbon (const MicroscopeGroove& groove, const GrooveRibbonDetail& detail,
                        MeshHandOver<StandardVertex>& out, const MicroscopeBuildStop& stop = {});

// The coarse model of a disc side as one strip of (inner, outer) pairs, with its lead-in
// and lead-out spirals, drawn from both sides. Publishes unless stopped (an empty model too).
void buildDiscModel (const std::vector<CoarseModelPoint>& points, const DiscModelGeometry& geometry,
                     MeshHandOver<CoarseVertex>& out, const MicroscopeBuildStop& stop = {});

// The disc's rim solid for the disc radius (m): a flat cap, a bead, a bevel and the edge.
void buildDiscRimMesh (MeshHandOver<StandardVertex>& out, float discRadius);
