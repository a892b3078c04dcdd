#pragma once

#include <juce_graphics/juce_graphics.h>

// What the microscope's 2D overlay reads of the component.
struct MicroscopeOverlayState
{
    int width = 0, height = 0;
    float uiScale = 1.0f;
    float viewPixelsPerMm = 1.0f;
    float magnification = 1.0f;
    bool imperialUnits = false;
    int reticle = 1; // 1 ruler, 2 hair cross, otherwise none
    int altDragOffset = 0;
    float discRadius = 0.0f;
    double focusRadius = 0.0; // the user value of the view centre radius (m)
};

// The finest tick level the view's scale allows: 0 (none) to 4, its unit text and its tick
// spacing in pixels (0 without a level).
struct MicroscopeScaleLevel
{
    int level = 0;
    juce::String unitText;
    float spacing = 0.0f;
};

// Tick spacing and length of level 1..4 at a pixel unit p (pixels per mm, or per tenth
// of an inch in imperial units); a level is drawn once its spacing exceeds 4.8 pixels.
MicroscopeScaleLevel finestScaleLevel (float viewPixelsPerMm, bool imperialUnits);

// Draws the reticle, the scale bar, the magnification and the watermark over the view.
void paintMicroscopeOverlay (juce::Graphics& g, const MicroscopeOverlayState& state);
