#vertex___
#version 330
in vec3 aPosition;
in vec4 aDiscEDV;
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform vec2 resolution;
out vec4 discEDV;
out float across;     // 0 on the inner edge of a ring, 1 on its outer edge
out vec2 margins;     // pixels the ring is widened by inwards and outwards
out float landPixels; // the land to the next turn in pixels; huge when unknown

// The rings are a strip of (inner, outer) vertex pairs. Rings finer than a pixel would alias
// into streaks, so while the turns lie only a few pixels apart each ring is widened over its
// land up to the turn outside, so that together they tile the grooved area, and otherwise by
// half a pixel on both sides; the fragments fade it by how much of each pixel the rings cover.
void main()
{
    mat4 clipFromModel = projectionMatrix * viewMatrix * modelMatrix;
    vec4 clip = clipFromModel * vec4 (aPosition, 1.0);
    float radius = length (aPosition.xy);
    vec4 clipPerMetre = clipFromModel * vec4 (radius > 0.0 ? aPosition.xy / radius : vec2 (0.0), 0.0, 0.0);
    vec2 ndcPerMetre = (clipPerMetre.xy * clip.w - clip.xy * clipPerMetre.w) / (clip.w * clip.w);
    float pixelsPerMetre = clip.w > 0.0 ? length (ndcPerMetre * 0.5 * resolution) : 0.0;

    float width = aDiscEDV.y * pixelsPerMetre;
    landPixels = aDiscEDV.w < -0.5 ? 1.0e6 : max (aDiscEDV.w, 0.0) * pixelsPerMetre;
    margins = width + landPixels < 4.0 ? vec2 (0.0, landPixels) : vec2 (0.5);
    across = float (gl_VertexID % 2);
    float outwards = pixelsPerMetre > 0.0 ? (across > 0.5 ? margins.y : -margins.x) / pixelsPerMetre : 0.0;
    gl_Position = clip + outwards * clipPerMetre;
    discEDV = aDiscEDV;
}
#fragment___
#version 330
#include "microscopeCommon.glsl"
in vec4 discEDV;
in float across;
in vec2 margins;
in float landPixels;
uniform int coarseViewMode;
uniform vec3 coldColour;
uniform vec3 normalColour;
uniform vec3 hotColour;
uniform vec4 coldHotThesholds;
out vec4 fragmentColour;

// The length of [0, u] that rings of the given width, repeating every period from 0, cover.
float coveredUpTo (float u, float width, float period)
{
    float k = floor (u / period);
    return k * width + min (u - k * period, width);
}

// How much of a pixel across the rings at this fragment they cover: the exact share while
// their period spans a few pixels, their mean share once it nears a pixel.
float ringCoverage()
{
    float drawn = 1.0 / max (length (vec2 (dFdx (across), dFdy (across))), 1.0e-6);
    float width = max (drawn - margins.x - margins.y, 0.0);
    float period = max (width + landPixels, 1.0e-6);
    float mean = min (width / period, 1.0);
    if (period <= 2.0)
        return mean;
    float u = across * drawn - margins.x;
    float pixel = clamp (coveredUpTo (u + 0.5, width, period) - coveredUpTo (u - 0.5, width, period), 0.0, 1.0);
    return mix (mean, pixel, smoothstep (2.0, 4.0, period));
}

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
    fragmentColour = vec4 (gammaCorrected (colour * vignette()), ringCoverage());
}
