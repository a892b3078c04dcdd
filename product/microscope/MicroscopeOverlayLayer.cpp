/*
 * Paints the overlay into a software image and blends it over the rendered view as an OpenGL
 * texture. Three images circulate by swapping: one being painted, one waiting under the lock, and
 * one last taken for upload. Painting and texture transfer stay outside the lock, so neither side
 * waits for the other's slow work. Drawing, uploading and releasing need the current OpenGL
 * context.
 */
#include "product/microscope/MicroscopeOverlayLayer.h"

#include "product/microscope/MicroscopeShaders.h"

using namespace juce::gl;

bool MicroscopeOverlayLayer::update (const MicroscopeOverlayState& state, float scale)
{
    if (state == painted && scale == paintedScale)
        return false;
    const auto w = juce::roundToInt ((float) state.width * scale), h = juce::roundToInt ((float) state.height * scale);
    // Returns before the state is remembered, so the same state is painted once the size is valid.
    if (w <= 0 || h <= 0)
        return false;
    painted = state;
    paintedScale = scale;

    const auto fitCanvas = [this, w, h]
    {
        if (canvas.getWidth() == w && canvas.getHeight() == h)
            return false;
        canvas = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        return true;
    };
    // A new image starts out cleared, but a reused one still holds an older picture that would
    // show through the translucent parts.
    if (! fitCanvas())
        canvas.clear (canvas.getBounds());
    {
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintMicroscopeOverlay (g, state);
    }

    {
        const std::lock_guard<std::mutex> guard (handOver);
        // A waiting picture that was never uploaded comes back as the canvas, so only the newest
        // one is shown.
        std::swap (canvas, picture);
        fresh = true;
    }
    // The canvas for the next change is made at a new size now, not at the next wheel step.
    fitCanvas();
    return true;
}

void MicroscopeOverlayLayer::upload()
{
    {
        const std::lock_guard<std::mutex> guard (handOver);
        if (! fresh)
            return;
        fresh = false;
        std::swap (picture, uploaded);
    }
    if (! uploaded.isValid())
        return;
    const juce::Image::BitmapData pixels (uploaded, juce::Image::BitmapData::readOnly);
    if (texture == 0)
    {
        glGenTextures (1, &texture);
        glBindTexture (GL_TEXTURE_2D, texture);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture (GL_TEXTURE_2D, texture);
    glPixelStorei (GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels, not bytes, and lets OpenGL step over padding at the end of image
    // lines.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);
    // JUCE's ARGB pixels are premultiplied BGRA in memory.
    if (textureWidth != pixels.width || textureHeight != pixels.height)
    {
        textureWidth = pixels.width;
        textureHeight = pixels.height;
        glTexImage2D (GL_TEXTURE_2D, 0, GL_RGBA, textureWidth, textureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data);
    }
    else
    {
        glTexSubImage2D (GL_TEXTURE_2D, 0, 0, 0, textureWidth, textureHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data);
    }
    // This setting belongs to the context and would skew later uploads from tightly packed data.
    glPixelStorei (GL_UNPACK_ROW_LENGTH, 0);
}

void MicroscopeOverlayLayer::draw (const MicroscopeProgram& program)
{
    glActiveTexture (GL_TEXTURE0);
    upload();
    if (texture == 0 || ! program.isReady())
        return;
    program.program->use();
    program.uniforms->setInt (MicroscopeUniform::overlayTex, 0);
    glBindTexture (GL_TEXTURE_2D, texture);
    glDisable (GL_DEPTH_TEST);
    glDisable (GL_CULL_FACE);
    glPolygonMode (GL_FRONT_AND_BACK, GL_FILL);
    glEnable (GL_BLEND);
    // The colours are already multiplied by alpha; a source factor of alpha would apply it twice
    // and darken soft edges.
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays (GL_TRIANGLE_STRIP, 0, 4);
    glBindTexture (GL_TEXTURE_2D, 0);
}

void MicroscopeOverlayLayer::release()
{
    if (texture != 0)
        glDeleteTextures (1, &texture);
    texture = 0;
    // Zero sizes make the next upload allocate storage, which a new texture lacks.
    textureWidth = textureHeight = 0;
    // The last picture goes back to the hand-over, unless a newer one waits there.
    const std::lock_guard<std::mutex> guard (handOver);
    if (! fresh)
        std::swap (picture, uploaded);
    // Lets the next draw fill a new texture without another update; before the first update there
    // is no valid picture to offer.
    fresh = picture.isValid();
}
