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

// The microscope itself, drawn by OpenGL in a window on the display and read back from the
// frame buffer, overlay included.
#include "MicroscopeCapture.h"

namespace
{
juce::Image renderedMicroscope (float scale, const std::function<void (MicroscopeComponent&)>& setUp)
{
    juce::Component window;
    MicroscopeComponent microscope;
    microscope.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
    microscope.uiScale = scale;
    microscope.setLightColours (juce::Colour (0xfffff4e0), juce::Colour (0xffe0ecff));
    gallery::MicroscopeCapture capture (microscope);

    window.setBounds (0, 0, juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale));
    window.addAndMakeVisible (microscope);
    microscope.setBounds (window.getLocalBounds());
    window.addToDesktop (0);
    window.setVisible (true);
    capture.waitUntilAtRest();
    setUp (microscope);
    capture.waitUntilAtRest();

    juce::Image image (juce::Image::ARGB, window.getWidth(), window.getHeight(), true);
    juce::Graphics g (image);
    capture.paintOver (g, window);
    window.removeFromDesktop();
    return image;
}

// Four seconds of a groove cut at 33 1/3 rpm, 100 um pitch, with a 1 kHz tone of 25 um
// lateral excursion over a slow swell: two and a bit turns of groove side by side.
GroovePoints toneGroove()
{
    constexpr double rate = 44100.0, pointsPerTurn = 1.8 * rate, pi = 3.14159265358979;
    GroovePoints points;
    for (int i = 0; i < 4 * (int) rate; ++i)
    {
        const auto turn = i / pointsPerTurn;
        const auto swell = 0.5 + 0.5 * std::sin (2.0 * pi * i / rate * 0.7);
        const auto centre = 0.1 - 1e-4 * turn + 2.5e-5 * swell * std::sin (2.0 * pi * 1000.0 * i / rate);
        const auto width = 6.5e-5 + 1.0e-5 * swell * std::cos (2.0 * pi * 1000.0 * i / rate);
        points.push_back ({ centre - width / 2, centre + width / 2, turn, centre });
    }
    return points;
}

void showGroove (MicroscopeComponent& m, float zoom, bool wireframe)
{
    auto points = toneGroove();
    const auto count = points.size();
    m.discSizeIndex = 2;
    m.discRadius = 0.15f;
    m.zoom = zoom;
    m.wireframe = wireframe;
    m.viewTilt.target = 0.55;
    // The key lights where the inspection page puts them by default; at the constructor's
    // azimuth of 0 they stand at the camera's mirror angle and the lacquer glares white.
    m.lightAzimuth.userValue = 50.0;
    m.setGroovePoints (std::move (points), count, 44100.0, 0.0);
    m.updateView (false, true);
    m.focusOnTime (3.0, 4.0);
}

// A 20-minute side at 120 um pitch whose excursion swells and falls with the programme; the
// land is measured to the neighbouring turn, as the editor measures it.
void showDiscModel (MicroscopeComponent& m, float zoom)
{
    constexpr int sidePoints = 20 * 60 * 195, turn = 351;
    std::vector<CoarseModelPoint> points;
    for (int i = 0; i < sidePoints; ++i)
    {
        const auto loudness = std::pow (std::abs (std::sin (i * 0.0004) * std::sin (i * 0.00007 + 0.4)), 0.7);
        points.push_back ({ 0.146 - 0.08 * i / sidePoints, -4.5e-5 * loudness, 4.5e-5 * loudness, 6.5e-5, 0.1, 0.0 });
    }
    const auto innerEdge = [&] (int i) { return points[(size_t) i].radius - 3.25e-5 + points[(size_t) i].innerOffset; };
    const auto outerEdge = [&] (int i) { return points[(size_t) i].radius + 3.25e-5 + points[(size_t) i].outerOffset; };
    for (int i = 0; i < sidePoints; ++i)
        points[(size_t) i].land = i >= turn ? innerEdge (i - turn) - outerEdge (i) : innerEdge (i) - outerEdge (i + turn);
    m.grooveMode = false;
    m.discSizeIndex = 2;
    m.discRadius = 0.15f;
    m.rpm = 100.0 / 3.0;
    m.zoom = zoom;
    m.heatMapMode = 0;
    m.excursionZone.t0 = m.excursionZone.t1 = 0.0f;
    m.excursionZone.t2 = 1.5e-5f;
    m.excursionZone.t3 = 2.0e-5f;
    m.excursionZone.t4 = 4.0e-5f;
    m.excursionZone.coldColour = m.excursionZone.normalColour = juce::Colour (0xff101010);
    m.excursionZone.hotColour = juce::Colour (0xffb98ffe);
    m.setCoarseModelPoints (std::move (points));
    m.updateView (false, true);
    m.focusOnTime (600.0, 1200.0);
}

const GalleryRegistration groove ("microscope_groove", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showGroove (m, 4000.0f, false); }); });
const GalleryRegistration grooveWide ("microscope_groove_wide", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showGroove (m, 600.0f, false); }); });
// The page's default zoom, and the whole disc, where a pixel spans many points of the groove.
const GalleryRegistration grooveDefaultZoom ("microscope_groove_defaultZoom", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showGroove (m, 32.0f, false); }); });
const GalleryRegistration grooveWholeDisc ("microscope_groove_wholeDisc", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showGroove (m, 10.0f, false); }); });
const GalleryRegistration grooveWires ("microscope_groove_wireframe", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showGroove (m, 4000.0f, true); }); });
const GalleryRegistration discModel ("microscope_discModel", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showDiscModel (m, 10.0f); }); });
// Closer, where the turns grow from a pixel to a few pixels apart.
const GalleryRegistration discModelNearer ("microscope_discModel_nearer", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showDiscModel (m, 40.0f); }); });
const GalleryRegistration discModelClose ("microscope_discModel_close", [] (float scale)
{ return renderedMicroscope (scale, [] (MicroscopeComponent& m) { showDiscModel (m, 160.0f); }); });
} // namespace
