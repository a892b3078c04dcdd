// Shared by the vertex shaders of the lit programs.
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 projectionMatrix;
uniform mat4 viewMatrix;
uniform mat4 modelMatrix;
uniform mat4 normalMatrix;
uniform vec3 lightPos, lightPos2, lightPos3, lightPos4;
out vec3 viewPosition;
out vec3 normal;
out vec3 worldPosition;
out vec3 worldNormal;
out vec3 light1, light2, light3, light4;

// Places the vertex and hands the lighting its view-space position, normal and lights, and
// the world-space position and normal the reflection needs.
void placeLitVertex()
{
    vec4 world = modelMatrix * vec4 (aPosition, 1.0);
    viewPosition = (viewMatrix * world).xyz;
    gl_Position = projectionMatrix * viewMatrix * world;
    normal = mat3 (normalMatrix) * aNormal;
    worldPosition = world.xyz;
    worldNormal = (modelMatrix * vec4 (aNormal, 1.0)).xyz;
    light1 = (viewMatrix * vec4 (lightPos, 1.0)).xyz;
    light2 = (viewMatrix * vec4 (lightPos2, 1.0)).xyz;
    light3 = (viewMatrix * vec4 (lightPos3, 1.0)).xyz;
    light4 = (viewMatrix * vec4 (lightPos4, 1.0)).xyz;
}
