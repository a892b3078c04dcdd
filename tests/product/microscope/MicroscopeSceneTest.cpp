/*
 * Checks the calculations behind the microscope view without setting up an OpenGL context: mesh
 * sizes and orientation, light placement, camera matrices, the splitting of shader text and the
 * conversion of images to texture pixels. Mesh builders write into a hand-over object, from which
 * a small helper takes the finished vertex and index arrays. The other tests call the functions
 * directly and compare the results with worked values. The tests share no mutable state, so their
 * order does not matter.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeScene.h"
#include "product/microscope/MicroscopeShaders.h"
#include "product/microscope/MicroscopeTexture.h"

namespace
{
// Runs a builder against a local hand-over and returns what it delivered by value, so the arrays
// outlive the hand-over. The builder must have delivered a mesh, because the result of take() is
// dereferenced unchecked. Vertex comes first in the template list so that callers name it and
// leave Build to be deduced.
template <typename Vertex, typename Build>
ArrayPair<Vertex> built (Build&& build)
{
    MeshHandOver<Vertex> handOver;
    build (handOver);
    return *handOver.take();
}
} // namespace

TEST (MicroscopeScene, MeshesHaveTheirCounts)
{
    struct Case
    {
        const char* name;
        int vertices, indices;
        std::pair<int, int> counts;
    };
    const auto standard = [] (auto build)
    {
        const auto pair = built<StandardVertex> (build);
        return std::pair { pair.vertices.size(), pair.indices.size() };
    };
    // Kept whole rather than reduced to its counts, because the texture coordinates are checked
    // after the loop.
    const auto label = built<TexturedVertex> ([] (auto& out) { MicroscopeScene::buildLabelMesh (out); });
    // The background's 24 vertices are four for each of six faces, so corners are not shared and
    // each face can have its own normal; two triangles a face give 6 * 2 * 3 = 36 indices.
    const Case cases[] = {
        { "background", 24, 36, standard ([] (auto& out) { MicroscopeScene::buildBackgroundMesh (out); }) },
        { "spindle", 196, 225, standard ([] (auto& out) { MicroscopeScene::buildSpindleMesh (out); }) },
        { "label", 101, 300, { label.vertices.size(), label.indices.size() } },
        { "disc top", 4, 6, standard ([] (auto& out) { MicroscopeScene::buildDiscTopMesh (out, 0.15f); }) },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.counts.first, c.vertices) << c.name;
        EXPECT_EQ (c.counts.second, c.indices) << c.name;
    }
    // The label maps its edge onto the picture's inscribed circle, radius 0.4944.
    EXPECT_NEAR (std::hypot (label.vertices[1].uv[0] - 0.5f, label.vertices[1].uv[1] - 0.5f), 0.4944f, 1e-4f);
    // Here v alone differs from the centre by the whole radius, so together with the distance
    // check above this keeps u close to 0.5: the first rim vertex lies straight along the v axis.
    EXPECT_NEAR (label.vertices[1].uv[1], 0.5f - 0.4944445f, 1e-6f);
}

TEST (MicroscopeScene, BackgroundFacesTurnInwards)
{
    const auto box = built<StandardVertex> ([] (auto& out) { MicroscopeScene::buildBackgroundMesh (out); });
    for (const auto& v : box.vertices)
    {
        // For a unit normal this is the signed distance of the face's plane from the origin. A
        // corner at z = 0.5 with normal (0, 0, -1) gives -0.5 whatever its x and y; an outward
        // normal would give +0.5.
        const auto dot = v.normal[0] * v.position[0] + v.normal[1] * v.position[1] + v.normal[2] * v.position[2];
        EXPECT_FLOAT_EQ (dot, -0.5f); // straight back towards the middle of its face's opposite
    }
    // Counter-clockwise seen from inside: the first triangle of the top face, from below.
    const auto& a = box.vertices[(int) box.indices[0]].position;
    const auto& b = box.vertices[(int) box.indices[1]].position;
    const auto& c = box.vertices[(int) box.indices[2]].position;
    // This is the z component of the cross product of two triangle edges. Negative means clockwise
    // seen from above, hence counter-clockwise from below: (0, 0), (0, 1), (1, 0) gives 0 * 0 - 1
    // * 1 = -1.
    EXPECT_LT ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0.0f);
}

TEST (MicroscopeScene, LightPositions)
{
    constexpr float pi = 3.14159265358979f;
    struct Case
    {
        float a, c, f, l;
        bool groove;
        std::array<std::array<float, 3>, 4> expected;
    };
    // The tilt vanishes at a height of 0.5. At 0.46 it is -0.04 * 2 pi * 0.12, about -0.030 rad,
    // which puts the key lights at y of about +0.015.
    const auto e = 0.0f + (0.46f - 0.5f) * 2.0f * pi * 0.12f;
    // The expected values use the rounded degree factor 0.01745 on purpose: at 40 degrees an exact
    // pi / 180 would move x by about 5e-5, far beyond the tolerance of 1e-6.
    const Case cases[] = {
        // Azimuth 0: both key lights at one point above the view's centre.
        { 0.1f, 0.0f, 0.0f, 0.5f, true, { { { 0.1f, 0.0f, 0.5f }, { 0.1f, 0.0f, 0.5f }, { -0.9f, -1.2f, 0.3f }, { 1.5f, -1.5f, 1.5f } } } },
        // The default azimuth and height, mirrored left and right.
        { 0.1f, 0.0f, 40.0f, 0.46f, true,
          { { { 0.1f - 0.5f * std::cos (e) * std::sin (40.0f * 0.01745f), -0.5f * std::sin (e), 0.5f * std::cos (e) * std::cos (40.0f * 0.01745f) },
              { 0.1f + 0.5f * std::cos (e) * std::sin (40.0f * 0.01745f), -0.5f * std::sin (e), 0.5f * std::cos (e) * std::cos (40.0f * 0.01745f) },
              { -0.9f, -1.2f, 0.3f },
              { 1.5f, -1.5f, 1.5f } } } },
        // A tilt of -pi/2 stops at -0.45 pi; disc mode moves the first fill light.
        { 0.0f, -pi / 2.0f, 0.0f, 0.5f, false,
          { { { 0.0f, 0.5f * std::sin (1.4137167f), 0.5f * std::cos (1.4137167f) },
              { 0.0f, 0.5f * std::sin (1.4137167f), 0.5f * std::cos (1.4137167f) },
              { -1.5f, 1.5f, 1.5f },
              { 1.5f, -1.5f, 1.5f } } } },
    };
    for (const auto& c : cases)
    {
        const auto positions = MicroscopeScene::lightPositions (c.a, c.c, c.f, c.l, c.groove);
        for (size_t i = 0; i < 4; ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR (positions[i][k], c.expected[i][k], 1e-6f) << c.f << " light " << i << " axis " << k;
    }
}

TEST (MicroscopeScene, WireframeDimsOnlyTheKeyLights)
{
    // Light indices follow the order of lightPositions: 0 and 1 are the key lights, 2 and 3 the
    // fill lights.
    const std::tuple<int, bool, float> table[] = { { 0, true, 0.1f }, { 1, true, 0.1f }, { 2, true, 1.0f }, { 3, true, 1.0f },
                                                   { 0, false, 1.0f }, { 1, false, 1.0f } };
    for (const auto& [light, wireframe, scale] : table)
        EXPECT_EQ (MicroscopeScene::lightColourScale (light, wireframe), scale) << light << wireframe;
}

TEST (MicroscopeScene, CameraMatricesHaveTheirGoldenElements)
{
    // The horizontal scale is the vertical one times height over width, 8.0 * 480 / 600 = 6.4,
    // which keeps shapes undistorted. The depth elements fit the usual OpenGL perspective form
    // with a near plane of 0.0001 and a far plane of 4.
    const auto projection = MicroscopeScene::projectionMatrix (32.0f, 600.0f, 480.0f);
    const std::tuple<int, int, float> elements[] = { { 0, 0, 6.4f },         { 1, 1, 8.0f },  { 2, 2, -1.0000501f },
                                                     { 3, 2, -1.0f },        { 2, 3, -0.00020000499f }, { 2, 0, 0.0f },
                                                     { 3, 3, 0.0f },         { 0, 3, 0.0f } };
    for (const auto& [row, column, value] : elements)
        EXPECT_NEAR (projection.at (row, column), value, 1e-5f) << row << "," << column;

    // The last column holds the plain offsets, so the rotation about x is applied before the
    // translation. In the reverse order element (1, 3) would be 0.4 * sin (0.3), not 0.
    const auto view = MicroscopeScene::viewMatrix (0.1f, 0.3f, 0.4f);
    const std::tuple<int, int, float> viewElements[] = { { 0, 0, 1.0f }, { 1, 1, std::cos (0.3f) }, { 2, 1, std::sin (0.3f) },
                                                         { 1, 2, -std::sin (0.3f) }, { 2, 2, std::cos (0.3f) }, { 0, 3, -0.1f },
                                                         { 1, 3, 0.0f }, { 2, 3, -0.4f }, { 3, 3, 1.0f } };
    for (const auto& [row, column, value] : viewElements)
        EXPECT_NEAR (view.at (row, column), value, 1e-6f) << row << "," << column;

    // The camera sits where the view matrix puts the eye.
    const auto camera = MicroscopeScene::cameraPosition (0.1f, 0.3f, 0.4f);
    // The inverse view matrix maps the origin of eye space to the world, so its last column is the
    // eye: here (0.1, 0.4 * sin (0.3), 0.4 * cos (0.3)).
    const auto eye = view.inverted();
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR (camera[(size_t) k], eye.at (k, 3), 1e-6f);

    // Both camera modes agree at zoom 16 (tested through the render state elsewhere).
}

TEST (MicroscopeShaderText, SplitsAtItsMarkers)
{
    const juce::String text = "#vertex___\n#version 330\nvoid main() {}\n#fragment___\n#version 330\nout vec4 c;";
    EXPECT_EQ (extractVertexShader (text), "#version 330\nvoid main() {}\n");
    // The input has no final line break, but the extracted text must end with one.
    EXPECT_EQ (extractFragmentShader (text), "#version 330\nout vec4 c;\n");
    // A missing marker gives an empty string, not the other shader's text.
    EXPECT_EQ (extractFragmentShader ("#vertex___\n#version 330\n"), "");

    for (int label = 0; label < microscopeProgramCount; ++label)
    {
        // The cast relies on the program labels running from 0 to microscopeProgramCount - 1
        // without gaps.
        const auto source = embeddedShaderSource ((MicroscopeProgramLabel) label);
        // GLSL wants the version directive ahead of any other code, so the marker line must not be
        // left in the text.
        EXPECT_TRUE (extractVertexShader (source).startsWith ("#version 330\n")) << label;
        EXPECT_TRUE (extractFragmentShader (source).startsWith ("#version 330\n")) << label;
        // The apostrophe is outside GLSL's character set; the search covers the whole text,
        // including shader comments.
        EXPECT_FALSE (source.containsChar ('\'')) << label;
    }
}

TEST (MicroscopeTexture, PixelsTurnBottomRowFirstAndGainTheirAlpha)
{
    juce::Image rgb (juce::Image::RGB, 2, 2, true);
    rgb.setPixelAt (0, 0, juce::Colour (0xff102030)); // top left
    rgb.setPixelAt (1, 1, juce::Colour (0xff405060)); // bottom right
    const auto pixels = texturePixels (rgb);
    // Stops the test on a wrong size, since the lines below index without a bounds check.
    ASSERT_EQ (pixels.size(), 4u);
    // With rows flipped, pixel (x, y) lands at (height - 1 - y) * width + x: (1, 1) goes to 0 * 2
    // + 1 = 1 and (0, 0) to 1 * 2 + 0 = 2.
    EXPECT_EQ (pixels[1], 0xff405060u); // the bottom row comes first
    EXPECT_EQ (pixels[2], 0xff102030u);
    EXPECT_EQ (pixels[0], 0xff000000u);

    juce::Image grey (juce::Image::SingleChannel, 1, 1, true);
    grey.setPixelAt (0, 0, juce::Colour (0x80ffffff));
    // A single-channel image stores just the alpha, 0x80, which is repeated in all four bytes.
    EXPECT_EQ (texturePixels (grey).at (0), 0x80808080u);

    EXPECT_TRUE (texturePixels ({}).empty());

    // An exact power stays as it is, while one more pixel doubles the size: 1024 gives 1024, 1025
    // gives 2048.
    const std::pair<int, int> sizes[] = { { 1, 1 }, { 600, 1024 }, { 1000, 1024 }, { 1024, 1024 }, { 1025, 2048 }, { 256, 256 } };
    for (const auto& [n, power] : sizes)
        EXPECT_EQ (powerOfTwoAtLeast (n), power) << n;

    MicroscopeTexture none;
    deleteTexture (none); // no name: nothing to do, and no context needed
    EXPECT_EQ (none.textureId, 0u);
}
