#vertex___
#version 330
out vec2 texturePosition;

// One quad over the whole viewport, from the vertex number alone; the rows of images run
// from the top.
void main()
{
    vec2 corner = vec2 (float (gl_VertexID & 1), float (gl_VertexID >> 1));
    texturePosition = vec2 (corner.x, 1.0 - corner.y);
    gl_Position = vec4 (corner * 2.0 - 1.0, 0.0, 1.0);
}
#fragment___
#version 330
uniform sampler2D overlayTex;
in vec2 texturePosition;
out vec4 fragmentColour;

void main()
{
    fragmentColour = texture (overlayTex, texturePosition);
}
