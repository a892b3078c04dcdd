#pragma once

#include <cstdint>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/cutting/GrooveBuffer.h"
#include "product/microscope/CoarseModelPoint.h"
#include "product/microscope/EasedValue.h"
#include "ui/HeatMapZone.h"

// The groove microscope as the inspection page drives it: its fields, listener, mouse
// handling, data hand-over and view arithmetic, painted as a flat dark view, in the OpenGL
// microscope's place until the page can read that one's point copies.
class MicroscopeStandIn : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void microscopeMouseDown (const juce::MouseEvent&) = 0;
        virtual void microscopeMouseDrag (const juce::MouseEvent&) = 0;
        virtual void microscopeAltDrag (const juce::MouseEvent&) = 0;
    };

    MicroscopeStandIn();

    void addListener (Listener* l) { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l) { listeners.removeFirstMatchingValue (l); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override { updateView (false, true); }

    void updateView (bool skipStripRepaint, bool rebuildMesh);
    void focusOnTime (double seconds, double totalSeconds);
    void setLightColours (juce::Colour colourA, juce::Colour colourB);
    void repaintOverlayStrips();
    // A new frame with the fields as they are now.
    void requestFrame() { ++frameRequests; }

    // Copies of the data to show; each sets dataChanged.
    void setGroovePoints (std::vector<GroovePoint> points, std::uint64_t count, double rate, double startSeconds);
    void setCoarseModelPoints (std::vector<CoarseModelPoint> points);
    // The first groovePointCount of these are shown.
    const std::vector<GroovePoint>& getGroovePoints() const { return groovePoints; }
    const std::vector<CoarseModelPoint>& getCoarseModelPoints() const { return coarseModelPoints; }

    // The view is at least as wide as the disc.
    bool isWholeDiscInView() const;

    bool grooveMode = true;
    float uiScale = 1.0f;
    float zoom = 32.0f, minZoom = 10.0f, maxZoom = 16384.0f;
    bool dollyMode = false;
    int altDragOffset = 0;
    int reticle = 1;
    bool wireframe = false;
    int meshDetail = 0;
    int levelOfDetail = 100;
    int heatMapMode = 0;
    bool imperialUnits = false;
    float displayPixelsPerMm = 1.0f, viewPixelsPerMm = 1.0f, magnification = 1.0f;
    std::uint64_t groovePointCount = 0;
    double grooveStartSeconds = 0.0;
    double pointsPerSecond = 44100.0;
    double rpm = 100.0 / 3.0;
    float discRadius = 0.0f;
    int discSizeIndex = 0;
    bool dataChanged = false;
    double focusTime = 0.0;
    HeatMapZone neutralZone, velocityZone, widthZone, landZone, excursionZone;
    EasedValue viewCentreRadius, discRotation, viewTilt, cameraDistance, lensZoom, lightAzimuth, lightHeight;
    bool skipNextFrame = true;
    // What a test can read back of the stand-in.
    juce::Colour lightColourA, lightColourB;
    int meshBuilds = 0, frameRequests = 0;

private:
    juce::Array<Listener*> listeners;
    std::vector<GroovePoint> groovePoints;
    std::vector<CoarseModelPoint> coarseModelPoints;
    bool hasGroovePoints = false, hasCoarseModelPoints = false;

    template <typename Call>
    void callListeners (Call&& call);
};
