/*
 * Decodes the microscope's pictures on a background thread and uploads them as GL textures.
 * MicroscopePictures decodes in a fixed order and counts the finished ones under a lock;
 * MicroscopeSceneTextures asks for them through find and uploads one texture per uploadNext call,
 * in the context that is current there. A picture is not written again once it is counted. Pixels
 * keep one form throughout: 32-bit words, bottom row first, with padding to a power of two below
 * and to the right of the picture.
 */
#include "product/microscope/MicroscopeTexture.h"

#include "BinaryData.h"

using namespace juce::gl;

namespace
{
void clearErrors()
{
    // glGetError hands out one pending error per call, so it is called until none is left. The
    // limit ends the loop where it keeps reporting an error, as it can without a current context.
    for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Allocates the power-of-two area of target and puts the pixels at its top.
void upload (MicroscopeTexture& texture, GLenum target, int w, int h, const std::vector<std::uint32_t>& pixels)
{
    texture.width = powerOfTwoAtLeast (w);
    texture.height = powerOfTwoAtLeast (h);
    if (texture.width == w && texture.height == h)
    {
        glTexImage2D (target, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        return;
    }
    // A 300 by 200 picture gets a 512 by 256 texture and starts at row 56, so its top edge meets
    // the texture's top. The texture's width and height record the allocated size, not the
    // picture's.
    glTexImage2D (target, 0, GL_RGBA, texture.width, texture.height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexSubImage2D (target, 0, 0, texture.height - h, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
}
} // namespace

std::vector<std::uint32_t> texturePixels (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    const auto w = image.getWidth(), h = image.getHeight();
    std::vector<std::uint32_t> pixels ((size_t) w * (size_t) h);
    for (int y = 0; y < h; ++y)
    {
        // GL takes the bottom row first while images store the top row first, so with four rows,
        // row 0 goes to row 3.
        auto* row = pixels.data() + (size_t) (h - 1 - y) * (size_t) w;
        for (int x = 0; x < w; ++x)
        {
            const auto* p = data.getPixelPointer (x, y);
            switch (image.getFormat())
            {
                case juce::Image::ARGB: row[x] = reinterpret_cast<const juce::PixelARGB*> (p)->getNativeARGB(); break;
                case juce::Image::RGB:
                {
                    const auto* rgb = reinterpret_cast<const juce::PixelRGB*> (p);
                    // Packs the pixel as 0xAARRGGBB with full alpha. In little-endian memory that
                    // is blue, green, red, alpha, the order GL_BGRA reads.
                    row[x] = 0xff000000u | ((std::uint32_t) rgb->getRed() << 16) | ((std::uint32_t) rgb->getGreen() << 8)
                             | rgb->getBlue();
                    break;
                }
                // The multiplication copies the byte into all four channels: 0x80 becomes
                // 0x80808080.
                case juce::Image::SingleChannel: row[x] = 0x01010101u * *p; break;
                case juce::Image::UnknownFormat:
                default: return {};
            }
        }
    }
    return pixels;
}

DecodedTexture DecodedTexture::of (const juce::Image& image)
{
    DecodedTexture decoded { texturePixels (image), image.getWidth(), image.getHeight(), {} };
    // Covers a format that could not be read too, so an empty picture has a size of 0 by 0.
    if (decoded.pixels.empty())
        decoded.width = decoded.height = 0;
    return decoded;
}

namespace
{
// The mean of four texels, channel by channel, rounded to nearest.
std::uint32_t meanOf (std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    std::uint32_t mean = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const auto sum = ((a >> shift) & 0xffu) + ((b >> shift) & 0xffu) + ((c >> shift) & 0xffu) + ((d >> shift) & 0xffu);
        // Adding 2 before the division rounds to nearest. The largest sum, 1020, still gives 255,
        // so no channel spills into the next.
        mean |= ((sum + 2) / 4) << shift;
    }
    return mean;
}
} // namespace

void DecodedTexture::makeMipmaps()
{
    levels.clear();
    if (pixels.empty())
        return;
    auto w = powerOfTwoAtLeast (width), h = powerOfTwoAtLeast (height);
    std::vector<std::uint32_t> padded;
    if (w != width || h != height)
    {
        // Pads with transparent black and places the picture just as upload does; otherwise the
        // smaller levels would be shifted against level 0.
        padded.assign ((size_t) w * (size_t) h, 0u);
        for (int y = 0; y < height; ++y)
            std::copy_n (pixels.begin() + (std::ptrdiff_t) y * width, width, padded.begin() + (std::ptrdiff_t) (h - height + y) * w);
    }
    const auto* above = padded.empty() ? pixels.data() : padded.data();
    while (w > 1 || h > 1)
    {
        const auto nw = std::max (w / 2, 1), nh = std::max (h / 2, 1);
        DecodedTexture level { std::vector<std::uint32_t> ((size_t) nw * (size_t) nh), nw, nh, {} };
        for (int y = 0; y < nh; ++y)
        {
            const auto* row = above + (size_t) (2 * y) * (size_t) w;
            // Once one side is down to 1 there is no second row or column, and the clamp uses the
            // same one twice. A 512 by 256 area gives nine levels, from 256 by 128 to 1 by 1.
            const auto* next = above + (size_t) std::min (2 * y + 1, h - 1) * (size_t) w;
            for (int x = 0; x < nw; ++x)
            {
                const auto x0 = 2 * x, x1 = std::min (2 * x + 1, w - 1);
                level.pixels[(size_t) y * (size_t) nw + (size_t) x] = meanOf (row[x0], row[x1], next[x0], next[x1]);
            }
        }
        levels.push_back (std::move (level));
        // Taken after the move, from the stored level. It is read only until the next level is
        // pushed, so a reallocation of levels does not matter.
        above = levels.back().pixels.data();
        w = nw;
        h = nh;
    }
}

MicroscopePictures::~MicroscopePictures()
{
    // The last microscope may close while the pictures decode: the rest are not waited for.
    stopping = true;
    // The thread checks stopping between pictures, so this can wait for the one in progress. It
    // must not run on the decoder thread itself, for example from a listener, because a thread
    // cannot join itself.
    if (decoder.joinable())
        decoder.join();
}

const DecodedTexture* MicroscopePictures::find (Picture picture)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Null means not decoded yet; a picture that failed to decode is returned with empty pixels.
    // The pointer can be used after the lock is released, since run does not write to a counted
    // entry again.
    return (int) picture < decodedCount ? &pictures[(size_t) picture] : nullptr;
}

void MicroscopePictures::decodeInBackground (std::function<void()> decoded)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (decodedCount < pictureCount)
        {
            // The listener is called on the decoder thread after each picture that follows, not
            // just once, so it has to check with find what is there. The thread stays joinable
            // after it ends, so it is started a single time.
            listeners.push_back (std::move (decoded));
            if (! decoder.joinable())
                decoder = std::thread ([this] { run(); });
            return;
        }
    }
    // Everything is decoded: the listener runs at once on the caller's thread. The lock is
    // released first because the listener may call find, which takes it again.
    decoded();
}

void MicroscopePictures::run()
{
    struct Source
    {
        const char* data;
        int size;
    };
    // The order must match the Picture values, since each result is stored at the running count.
    const Source sources[] = { { BinaryData::microscopeEnvironmentWalls_jpg, BinaryData::microscopeEnvironmentWalls_jpgSize },
                               { BinaryData::microscopeEnvironmentStripLights_jpg, BinaryData::microscopeEnvironmentStripLights_jpgSize },
                               { BinaryData::microscopeEnvironmentCeiling_jpg, BinaryData::microscopeEnvironmentCeiling_jpgSize },
                               { BinaryData::microscopeEnvironmentFloor_jpg, BinaryData::microscopeEnvironmentFloor_jpgSize },
                               { BinaryData::microscopeReflectivityBlack_png, BinaryData::microscopeReflectivityBlack_pngSize },
                               { BinaryData::microscopeReflectivityFloor_png, BinaryData::microscopeReflectivityFloor_pngSize },
                               { BinaryData::microscopeLabel_png, BinaryData::microscopeLabel_pngSize } };
    for (const auto& source : sources)
    {
        if (stopping)
            return;
        // Decoding happens outside the lock, so find is not held up. A failed load still counts as
        // decoded, which keeps the later pictures and the listeners going.
        auto picture = DecodedTexture::of (juce::ImageFileFormat::loadFrom (source.data, (size_t) source.size));
        if (decodedCount == label)
            picture.makeMipmaps();
        std::vector<std::function<void()>> toTell;
        {
            const std::lock_guard<std::mutex> guard (lock);
            pictures[(size_t) decodedCount] = std::move (picture);
            // Copied so that the listeners run without the lock and may call back into this
            // object.
            toTell = listeners;
            if (++decodedCount == pictureCount)
                listeners.clear();
        }
        for (auto& tell : toTell)
            tell();
    }
}

namespace
{
using P = MicroscopePictures;
// Indexed by cube face in GL's order +X, -X, +Y, -Y, +Z, -Z, so the ceiling is at +Z and the floor
// at -Z.
constexpr P::Picture environmentFaces[] = { P::walls, P::walls, P::stripLights, P::walls, P::ceiling, P::floor };
// The last picture of each texture in decoding order: once it is decoded, all are.
constexpr P::Picture lastPictures[] = { P::floor, P::reflectivityFloor, P::label };
} // namespace

bool MicroscopeSceneTextures::nextIsReady (MicroscopePictures& pictures) const
{
    return uploaded < 3 && pictures.find (lastPictures[uploaded]) != nullptr;
}

void MicroscopeSceneTextures::uploadNext (MicroscopePictures& pictures)
{
    if (! nextIsReady (pictures))
        return;
    if (uploaded == 0)
        for (int face = 0; face < 6; ++face)
            uploadTexture (environmentMap, *pictures.find (environmentFaces[face]), face);
    else if (uploaded == 1)
        for (int face = 0; face < 6; ++face)
            uploadTexture (reflectivityMap, *pictures.find (face < 5 ? P::reflectivityBlack : P::reflectivityFloor), face);
    else
        uploadMipmappedTexture (labelTexture, *pictures.find (P::label));
    // Counts even if the picture was empty and nothing was uploaded, so one bad picture does not
    // hold back the next texture.
    ++uploaded;
}

void MicroscopeSceneTextures::release()
{
    for (auto* texture : { &environmentMap, &reflectivityMap, &labelTexture })
        deleteTexture (*texture);
    // Uploading starts again from the first texture, using the pictures already decoded.
    uploaded = 0;
}

int powerOfTwoAtLeast (int n)
{
    // Fills every bit below the highest one, then adds 1: 300 gives 299, 511, 512. Subtracting 1
    // first keeps 256 at 256, and values below 1 give 1. n must not exceed 2^30, or the result
    // does not fit an int.
    auto v = (std::uint32_t) std::max (n, 1) - 1;
    for (int shift = 1; shift < 32; shift <<= 1)
        v |= v >> shift;
    return (int) (v + 1);
}

void uploadTexture (MicroscopeTexture& texture, const juce::Image& image, int face)
{
    uploadTexture (texture, DecodedTexture::of (image), face);
}

void uploadTexture (MicroscopeTexture& texture, const DecodedTexture& picture, int face)
{
    if (picture.pixels.empty())
        return;
    texture.ownerContext = juce::OpenGLContext::getCurrentContext();
    // The six faces share one texture name, created with the first face uploaded.
    if (texture.textureId == 0)
    {
        clearErrors();
        glGenTextures (1, &texture.textureId);
    }
    glBindTexture (GL_TEXTURE_CUBE_MAP, texture.textureId);
    // No smaller levels are uploaded here, and GL's default minifying filter would need them.
    glTexParameteri (GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (const GLenum wrap : std::initializer_list<GLenum> { GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R })
        glTexParameteri (GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    clearErrors();
    // Rows are packed without gaps. A leftover alignment of 8 would make GL skip bytes after rows
    // of odd width.
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    clearErrors();
    upload (texture, (GLenum) ((int) GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), picture.width, picture.height, picture.pixels);
    clearErrors();
}

void uploadMipmappedTexture (MicroscopeTexture& texture, const DecodedTexture& picture)
{
    if (picture.pixels.empty())
        return;
    texture.ownerContext = juce::OpenGLContext::getCurrentContext();
    if (texture.textureId != 0)
    {
        glBindTexture (GL_TEXTURE_2D, texture.textureId);
        clearErrors();
    }
    else
    {
        clearErrors();
        glGenTextures (1, &texture.textureId);
        glBindTexture (GL_TEXTURE_2D, texture.textureId);
        // These settings stay with the texture object, so a later upload need not repeat them.
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        clearErrors();
    }
    glPixelStorei (GL_UNPACK_ALIGNMENT, 1);
    clearErrors();
    upload (texture, GL_TEXTURE_2D, picture.width, picture.height, picture.pixels);
    GLint level = 0;
    for (const auto& smaller : picture.levels)
        glTexImage2D (GL_TEXTURE_2D, ++level, GL_RGBA, smaller.width, smaller.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      smaller.pixels.data());
    // GL expects levels down to 1 by 1 unless told where they end. Without levels this is 0, and
    // the filter falls back to plain linear.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, level > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    clearErrors();
}

void deleteTexture (MicroscopeTexture& texture)
{
    // A texture name means something only in its own context, and elsewhere it could belong to
    // another texture. The name is then kept, so a later call in the owning context can still
    // delete it.
    if (texture.textureId == 0 || texture.ownerContext != juce::OpenGLContext::getCurrentContext())
        return;
    glDeleteTextures (1, &texture.textureId);
    texture.textureId = 0;
    texture.width = texture.height = 0;
}
