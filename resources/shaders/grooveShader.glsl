#vertex___
#version 330
#include "microscopeLitVertex.glsl"
out vec3 backNormal;
out vec3 worldBackNormal;

void main()
{
    placeLitVertex();
    backNormal = mat3 (normalMatrix) * vec3 (0.0, 0.0, 1.0);
    worldBackNormal = (modelMatrix * vec4 (0.0, 0.0, 1.0, 1.0)).xyz;
}
#fragment___
#version 330
#include "microscopeCommon.glsl"
in vec3 viewPosition;
in vec3 normal;
in vec3 backNormal;
in vec3 worldPosition;
in vec3 worldNormal;
in vec3 worldBackNormal;
in vec3 light1, light2, light3, light4;
uniform vec2 isGroove;
uniform vec3 materialAmbientColour;
uniform vec3 materialDiffuseColour;
uniform vec3 materialSpecularColour;
uniform float materialShininess;
uniform float materialReflectivity;
uniform vec3 lightRimColour;
uniform float lightRimThres;
uniform float lightRimAmount;
uniform samplerCube reflectionTex;
out vec4 fragmentColour;

float linearstep (float a, float b, float x)
{
    return clamp ((x - a) / (b - a), 0.0, 1.0);
}

void main()
{
    vec3 n = gl_FrontFacing ? normalize (normal) : normalize (backNormal);
    vec3 v = normalize (-viewPosition);
    vec3 reflectionNormal = (! gl_FrontFacing && isGroove.x > 0.0) ? worldBackNormal : worldNormal;
    Surface s = Surface (materialAmbientColour, materialDiffuseColour, materialSpecularColour, materialShininess);
    vec3 colour = texture (reflectionTex, parallaxCorrectedReflection (worldPosition, reflectionNormal)).rgb * materialReflectivity
                + fourLights (s, n, v, viewPosition, light1, light2, light3, light4);
    if (gl_FrontFacing)
    {
        float rim = smoothstep (lightRimThres, 1.0, max (0.0, 1.0 - max (dot (v, n), 0.0)));
        float depth = gl_FragCoord.z / gl_FragCoord.w;
        colour += (1.0 - linearstep (0.0015, 0.008, depth)) * lightRimAmount * rim * lightRimColour;
    }
    fragmentColour = vec4 (gammaCorrected (colour) * vignette(), 1.0);
}
