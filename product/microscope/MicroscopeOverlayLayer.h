#pragma once

#include <mutex>

#include <juce_opengl/juce_opengl.h>

#include "product/microscope/MicroscopeOverlay.h"

struct MicroscopeProgram;

// The microscope's 2D overlay as the OpenGL view shows it. On Linux the view is a native
// window of its own, so nothing the component paints shows above it, and JUCE's painting of
// components into the context would hold the message thread for every frame. Instead the
// message thread paints the overlay into a picture only when what it shows changes; the
// render thread uploads each new picture as a texture and draws it over the scene.
class MicroscopeOverlayLayer
{
public:
    // Message thread: paints the overlay at scale pixels per component pixel unless it shows
    // exactly what was painted last. True when a new picture waits for the render thread.
    bool update (const MicroscopeOverlayState& state, float scale);

    // Render thread, context current: takes a new picture into the texture, then draws the
    // texture over the whole viewport with the overlay program.
    void draw (const MicroscopeProgram& program);
    // Render thread: deletes the texture; the next context uploads the last picture again.
    void release();

private:
    void upload();

    // Message thread.
    MicroscopeOverlayState painted;
    float paintedScale = 0.0f;
    juce::Image canvas;

    // The picture handed over. Pictures change hands under the mutex, which neither side
    // holds while it paints or uploads: the message thread swaps its painted canvas in, the
    // render thread swaps it out for the one it uploaded before.
    std::mutex handOver;
    juce::Image picture;
    bool fresh = false;

    // Render thread.
    juce::Image uploaded;
    GLuint texture = 0;
    int textureWidth = 0, textureHeight = 0;
};
