#include "product/microscope/MicroscopeMeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "product/processor/DiscGeometry.h"

namespace
{
// Just the vector arithmetic the builders need, in single precision as the vertices.
struct Vec
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec operator+ (Vec o) const { return { x + o.x, y + o.y, z + o.z }; }
    Vec operator- (Vec o) const { return { x - o.x, y - o.y, z - o.z }; }
    Vec operator* (float f) const { return { x * f, y * f, z * f }; }
    Vec operator/ (float f) const { return { x / f, y / f, z / f }; }
    Vec operator^ (Vec o) const { return { y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x }; }
    bool operator== (Vec o) const { return x == o.x && y == o.y && z == o.z; }
    float length() const { return std::sqrt (x * x + y * y + z * z); }
};

constexpr double twoPi = 6.283185307179586;

// A point at radius r and angle theta on the disc: theta 0 is +y, counter-clockwise from +z.
Vec onDisc (double r, double theta, double z = 0.0)
{
    return { (float) (-r * std::sin (theta)), (float) (r * std::cos (theta)), (float) z };
}

Vec normalised (Vec v)
{
    const auto length = v.length();
    return length > 0.0f ? v / length : Vec { 0.0f, 0.0f, 1.0f };
}

StandardVertex standardVertex (Vec p, Vec n)
{
    return { { p.x, p.y, p.z }, { n.x, n.y, n.z } };
}

Vec positionOf (const StandardVertex& v) { return { v.position[0], v.position[1], v.position[2] }; }

double fraction (double u) { return u - std::floor (u); }

// The face vector of (p0, p1, p2), unnormalised; straight up when two corners coincide.
Vec faceVector (Vec p0, Vec p1, Vec p2)
{
    if (p0 == p1 || p1 == p2 || p0 == p2)
        return { 0.0f, 0.0f, 1.0f };
    return (p1 - p0) ^ (p2 - p0);
}

struct KeptPoint
{
    float inner, outer, turn; // edge radii and revolution fraction
};

// The mean of count points from first: their edges, and their turn as a circular mean. A
// run longer than exactUpTo is averaged over evenly spread points of it, so that a coarse
// step costs no more than a fine one.
template <typename Points>
KeptPoint averagePoints (const Points& points, std::size_t first, std::size_t count, std::size_t exactUpTo)
{
    constexpr std::size_t sampledPoints = 32;
    const auto stride = count > std::max (exactUpTo, sampledPoints) ? count / sampledPoints : 1;
    const auto used = (count + stride - 1) / stride;
    float inner = 0.0f, outer = 0.0f;
    double sumCos = 0.0, sumSin = 0.0;
    for (auto i = first; i < first + count; i += stride)
    {
        inner += (float) (points[i].innerEdge / (double) used);
        outer += (float) (points[i].outerEdge / (double) used);
        const auto phi = twoPi * fraction (points[i].revolution);
        sumCos += std::cos (phi);
        sumSin += std::sin (phi);
    }
    auto turn = std::atan2 (sumSin / (double) used, sumCos / (double) used) / twoPi;
    if (turn < 0.0)
        turn += 1.0;
    return { inner, outer, (float) (turn >= 1.0 ? 0.0 : turn) };
}

// The length of the run of equal edge steps that starts at c, before n (0 when there is none).
std::size_t straightRun (const MicroscopeGroove& p, std::size_t c, std::size_t n)
{
    const auto da0 = p[c + 1].innerEdge - p[c].innerEdge;
    const auto db0 = p[c + 1].outerEdge - p[c].outerEdge;
    std::size_t k = 0;
    while (k <= 220 && c + k + 2 < n)
    {
        const auto da = p[c + k + 2].innerEdge - p[c + k + 1].innerEdge;
        const auto db = p[c + k + 2].outerEdge - p[c + k + 1].outerEdge;
        if (std::abs (da0 - da) > 4e-8 || std::abs (db0 - db) > 4e-8)
            break;
        k = k == 0 ? 2 : k + 1;
    }
    return k;
}

// The four vertices of a kept point: the edges at the surface and the feet of a groove
// whose walls slope at 45 degrees down to a flat bottom.
void appendCrossSection (juce::Array<StandardVertex>& vertices, const KeptPoint& kept)
{
    const auto theta = twoPi * (double) kept.turn;
    const auto a = onDisc (kept.inner, theta);
    const auto b = onDisc (kept.outer, theta);
    const auto width = (b - a).length();
    const auto halfBottom = width >= 5e-6f ? 2.5e-6f : std::max (width - 2.5e-6f, 0.0f);
    const auto middle = (a + b) * 0.5f;
    const auto foot = [&] (Vec edge)
    {
        const auto toEdge = edge - middle;
        const auto distance = toEdge.length();
        auto p = distance > 0.0f ? middle + toEdge * (halfBottom / distance) : middle;
        p.z = halfBottom - width * 0.5f;
        return p;
    };
    const Vec up { 0.0f, 0.0f, 1.0f };
    vertices.add (standardVertex (a, up), standardVertex (foot (a), up), standardVertex (foot (b), up),
                  standardVertex (b, up));
}

void addRibbonIndices (juce::Array<std::uint32_t>& indices, int keptCount)
{
    for (int j = 0; j + 1 < keptCount; ++j)
        for (int k = 0; k < 3; ++k)
        {
            const auto base = (std::uint32_t) (4 * j + k);
            indices.add (base, base + 1, base + 4, base + 1, base + 5, base + 4);
        }
}

// Smooth wall normals: each inner point takes the sum of the face vectors on both sides.
void setRibbonNormals (juce::Array<StandardVertex>& v, int keptCount)
{
    const auto face = [&] (int j, int first, int second, int next)
    {
        if (j == 0)
            return Vec { 0.0f, 0.0f, 1.0f };
        return faceVector (positionOf (v.getReference (4 * j + first)), positionOf (v.getReference (4 * j + second)),
                           positionOf (v.getReference (4 * j + next)));
    };
    for (int j = 1; j + 1 < keptCount; ++j)
    {
        const auto inner = normalised (face (j - 1, 0, 1, 4) + face (j, 0, 1, 4));
        const auto outer = normalised (face (j - 1, 2, 3, 6) + face (j, 2, 3, 6));
        for (int i = 0; i < 4; ++i)
        {
            const auto n = i < 2 ? inner : outer;
            auto& vertex = v.getReference (4 * j + i);
            vertex.normal[0] = n.x;
            vertex.normal[1] = n.y;
            vertex.normal[2] = n.z;
        }
    }
}
} // namespace

DiscModelGeometry DiscModelGeometry::forDisc (int sizeIndex, double rpm, double pointsPerSecond)
{
    using namespace DiscGeometry;
    DiscModelGeometry g;
    g.rpm = rpm;
    g.pointsPerSecond = pointsPerSecond;
    g.innermostGrooveRadius = radiusInMetres (lookup (discOutlines, sizeIndex).innermostGroove);
    g.leadInStartRadius = radiusInMetres (lookup (leadDiameters, sizeIndex).leadInStart);
    g.leadOutEndRadius = radiusInMetres (lookup (leadDiameters, sizeIndex).leadOutEnd);
    return g;
}

namespace
{
// Where the groove holds only the first point of each block: a kept point averages the
// first points of the blocks a step covers, up to the next block held. Returns where the
// walk goes on.
std::size_t keepBlockStarts (const MicroscopeGroove& groove, std::size_t c, const GrooveRibbonDetail& detail,
                             std::vector<KeptPoint>& kept)
{
    constexpr auto blockPoints = MicroscopeGroove::blockPoints;
    const auto& starts = groove.blockStarts();
    const auto first = c / blockPoints;
    const auto blocks = std::max<std::size_t> (1, (std::size_t) detail.stepAt (starts[first]) / blockPoints);
    auto end = first + 1;
    while (end < first + blocks && end < starts.size() && ! groove.holds (end * blockPoints))
        ++end;
    kept.push_back (averagePoints (starts, first, end - first, (std::size_t) detail.step));
    return std::min (end * blockPoints, groove.size() - 1);
}

// The walk over the points: the kept points of the ribbon, each a decimation step's
// average or the end of a straight run; no step reads past the held points it starts in.
// Nothing when stopped.
std::optional<std::vector<KeptPoint>> keptPoints (const MicroscopeGroove& groove, const GrooveRibbonDetail& detail,
                                                  const MicroscopeBuildStop& stop)
{
    const auto n = groove.size();
    std::vector<KeptPoint> kept;
    std::size_t c = 0, held = 0; // held: the end of the held points c lies in
    for (std::size_t steps = 1; n > 1 && c < n - 1; ++steps)
    {
        if (stop.at (steps))
            return std::nullopt;
        if (c >= held && (held = groove.heldEnd (c)) == c)
        {
            c = keepBlockStarts (groove, c, detail, kept);
            continue;
        }
        auto u = (c == 0 || c == n - 2) ? std::size_t { 1 } : (std::size_t) detail.stepAt (groove[c]);
        // Steps end on a grid of their own size, so a stretch looks the same whatever steps
        // came before it: rebuilds as the view moves leave what it shows alone.
        if (detail.alignsSteps && c > 0)
            u -= (c - 1) % u;
        auto d = std::min (n - c - 1, u);
        if (d > 1 && c + 1 + d == n)
            --d;
        d = std::min (d, held - c);

        const auto run = (c > 0 && c + 2 < held) ? straightRun (groove, c, held) : 0;
        if (run > d)
        {
            c += std::min (n - c - run, run);
            const auto& p = groove[c - 1];
            kept.push_back ({ (float) p.innerEdge, (float) p.outerEdge, (float) fraction (p.revolution) });
        }
        else
        {
            const auto m = std::min (n - c - d, d);
            kept.push_back (averagePoints (groove, c, m, (std::size_t) detail.step));
            c += m;
        }
    }
    return kept;
}
} // namespace

void buildGrooveRibbon (const MicroscopeGroove& groove, const GrooveRibbonDetail& detail,
                        MeshHandOver<StandardVertex>& out, const MicroscopeBuildStop& stop)
{
    const auto n = groove.size();
    const auto walked = keptPoints (groove, detail.withPointsPerRevolution (groove.measuredPointsPerRevolution()), stop);
    if (! walked)
        return;
    const auto& kept = *walked;
    const auto limit = (std::size_t) std::numeric_limits<int>::max() / 18;
    const auto keptCount = (int) std::min (kept.size(), limit);

    auto& pair = out.writePair();
    pair.vertices.clearQuick();
    pair.indices.clearQuick();
    // Exactly what the build needs; a groove of at least a step's points publishes even
    // when it keeps nothing.
    const auto vertexCount = keptCount > 0 ? 4 * keptCount : (4 * n >= (std::size_t) detail.step ? 4 : 0);
    pair.vertices.ensureStorageAllocated (vertexCount);
    pair.indices.ensureStorageAllocated (vertexCount / 2 * 9);

    // Nothing to build and no storage from an earlier build: keep the previous build.
    if (pair.vertices.begin() == nullptr || pair.indices.begin() == nullptr)
    {
        pair.release();
        return;
    }

    for (int j = 0; j < keptCount; ++j)
    {
        if (stop.at ((std::size_t) j))
        {
            pair.release();
            return;
        }
        appendCrossSection (pair.vertices, kept[(std::size_t) j]);
    }
    addRibbonIndices (pair.indices, keptCount);
    setRibbonNormals (pair.vertices, keptCount);
    out.publish();
}

namespace
{
constexpr double leadHalfWidth = 3.5e-5;
constexpr std::size_t maxSpiralPairs = 2'000'000; // guards the spirals against degenerate radii

void addPair (juce::Array<CoarseVertex>& vertices, double innerRadius, double outerRadius, double theta,
              const float (&edv)[4])
{
    for (const auto r : { innerRadius, outerRadius })
    {
        const auto p = onDisc (r, theta);
        vertices.add ({ { p.x, p.y, p.z }, { edv[0], edv[1], edv[2], edv[3] } });
    }
}
} // namespace

void buildDiscModel (const std::vector<CoarseModelPoint>& q, const DiscModelGeometry& geometry,
                     MeshHandOver<CoarseVertex>& out, const MicroscopeBuildStop& stop)
{
    auto& pair = out.writePair();
    pair.vertices.clearQuick();
    pair.indices.clearQuick();

    const auto pointsPerRevolution = 60.0 / geometry.rpm * geometry.pointsPerSecond;
    if (q.empty() || ! std::isfinite (pointsPerRevolution) || pointsPerRevolution <= 0.0)
    {
        out.publish();
        return;
    }
    const auto angle = [&] (double t)
    {
        const auto a = std::fmod (twoPi * t / pointsPerRevolution, twoPi);
        return a < 0.0 ? a + twoPi : a;
    };

    // Lead-in, built outwards from the first point, then laid in front of the rings.
    const auto r0 = q.front().radius;
    const auto leadInStep = 0.0012 / pointsPerRevolution;
    if (geometry.leadInStartRadius > r0 + leadInStep)
    {
        juce::Array<CoarseVertex> leadIn;
        const float edv[4] = { 0.0f, 7e-5f, 0.0f, 1e-4f };
        for (std::size_t k = 1; k <= maxSpiralPairs; ++k)
        {
            const auto rho = r0 + leadInStep * (double) k;
            addPair (leadIn, rho + leadHalfWidth, rho - leadHalfWidth, angle (-(double) k), edv);
            if (rho >= geometry.leadInStartRadius)
                break;
        }
        // Reversed pair by pair, so the strip runs from the outermost pair inwards with
        // each pair's inner vertex first.
        pair.vertices.ensureStorageAllocated (leadIn.size() + 2 * (int) q.size());
        for (int i = leadIn.size() - 1; i >= 0; --i)
            pair.vertices.add (leadIn.getReference (i));
    }

    pair.vertices.ensureStorageAllocated (pair.vertices.size() + 2 * (int) q.size() + 2 * 1024);
    std::size_t i = 0;
    for (; i < q.size() && q[i].radius >= geometry.innermostGrooveRadius; ++i)
    {
        if (stop.at (i))
        {
            pair.release();
            return;
        }
        const auto& p = q[i];
        const float edv[4] = { (float) std::max (std::abs (p.innerOffset), std::abs (p.outerOffset)), (float) p.width,
                               (float) p.velocity, (float) p.land };
        addPair (pair.vertices, p.radius - (p.width / 2.0 - p.innerOffset), p.radius + p.width / 2.0 + p.outerOffset,
                 angle ((double) i), edv);
    }

    if (i > 0 && q[i - 1].radius >= geometry.leadOutEndRadius)
    {
        const auto rLast = q[i - 1].radius;
        const auto leadOutStep = 0.0064 / pointsPerRevolution;
        const float edv[4] = { 1e-6f, 7e-5f, 0.0f, 1e-4f };
        int clamped = 0;
        for (std::size_t l = 0; l <= maxSpiralPairs; ++l)
        {
            auto rho = rLast - leadOutStep * (double) l;
            if (clamped < 360 && rho < geometry.leadOutEndRadius)
            {
                rho = geometry.leadOutEndRadius;
                ++clamped;
            }
            addPair (pair.vertices, rho - leadHalfWidth, rho + leadHalfWidth, angle ((double) (i + l)), edv);
            if (rho < geometry.leadOutEndRadius)
                break;
        }
    }

    // Written in place: a side holds hundreds of thousands of pairs.
    const auto v = pair.vertices.size();
    pair.indices.resize (std::max (0, 6 * (v - 3)));
    auto* index = pair.indices.getRawDataPointer();
    for (std::uint32_t c = 0; (int) c + 3 < v; ++c, index += 6)
    {
        index[0] = c;
        index[1] = c + 1;
        index[2] = c + 2;
        index[3] = c + 1;
        index[4] = c + 3;
        index[5] = c + 2;
    }
    out.publish();
}

void buildDiscRimMesh (MeshHandOver<StandardVertex>& out, float discRadius)
{
    constexpr int segments = 179;
    const double d = discRadius;
    auto& pair = out.writePair();
    pair.vertices.clearQuick();
    pair.indices.clearQuick();

    const Vec up { 0.0f, 0.0f, 1.0f };
    const auto angleOf = [] (int k) { return twoPi / segments * k; };
    pair.vertices.add (standardVertex ({}, up));
    for (int k = 0; k < segments; ++k)
        pair.vertices.add (standardVertex (onDisc (d - 0.0023, angleOf (k)), up));
    for (std::uint32_t j = 2; j <= segments; ++j)
        pair.indices.add (0u, j - 1, j);
    pair.indices.add (0u, (std::uint32_t) segments, 1u);

    // Each band: its inner and outer ring (radius, z) and the normal kinds at each:
    // 0 = mostly up, tilted inwards; 1 = the 45-degree bevel; 2 = straight out.
    struct Band
    {
        double fromRadius, fromZ, toRadius, toZ;
        int fromNormal, toNormal;
    };
    static constexpr Band bands[] = { { -0.0023, 0.0, -0.0019, 0.0, 0, 0 },
                                      { -0.0019, 0.0, -0.0005, 1e-4, 0, 0 },
                                      { -0.0005, 1e-4, -0.0002, -1.8e-4, 0, 1 },
                                      { -0.0002, -1.8e-4, 0.0, -4e-4, 1, 1 },
                                      { 0.0, -4e-4, 0.0, -6e-4, 1, 2 } };
    const auto normalAt = [up] (int kind, double theta)
    {
        const Vec outwards { (float) -std::sin (theta), (float) std::cos (theta), 0.0f };
        return kind == 0 ? normalised (up * 18.0f - outwards) : (kind == 1 ? normalised (outwards + up) : outwards);
    };
    for (const auto& band : bands)
        for (int k = 0; k < segments; ++k)
        {
            const auto t0 = angleOf (k), t1 = angleOf (k + 1);
            const auto from = [&] (double t) { return standardVertex (onDisc (d + band.fromRadius, t, band.fromZ), normalAt (band.fromNormal, t)); };
            const auto to = [&] (double t) { return standardVertex (onDisc (d + band.toRadius, t, band.toZ), normalAt (band.toNormal, t)); };
            const auto first = (std::uint32_t) pair.vertices.size();
            pair.vertices.add (from (t0), to (t0), to (t1), from (t0), to (t1), from (t1));
            for (std::uint32_t i = 0; i < 6; ++i)
                pair.indices.add (first + i);
        }
    out.publish();
}
