#pragma once

#include <array>

// One point light of the microscope's scene.
struct LightRecord
{
    std::array<float, 3> ambient {}, diffuse {}, specular {};
    float maxDistance = 0.0f;
};

// One surface's material.
struct MaterialRecord
{
    std::array<float, 3> ambient {}, diffuse {}, specular {};
    float shininess = 0.0f;
    float reflectivity = 0.0f;
    std::array<float, 3> rimColour {};
    float rimThreshold = 0.9f;
    float rimAmount = 0.1f;
};
