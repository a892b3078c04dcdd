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
    juce::String failure;     // why the 3D view cannot be drawn, shown at its bottom

    // The view shows the whole disc: the reticle then follows the focused radius.
    bool isFar() const { return (float) width >= discRadius * viewPixelsPerMm * 2000.0f; }

    bool operator== (const MicroscopeOverlayState& o) const
    {
        return width == o.width && height == o.height && uiScale == o.uiScale && viewPixelsPerMm == o.viewPixelsPerMm
               && magnification == o.magnification && imperialUnits == o.imperialUnits && reticle == o.reticle
               && altDragOffset == o.altDragOffset && discRadius == o.discRadius && focusRadius == o.focusRadius
               && failure == o.failure;
    }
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
// of an inch in imperial units); a level is drawn once its spacing exceeds 4.8 pixels at
// 100 %, 4.8 times the UI scale at others, so a larger scale shows the same marks larger.
MicroscopeScaleLevel finestScaleLevel (float viewPixelsPerMm, bool imperialUnits, float uiScale);

// Draws the reticle, the scale bar, the magnification, the watermark and a failure over the view.
void paintMicroscopeOverlay (juce::Graphics& g, const MicroscopeOverlayState& state);
