#vertex___
#version 330
in vec3 aPosition;
in vec4 aDiscEDV;
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
out vec4 discEDV;

void main()
{
    gl_Position = projectionMatrix * viewMatrix * modelMatrix * vec4 (aPosition, 1.0);
    discEDV = aDiscEDV;
}
#fragment___
#version 330
#include "microscopeCommon.glsl"
in vec4 discEDV;
uniform int coarseViewMode;
uniform vec3 coldColour;
uniform vec3 normalColour;
uniform vec3 hotColour;
uniform vec4 coldHotThesholds;
out vec4 fragmentColour;

void main()
{
    float x = coarseViewMode == 0 ? discEDV.x : (coarseViewMode == 1 ? discEDV.y : (coarseViewMode == 2 ? discEDV.z : discEDV.w));
    vec4 t = coldHotThesholds;
    vec3 colour;
    if (x < t.x)
        colour = coldColour;
    else if (x < t.y)
        colour = mix (coldColour, normalColour, (x - t.x) / (t.y - t.x));
    else if (x < t.z)
        colour = normalColour;
    else if (x < t.w)
        colour = mix (normalColour, hotColour, (x - t.z) / (t.w - t.z));
    else
        colour = hotColour;
    fragmentColour = vec4 (gammaCorrected (colour * vignette()), 1.0);
}
