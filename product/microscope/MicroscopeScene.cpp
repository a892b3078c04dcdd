/*
 * Builds the triangle meshes around the groove and computes the light and camera values. The mesh
 * builders share one path: empty the write pair, add vertices and indices, then publish, which
 * comes last so that no half-built mesh is handed over. The light and camera functions keep no
 * state and depend on their arguments alone. Ring angles start at the negative y axis and run
 * counter-clockwise seen from above.
 */
#include "product/microscope/MicroscopeScene.h"

#include <algorithm>
#include <cmath>

namespace MicroscopeScene
{
namespace
{
using Point = std::array<float, 3>;

Point minus (Point a, Point b) { return { a[0] - b[0], a[1] - b[1], a[2] - b[2] }; }
Point cross (Point a, Point b) { return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] }; }

Point normalised (Point v)
{
    const auto length = std::sqrt (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector has no direction, and dividing by its length would give NaN, so it becomes
    // straight up.
    return length > 0.0f ? Point { v[0] / length, v[1] / length, v[2] / length } : Point { 0.0f, 0.0f, 1.0f };
}

StandardVertex vertex (Point p, Point n) { return { { p[0], p[1], p[2] }, { n[0], n[1], n[2] } }; }

template <typename Vertex>
ArrayPair<Vertex>& emptied (MeshHandOver<Vertex>& out)
{
    auto& pair = out.writePair();
    pair.vertices.clearQuick();
    pair.indices.clearQuick();
    return pair;
}
} // namespace

void buildBackgroundMesh (MeshHandOver<StandardVertex>& out)
{
    auto& pair = emptied (out);
    // Each face lists its corners counter-clockwise as seen from outside. Faces share no vertices,
    // because each needs its own normal.
    static constexpr float corners[6][4][3] = {
        { { 0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, 0.5f }, { -0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f } },
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, -0.5f, 0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f } },
        { { 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f }, { -0.5f, 0.5f, 0.5f } },
        { { -0.5f, 0.5f, 0.5f }, { -0.5f, 0.5f, -0.5f }, { -0.5f, -0.5f, -0.5f }, { -0.5f, -0.5f, 0.5f } },
        { { -0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, -0.5f }, { 0.5f, -0.5f, 0.5f }, { -0.5f, -0.5f, 0.5f } },
        { { 0.5f, -0.5f, -0.5f }, { -0.5f, -0.5f, -0.5f }, { -0.5f, 0.5f, -0.5f }, { 0.5f, 0.5f, -0.5f } }
    };
    for (std::uint32_t face = 0; face < 6; ++face)
    {
        for (const auto& c : corners[face])
            pair.vertices.add (vertex ({ c[0], c[1], c[2] }, { 0.0f, 0.0f, 1.0f }));
        const auto b = 4 * face;
        // Each triangle reversed (first and third swapped), to face into the box.
        pair.indices.add (b + 2, b + 1, b, b, b + 3, b + 2);
    }
    // Flat normals from each triangle's corners.
    for (int t = 0; t < pair.indices.size(); t += 3)
    {
        auto position = [&] (int k)
        {
            const auto& v = pair.vertices.getReference ((int) pair.indices[t + k]);
            return Point { v.position[0], v.position[1], v.position[2] };
        };
        // The first triangle has the edges (0, 1, 0) and (1, 1, 0), whose cross product (0, 0, -1)
        // points from z = 0.5 into the box. This replaces the placeholder normal of every vertex,
        // since the indices reach all four corners of a face.
        const auto n = normalised (cross (minus (position (1), position (0)), minus (position (2), position (0))));
        for (int k = 0; k < 3; ++k)
            std::copy (n.begin(), n.end(), pair.vertices.getReference ((int) pair.indices[t + k]).normal);
    }
    out.publish();
}

void buildSpindleMesh (MeshHandOver<StandardVertex>& out)
{
    auto& pair = emptied (out);
    constexpr float s = 0.41887903f, r1 = 0.0014287501f, r2 = 0.003571875f;
    const auto ring = [] (float r, float theta, float z) { return Point { r * std::sin (theta), -r * std::cos (theta), z }; };
    const auto outwards = [&] (float theta) { return normalised (ring (1.0f, theta, 0.0f)); };

    pair.vertices.add (vertex ({ 0.0f, 0.0f, 0.0143f }, { 0.0f, 0.0f, 1.0f }));
    // The rim takes indices 1 to 15. Its normals come from a ring at height 2, so they lean
    // outwards by less than a thousandth.
    for (int k = 0; k < 15; ++k)
        pair.vertices.add (vertex (ring (r1, (float) k * s, 0.0136f), normalised (ring (r1, (float) k * s, 2.0f))));
    for (std::uint32_t k = 1; k < 15; ++k)
        pair.indices.add (0u, k, k + 1);
    pair.indices.add (0u, 15u, 1u);

    // Adds a wall quad as two triangles with six vertices of their own, so its indices count up
    // from first. The normals ignore the slope and depend on the angle alone, so neighbouring
    // quads shade smoothly into each other.
    const auto addSide = [&] (float rTop, float zTop, float rBottom, float zBottom, float t0, float t1)
    {
        const auto first = (std::uint32_t) pair.vertices.size();
        pair.vertices.add (vertex (ring (rBottom, t1, zBottom), outwards (t1)), vertex (ring (rTop, t0, zTop), outwards (t0)),
                           vertex (ring (rBottom, t0, zBottom), outwards (t0)), vertex (ring (rTop, t1, zTop), outwards (t1)),
                           vertex (ring (rTop, t0, zTop), outwards (t0)), vertex (ring (rBottom, t1, zBottom), outwards (t1)));
        for (std::uint32_t i = 0; i < 6; ++i)
            pair.indices.add (first + i);
    };
    for (int k = 0; k < 15; ++k)
    {
        const auto t0 = (float) k * s, t1 = (float) (k + 1) * s;
        addSide (r1, 0.0136f, r2, 0.01f, t0, t1);
        addSide (r2, 0.01f, r2, 0.0f, t0, t1);
    }
    out.publish();
}

void buildLabelMesh (MeshHandOver<TexturedVertex>& out)
{
    auto& pair = emptied (out);
    // The mesh ends 0.5 mm inside labelRadius while the texture spans the full radius, so the rim
    // samples 0.0445 * 0.5 / 0.045 = 0.494 from the texture's centre.
    constexpr float labelRadius = 0.045f, rho = labelRadius - 0.0005f, k = 0.5f / labelRadius;
    pair.vertices.add ({ { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 1.0f }, { 0.5f, 0.5f } });
    for (int i = 0; i < 100; ++i)
    {
        const auto theta = (float) i * 0.06283186f;
        const auto x = rho * std::sin (theta), y = -rho * std::cos (theta);
        pair.vertices.add ({ { x, y, 0.0f }, { 0.0f, 0.0f, 1.0f }, { 0.5f + k * x, 0.5f + k * y } });
    }
    for (std::uint32_t i = 2; i <= 100; ++i)
        pair.indices.add (0u, i - 1, i);
    pair.indices.add (0u, 100u, 1u);
    out.publish();
}

void buildDiscTopMesh (MeshHandOver<StandardVertex>& out, float discRadius)
{
    auto& pair = emptied (out);
    // Half the side of a square whose corners lie at 0.9 of the radius: discRadius 0.15 gives a =
    // 0.0955 and corners 0.135 from the centre.
    const auto a = (float) (0.9 * (double) discRadius * std::sqrt (2.0) * 0.5);
    const Point up { 0.0f, 0.0f, 1.0f };
    pair.vertices.add (vertex ({ a, -a, 0.0f }, up), vertex ({ -a, -a, 0.0f }, up), vertex ({ -a, a, 0.0f }, up),
                       vertex ({ a, a, 0.0f }, up));
    pair.indices.add (2u, 1u, 0u, 0u, 3u, 2u);
    out.publish();
}

LightRecord fillLight()
{
    return { { 0.2294118f, 0.2023529f, 0.1882353f }, { 0.3772549f, 0.3341176f, 0.32f }, { 0.4792157f, 0.4329412f, 0.4235294f }, 2.5f };
}

MaterialRecord labelMaterial()
{
    return { { 0.2f, 0.2f, 0.2f }, { 0.1f, 0.1f, 0.1f }, { 0.001f, 0.001f, 0.001f }, 1.0f, 0.0f, {}, 0.0f, 0.0f };
}

MaterialRecord backgroundMaterial()
{
    return { { 0.06f, 0.06f, 0.06f }, { 0.06f, 0.06f, 0.06f }, { 0.01f, 0.01f, 0.01f }, 1.0f, 0.0f, {}, 0.0f, 0.0f };
}

float lightColourScale (int light, bool wireframe) { return wireframe && (light == 0 || light == 1) ? 0.1f : 1.0f; }

// Keeps the two key lights 0.5 from (a, 0, 0), mirrored in the plane x = a. With a = 0.1, c = 0, f
// = 30 and l = 0.5 they stand at about (-0.15, 0, 0.433) and (0.35, 0, 0.433).
std::array<std::array<float, 3>, 4> lightPositions (float a, float c, float f, float l, bool grooveMode)
{
    constexpr float pi = 3.14159265358979f;
    const auto azimuth = f * 0.01745f;
    // A height of 0.5 leaves the tilt as it is, while 0 and 1 shift it by 0.377 radians either
    // way. The limits are -81 and 162 degrees.
    const auto elevation = std::clamp (c + (l - 0.5f) * 2.0f * pi * 0.12f, -1.4137167f, 2.8274333f);
    const auto r = 0.5f * std::cos (elevation);
    const auto y = -0.5f * std::sin (elevation), z = r * std::cos (azimuth);
    return { { { a - r * std::sin (azimuth), y, z },
               { a + r * std::sin (azimuth), y, z },
               grooveMode ? std::array<float, 3> { -0.9f, -1.2f, 0.3f } : std::array<float, 3> { -1.5f, 1.5f, 1.5f },
               { 1.5f, -1.5f, 1.5f } } };
}

MicroscopeMatrix viewMatrix (float viewCentreRadius, float tilt, float distance)
{
    return MicroscopeMatrix::translation (-viewCentreRadius, 0.0f, -distance) * MicroscopeMatrix::rotationX (tilt);
}

std::array<float, 3> cameraPosition (float viewCentreRadius, float tilt, float distance)
{
    // Must stay in step with viewMatrix. The distance to (viewCentreRadius, 0, 0) is the same for
    // any tilt, and tilt 0 is straight above that point.
    return { viewCentreRadius, distance * std::sin (tilt), distance * std::cos (tilt) };
}

MicroscopeMatrix projectionMatrix (float lensZoom, float width, float height)
{
    // Half the width of the view at the near plane; v is half its height. With lensZoom 10 and
    // 1600 by 800 pixels they are 0.00005 and 0.000025, which gives scales of 2 and 4. The three
    // arguments must be positive.
    const auto h = 1.0f / (lensZoom * 2000.0f);
    const auto v = h * height / width;
    MicroscopeMatrix m;
    m.at (0, 0) = 0.0002f / (2.0f * h);
    m.at (1, 1) = 0.0002f / (2.0f * v);
    // In the usual OpenGL perspective form, this entry and the one at (2, 3) together set a near
    // plane of 0.0001 and a far plane of about 4.
    m.at (2, 2) = -1.0000501f;
    m.at (3, 2) = -1.0f;
    m.at (2, 3) = -0.00020000499f;
    return m;
}
} // namespace MicroscopeScene
