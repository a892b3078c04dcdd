#pragma once

#include <cstdint>
#include <vector>

#include <juce_opengl/juce_opengl.h>

// A texture of the microscope's scene and the context it was uploaded in.
struct MicroscopeTexture
{
    GLuint textureId = 0;
    int width = 0, height = 0; // allocated, powers of two
    juce::OpenGLContext* ownerContext = nullptr;
};

// The image's pixels as 32-bit ARGB, bottom row first (as OpenGL counts rows): RGB gets
// alpha 255, a single channel v becomes (v, v, v, v). Other formats give nothing.
std::vector<std::uint32_t> texturePixels (const juce::Image& image);

// The smallest power of two at least n (n > 0).
int powerOfTwoAtLeast (int n);

// Uploads an image into one face (0..5: +X, -X, +Y, -Y, +Z, -Z) of a cube map. A side that
// is not a power of two is padded: the image fills the top of the allocated area.
void uploadTexture (MicroscopeTexture& texture, const juce::Image& image, int face);

// Uploads an image as a 2D texture with mipmaps.
void uploadMipmappedTexture (MicroscopeTexture& texture, const juce::Image& image);

// Deletes the texture when its context is the current one; otherwise leaves it alone.
void deleteTexture (MicroscopeTexture& texture);

// The scene's three textures from the embedded images: the environment and reflectivity
// cube maps and the label picture.
void loadMicroscopeTextures (MicroscopeTexture& environmentMap, MicroscopeTexture& reflectivityMap,
                             MicroscopeTexture& labelTexture);
