#pragma once

#include <array>

#include "product/microscope/MicroscopeHandOver.h"
#include "product/microscope/MicroscopeLighting.h"
#include "product/microscope/MicroscopeMatrix.h"

// The fixed scene around the groove: its meshes, lights, materials and camera, all in
// metres with the disc's top in the plane z = 0.
namespace MicroscopeScene
{
// The room: a cube [-0.5, 0.5]^3 whose faces turn inwards (24 vertices, 36 indices).
void buildBackgroundMesh (MeshHandOver<StandardVertex>& out);
// The centre spindle: cylinder, frustum and a shallow point, 15 segments (196, 225).
void buildSpindleMesh (MeshHandOver<StandardVertex>& out);
// The label disc of radius 44.5 mm, textured (101, 300).
void buildLabelMesh (MeshHandOver<TexturedVertex>& out);
// The disc's top: a square within 0.9 of the disc radius (4, 6).
void buildDiscTopMesh (MeshHandOver<StandardVertex>& out, float discRadius);

// The fill lights and the two materials a new context starts with.
LightRecord fillLight();
MaterialRecord labelMaterial();
MaterialRecord backgroundMaterial();

// Lights 1 and 2 are dimmed to a tenth while the groove shows as a wire frame.
float lightColourScale (int light, bool wireframe);

// The four light positions for the view centre radius A, the tilt C, the key lights'
// azimuth F (degrees) and height L.
std::array<std::array<float, 3>, 4> lightPositions (float viewCentreRadius, float tilt, float azimuthDegrees, float height,
                                                    bool grooveMode);

// The camera: looking at (A, 0, 0) from distance D, tilted by C; lens zoom E.
MicroscopeMatrix viewMatrix (float viewCentreRadius, float tilt, float distance);
std::array<float, 3> cameraPosition (float viewCentreRadius, float tilt, float distance);
MicroscopeMatrix projectionMatrix (float lensZoom, float width, float height);
} // namespace MicroscopeScene
