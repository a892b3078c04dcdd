#vertex___
#version 330
#include "microscopeLitVertex.glsl"
in vec2 aUV;
out vec3 backNormal;
out vec2 uv;

void main()
{
    placeLitVertex();
    backNormal = mat3 (normalMatrix) * vec3 (0.0, 0.0, 1.0);
    uv = aUV;
}
#fragment___
#version 330
#include "microscopeCommon.glsl"
in vec3 viewPosition;
in vec3 normal;
in vec3 backNormal;
in vec2 uv;
in vec3 light1, light2, light3, light4;
uniform vec3 materialAmbientColour;
uniform vec3 materialSpecularColour;
uniform float materialShininess;
uniform sampler2D materialTex;
uniform bool flatShading;
uniform bool normalsMode;
out vec4 fragmentColour;

void main()
{
    vec3 n = gl_FrontFacing ? normalize (normal) : normalize (backNormal);
    vec3 v = normalize (-viewPosition);
    // The label picture carries the colour: the diffuse light is not tinted by a material.
    Surface s = Surface (materialAmbientColour, vec3 (1.0), materialSpecularColour, materialShininess);
    vec3 colour = fourLights (s, n, v, viewPosition, light1, light2, light3, light4) * texture (materialTex, uv).rgb;
    fragmentColour = vec4 (gammaCorrected (colour) * vignette(), 1.0);
}
