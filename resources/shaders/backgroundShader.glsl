#vertex___
#version 330
#include "microscopeLitVertex.glsl"
out vec3 cubeCoordinate;

void main()
{
    placeLitVertex();
    cubeCoordinate = aPosition;
}
#fragment___
#version 330
#include "microscopeCommon.glsl"
in vec3 viewPosition;
in vec3 normal;
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 cubeCoordinate;
in vec3 light1, light2, light3, light4;
uniform vec3 materialAmbientColour;
uniform vec3 materialDiffuseColour;
uniform vec3 materialSpecularColour;
uniform float materialShininess;
uniform samplerCube materialTex;
uniform samplerCube reflectivityTex;
out vec4 fragmentColour;

void main()
{
    vec3 n = normalize (normal);
    vec3 v = normalize (-viewPosition);
    Surface s = Surface (materialAmbientColour, materialDiffuseColour, materialSpecularColour, materialShininess);
    vec3 colour = fourLights (s, n, v, viewPosition, light1, light2, light3, light4) * texture (materialTex, cubeCoordinate).rgb;
    colour += texture (materialTex, parallaxCorrectedReflection (worldPosition, worldNormal)).rgb
            * texture (reflectivityTex, cubeCoordinate).rgb;
    fragmentColour = vec4 (gammaCorrected (colour) * vignette(), 1.0);
}
