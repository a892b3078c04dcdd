// The groove microscope: its overlay of reticle, scale bar and magnification over the
// view's clear grey, as a ruler at the page's default zoom and as a hair cross close up.

#include "Gallery.h"
#include "product/microscope/MicroscopeOverlay.h"

namespace
{
constexpr int designWidth = 608, designHeight = 487;
const juce::Colour viewGrey { 0xff232323 };

juce::Image overlay (float scale, float zoom, int reticle, bool imperial)
{
    MicroscopeOverlayState state;
    state.width = juce::roundToInt (designWidth * scale);
    state.height = juce::roundToInt (designHeight * scale);
    state.uiScale = scale;
    state.viewPixelsPerMm = (float) state.width * zoom / 4000.0f;
    state.magnification = state.viewPixelsPerMm / (96.0f / 25.4f) / scale;
    state.imperialUnits = imperial;
    state.reticle = reticle;
    state.discRadius = 0.15f;
    state.focusRadius = 0.12;
    return gallery::draw (designWidth, designHeight, scale, [&] (juce::Graphics& g) { paintMicroscopeOverlay (g, state); },
                          viewGrey);
}

const GalleryRegistration ruler ("microscope_overlay_ruler", [] (float scale) { return overlay (scale, 32.0f, 1, false); });
const GalleryRegistration closeUp ("microscope_overlay_hairCross_imperial",
                                   [] (float scale) { return overlay (scale, 1500.0f, 2, true); });
const GalleryRegistration wholeDisc ("microscope_overlay_wholeDisc", [] (float scale) { return overlay (scale, 10.0f, 1, false); });
} // namespace
