#vertex___
#version 330
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;

void main()
{
    gl_Position = projectionMatrix * viewMatrix * modelMatrix * vec4 (aPosition, 1.0);
}
#fragment___
#version 330
#include "microscopeCommon.glsl"
out vec4 fragmentColour;

void main()
{
    vec3 colour = gl_FrontFacing ? vec3 (0.8) : vec3 (1.0, 0.5, 0.5);
    fragmentColour = vec4 (gammaCorrected (colour) * vignette(), 1.0);
}
