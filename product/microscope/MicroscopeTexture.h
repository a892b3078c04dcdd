#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <juce_opengl/juce_opengl.h>

// A texture of the microscope's scene and the context it was uploaded in.
struct MicroscopeTexture
{
    GLuint textureId = 0;
    int width = 0, height = 0; // allocated, powers of two
    juce::OpenGLContext* ownerContext = nullptr;
};

// A picture's texels ready for upload, as texturePixels gives them. A picture drawn with
// mipmaps also carries its smaller levels, made on the decoding thread: the driver's own
// mipmap generation takes a software renderer hundreds of milliseconds on its thread.
struct DecodedTexture
{
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    std::vector<DecodedTexture> levels; // level 1 on, each half the one before, down to 1 x 1

    static DecodedTexture of (const juce::Image& image);
    // Makes the levels of the picture padded to powers of two as an upload pads it (at the
    // top, transparent below): each texel is the mean of the two by two it stands for.
    void makeMipmaps();
};

// The scene's embedded pictures, each decoded once and kept while any microscope exists
// (about 33 MB), so a view shown again only uploads them. They are decoded on a thread of
// their own, so that a view shows its first frame without waiting for them.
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

    ~MicroscopePictures();

    // Any thread: the picture once it is decoded, otherwise nothing.
    const DecodedTexture* find (Picture picture);

    // Any thread: decodes, in the order above, the pictures not decoded yet; decoded runs on
    // the decoding thread after each picture (at once when all are decoded already).
    void decodeInBackground (std::function<void()> decoded);

private:
    void run();

    std::mutex lock;
    std::array<DecodedTexture, pictureCount> pictures;
    int decodedCount = 0;
    std::vector<std::function<void()>> listeners;
    std::atomic<bool> stopping { false };
    std::thread decoder;
};

// The scene's three textures: the environment and reflectivity cube maps and the label
// picture, uploaded one per frame as their pictures are decoded.
struct MicroscopeSceneTextures
{
    MicroscopeTexture environmentMap, reflectivityMap, labelTexture;

    // OpenGL thread, context current: uploads the next texture if its pictures are decoded.
    void uploadNext (MicroscopePictures& pictures);
    // OpenGL thread: whether the next texture's pictures are decoded, ready for uploadNext.
    bool nextIsReady (MicroscopePictures& pictures) const;
    // Any thread.
    bool complete() const { return uploaded == 3; }
    // OpenGL thread: deletes the textures; the next context uploads them again.
    void release();

private:
    std::atomic<int> uploaded { 0 };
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

// Uploads a picture and its levels as a 2D texture with mipmaps.
void uploadMipmappedTexture (MicroscopeTexture& texture, const DecodedTexture& picture);

// Deletes the texture when its context is the current one; otherwise leaves it alone.
void deleteTexture (MicroscopeTexture& texture);
