#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include <juce_opengl/juce_opengl.h>

// A texture of the microscope's scene and the context it was uploaded in.
struct MicroscopeTexture
{
    GLuint textureId = 0;
    int width = 0, height = 0; // allocated, powers of two
    juce::OpenGLContext* ownerContext = nullptr;
};

// A picture's texels ready for upload, as texturePixels gives them.
struct DecodedTexture
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;

    static DecodedTexture of (const juce::Image& image);
};

// The scene's embedded pictures, each decoded once on first use and kept while any
// microscope exists (about 33 MB), so a view shown again only uploads them.
class MicroscopePictures
{
public:
    enum Picture
    {
        walls,
        stripLights,
        ceiling,
        floor,
        reflectivityBlack,
        reflectivityFloor,
        label,
        pictureCount
    };

    // Any thread.
    const DecodedTexture& get (Picture picture);

private:
    std::mutex lock;
    std::array<DecodedTexture, pictureCount> decoded;
};

// The image's pixels as 32-bit ARGB, bottom row first (as OpenGL counts rows): RGB gets
// alpha 255, a single channel v becomes (v, v, v, v). Other formats give nothing.
std::vector<std::uint32_t> texturePixels (const juce::Image& image);

// The smallest power of two at least n (n > 0).
int powerOfTwoAtLeast (int n);

// Uploads an image into one face (0..5: +X, -X, +Y, -Y, +Z, -Z) of a cube map. A side that
// is not a power of two is padded: the image fills the top of the allocated area.
void uploadTexture (MicroscopeTexture& texture, const DecodedTexture& picture, int face);
void uploadTexture (MicroscopeTexture& texture, const juce::Image& image, int face);

// Uploads a picture as a 2D texture with mipmaps.
void uploadMipmappedTexture (MicroscopeTexture& texture, const DecodedTexture& picture);

// Deletes the texture when its context is the current one; otherwise leaves it alone.
void deleteTexture (MicroscopeTexture& texture);

// The scene's three textures from the embedded pictures: the environment and reflectivity
// cube maps and the label picture.
void loadMicroscopeTextures (MicroscopePictures& pictures, MicroscopeTexture& environmentMap, MicroscopeTexture& reflectivityMap,
                             MicroscopeTexture& labelTexture);
