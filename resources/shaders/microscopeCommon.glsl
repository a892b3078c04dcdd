// Shared by the fragment shaders of the microscope.
uniform vec2 resolution;
uniform vec3 cameraPos;
uniform vec3 lightAmbientColour, lightDiffuseColour, lightSpecularColour;
uniform float lightMaxDistance;
uniform vec3 lightAmbientColour2, lightDiffuseColour2, lightSpecularColour2;
uniform float lightMaxDistance2;
uniform vec3 lightAmbientColour3, lightDiffuseColour3, lightSpecularColour3;
uniform float lightMaxDistance3;
uniform vec3 lightAmbientColour4, lightDiffuseColour4, lightSpecularColour4;
uniform float lightMaxDistance4;

struct Surface
{
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float shininess;
};

// One point light with linear attenuation; n and v are unit vectors, all in view space.
vec3 pointLight (Surface s, vec3 n, vec3 v, vec3 p, vec3 lightPosition,
                 vec3 ambientColour, vec3 diffuseColour, vec3 specularColour, float maxDistance)
{
    vec3 ambient = ambientColour * s.ambient;
    vec3 l = normalize (lightPosition - p);
    vec3 diffuse = max (dot (n, l), 0.0) * diffuseColour * s.diffuse;
    vec3 h = normalize (l + v);
    vec3 specular = specularColour * s.specular * pow (max (dot (n, h), 0.0), s.shininess);
    float attenuation = maxDistance / length (lightPosition - p);
    return (ambient + diffuse + specular) * attenuation;
}

vec3 fourLights (Surface s, vec3 n, vec3 v, vec3 p, vec3 l1, vec3 l2, vec3 l3, vec3 l4)
{
    return pointLight (s, n, v, p, l1, lightAmbientColour, lightDiffuseColour, lightSpecularColour, lightMaxDistance)
         + pointLight (s, n, v, p, l2, lightAmbientColour2, lightDiffuseColour2, lightSpecularColour2, lightMaxDistance2)
         + pointLight (s, n, v, p, l3, lightAmbientColour3, lightDiffuseColour3, lightSpecularColour3, lightMaxDistance3)
         + pointLight (s, n, v, p, l4, lightAmbientColour4, lightDiffuseColour4, lightSpecularColour4, lightMaxDistance4);
}

// The direction to look up in a cube map shot from the origin for a reflection at the world
// position p with the (unnormalised) world normal n, corrected for a 2.4 m room.
vec3 parallaxCorrectedReflection (vec3 p, vec3 n)
{
    vec3 d = p - cameraPos;
    vec3 r = d - 2.0 * dot (n, d) * n;
    vec3 t1 = (vec3 (1.2) - p) / r;
    vec3 t2 = (vec3 (-1.2) - p) / r;
    vec3 tFar = max (t1, t2);
    float distance = min (min (tFar.x, tFar.y), tFar.z);
    return p + r * distance;
}

vec3 gammaCorrected (vec3 colour)
{
    return pow (max (colour, vec3 (0.0)), vec3 (1.0 / 2.2));
}

// Full brightness in the middle, half in the corners.
float vignette()
{
    vec2 q = gl_FragCoord.xy / resolution;
    float w = q.x * q.y * (1.0 - q.x) * (1.0 - q.y);
    return 0.5 + 0.5 * smoothstep (0.0, 0.00032, w);
}
